#include "StringArray.h"

#include "Simd.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace tolvexa {

void StringArray::SetUtf16(std::int32_t i, TextView text)
{
    const auto offset = std::uint32_t(utf16Pool_.size());
    utf16Pool_.Append(text.Utf16Units(), text.size());
    offsets_[i] = offset;
    lengths_[i] = std::uint32_t(text.size());
    MarkUtf16(i, true);
}

void StringArray::SetLength(std::int32_t length)
{
    if (length < 0)
        throw std::bad_array_new_length();
    if (length == 0) {
        offsets_.SetLength(0);
        lengths_.SetLength(0);
        utf16Bits_.SetLength(0);
        oneBytePool_.Release();
        utf16Pool_.Release();
        rows_.reset();
        length_ = 0;
        return;
    }
    if (lengths_.Length() != length_) {
        // Growing keeps every element where it is, the new ones empty, with nothing to write.
        if (rows_ == nullptr || length >= rows_->Rows()) {
            length_ = length;
            return;
        }
        MakeOwn();
    }
    offsets_.SetLength(length);
    SetUtf16Length(length);
    lengths_.SetLength(length); // last: until it has the new length the others are not read past it
    length_ = length;
}

void StringArray::ResetEmpty(std::int32_t length)
{
    if (length < 0)
        throw std::bad_array_new_length();
    offsets_.SetLength(0);
    lengths_.SetLength(0);
    utf16Bits_.SetLength(0);
    oneBytePool_.Clear();
    utf16Pool_.Clear();
    rows_.reset();
    length_ = length;
}

void StringArray::ShareRows(std::shared_ptr<const FieldRows> rows, int field, std::int32_t length)
{
    ResetEmpty(length);
    rows_ = std::move(rows);
    field_ = field;
}

void StringArray::MakeOwn()
{
    // lengths_ last: while it holds no element, the array reads as it did before.
    offsets_.ResetZero(length_);
    utf16Bits_.ResetZero(length_ / 64 + (length_ % 64 != 0));
    lengths_.ResetZero(length_);
    if (rows_ == nullptr)
        return;
    try {
        for (std::int32_t i = 0, rows = rows_->Rows(); i < rows; ++i)
            Set(i, rows_->Field(i, field_));
    } catch (...) {
        lengths_.SetLength(0);
        oneBytePool_.Clear();
        utf16Pool_.Clear();
        throw;
    }
    rows_.reset();
}

void StringArray::SetMakingOwn(std::int32_t i, TextView text)
{
    const std::shared_ptr<const FieldRows> keep = rows_; // the text may lie in them
    MakeOwn();
    Set(i, text);
}

void StringArray::ReserveText(std::size_t units)
{
    oneBytePool_.Reserve(oneBytePool_.size() + units);
    utf16Pool_.Reserve(utf16Pool_.size() + units);
}

bool StringArray::CopyIfOneByte(const char16_t* units, std::size_t size, unsigned char* out) noexcept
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

} // namespace tolvexa
