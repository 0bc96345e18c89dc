#include "TolvexaCommon.h"

#include "Simd.h"
#include "UnitSearch.h"

#include <bit>
#include <limits>
#include <stdexcept>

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

void StringArray::SetUtf16(std::int32_t i, TextView text)
{
    const auto offset = std::uint32_t(wide_.size());
    wide_.Append(text.Utf16Units(), text.size());
    offsets_[i] = offset;
    lengths_[i] = std::uint32_t(text.size());
    MarkUtf16(i, true);
}

void StringArray::SetLength(std::int32_t length)
{
    offsets_.SetLength(length);
    lengths_.SetLength(length);
    SetUtf16Length(length);
    if (length == 0) {
        narrow_.Release();
        wide_.Release();
    }
}

void StringArray::ResetEmpty(std::int32_t length)
{
    offsets_.ResetZero(length);
    lengths_.ResetZero(length);
    utf16_.ResetZero(length / 64 + (length % 64 != 0));
    narrow_.Clear();
    wide_.Clear();
}

void StringArray::ReserveText(std::size_t units)
{
    narrow_.Reserve(narrow_.size() + units);
    wide_.Reserve(wide_.size() + units);
}

bool StringArray::NarrowIfOneByte(const char16_t* units, std::size_t size, unsigned char* out) noexcept
{
#ifdef LEXORIN_HAVE_SSE2
    // Packing saturates units above U+00FF; they are caught by the test of every unit's high
    // byte. The last step overlaps the one before it rather than going unit by unit, as most
    // headwords and classes are shorter than one step.
    const auto packEight = [&](std::size_t at, __m128i& seen) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
        seen = _mm_or_si128(seen, eight);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + at), _mm_packus_epi16(eight, eight));
    };
    const auto packFour = [&](std::size_t at, __m128i& seen) {
        const __m128i four = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(units + at));
        seen = _mm_or_si128(seen, four);
        const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(four, four));
        std::memcpy(out + at, &bytes, 4);
    };
    __m128i seen = _mm_setzero_si128();
    if (size >= 8) {
        std::size_t i = 0;
        for (; i + 16 <= size; i += 16) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i + 8));
            seen = _mm_or_si128(seen, _mm_or_si128(low, high));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
        }
        if (i + 8 <= size)
            packEight(i, seen);
        if (size % 8 != 0)
            packEight(size - 8, seen);
    } else if (size >= 4) {
        packFour(0, seen);
        packFour(size - 4, seen);
    } else {
        char16_t seenUnits = 0;
        for (std::size_t i = 0; i < size; ++i) {
            seenUnits |= units[i];
            out[i] = static_cast<unsigned char>(units[i]);
        }
        return (seenUnits & 0xFF00) == 0;
    }
    const __m128i highBytes = _mm_and_si128(seen, _mm_set1_epi16(static_cast<short>(0xFF00)));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(highBytes, _mm_setzero_si128())) == 0xFFFF;
#else
    char16_t seenUnits = 0;
    for (std::size_t i = 0; i < size; ++i) {
        seenUnits |= units[i];
        out[i] = static_cast<unsigned char>(units[i]);
    }
    return (seenUnits & 0xFF00) == 0;
#endif
}

void StringArray::ThrowPoolFull()
{
    throw std::length_error("StringArray: text pool limit of 4 GiB code units reached");
}

void SplitAtChar(TextView text, char16_t delimiter, StringArray& fields)
{
    // Pass 1: the cut positions. The first ones are kept on the stack: a position list on the
    // heap would cost an allocation and a free per call, a large share of loading a dictionary.
    // Only a text with more delimiters than that puts the rest in an IntegerArray. The count
    // comes first so that the field array is resized once.
    constexpr std::size_t KeptCuts = 32;
    std::int32_t cuts[KeptCuts];
    IntegerArray moreCuts;
    const std::size_t size = text.size();
    std::size_t delimiters = 0;
    const auto found = [&](std::size_t at) {
        if (delimiters < KeptCuts)
            cuts[delimiters] = std::int32_t(at);
        else
            moreCuts.Append(std::int32_t(at));
        ++delimiters;
    };
    detail::ForEachDelimiter(text, delimiter, found);
    const unsigned char* const oneByte = text.OneByteUnits();

    // Pass 2: the pool of the text's kind becomes one copy of the whole text, the delimiters
    // between the fields left in it unreferenced, and field j the piece from just after
    // delimiter j - 1 (or the start) to just before delimiter j (or the end); neighbouring
    // delimiters give an empty field. The lengths are set before the pool changes, so that an
    // allocation failure leaves every element a valid piece of whichever pool is in place.
    const auto count = std::int32_t(delimiters) + 1;
    fields.offsets_.SetLength(count);
    fields.lengths_.SetLength(count);
    fields.SetUtf16Length(count);
    // The fields are stored as Set would store them: one byte per unit when every unit of the
    // text fits. Assign copies with memmove: the text may be a view into this very pool
    // (splitting one of the array's own fields); UTF-16 text is narrowed into the other pool.
    bool utf16 = false;
    if (text.IsOneByte()) {
        fields.narrow_.Assign(oneByte, size); // the last step that can fail
    } else {
        fields.narrow_.Clear();
        if (StringArray::NarrowIfOneByte(text.Utf16Units(), size, fields.narrow_.Tail(size))) { // may fail
            fields.narrow_.Commit(size);
        } else {
            fields.wide_.Assign(text.Utf16Units(), size); // the last step that can fail
            utf16 = true;
        }
    }
    if (!utf16)
        fields.wide_.Clear();
    const std::uint64_t kind = utf16 ? ~std::uint64_t(0) : 0;
    for (std::int32_t w = 0; w < fields.utf16_.Length(); ++w)
        fields.utf16_[w] = kind;
    fields.SetUtf16Length(count); // clears the bits past the last field
    std::size_t start = 0;
    for (std::int32_t j = 0; j < count; ++j) {
        const auto cut = std::size_t(j);
        const std::size_t end = cut == delimiters ? size
                                : cut < KeptCuts  ? std::size_t(cuts[cut])
                                                  : std::size_t(moreCuts[std::int32_t(cut - KeptCuts)]);
        fields.offsets_[j] = std::uint32_t(start);
        fields.lengths_[j] = std::uint32_t(end - start);
        start = end + 1;
    }
}

} // namespace tolvexa
