#include "TextView.h"

#include "Simd.h"

namespace tolvexa {

void TextView::AppendTo(std::u16string& out) const
{
    const std::size_t size = this->size();
    if (!IsOneByte()) {
        out.append(Utf16Units(), size);
        return;
    }
    const unsigned char* oneByte = OneByteUnits();
    const std::size_t at = out.size();
    out.resize(at + size);
    char16_t* widened = out.data() + at;
    std::size_t i = 0;
#ifdef LEXORIN_HAVE_SSE2
    // Result lines are built from stored text: a long definition widens sixteen units a step.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(oneByte + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(widened + i), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(widened + i + 8), _mm_unpackhi_epi8(bytes, zero));
    }
#endif
    for (; i < size; ++i)
        widened[i] = char16_t(oneByte[i]);
}

bool TextView::EqualAcrossKinds(TextView a, TextView b) noexcept
{
    for (std::size_t i = 0, size = a.size(); i < size; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

} // namespace tolvexa
