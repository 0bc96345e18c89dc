#include "TolvexaCommon.h"

#include "Simd.h"

#include <bit>
#include <limits>
#include <stdexcept>

namespace tolvexa {

namespace {

// Calls found(i) for every i in [0, size) where text[i] equals `unit`, in increasing order:
// one pass over the whole text, 32 units per step where SSE2 is there. Wide steps matter for
// the loader: a dictionary line has its two TABs near its start, so the first step takes both
// and the steps after it find nothing, a pattern the branch predictor learns; with narrower
// steps the TABs would fall into varying steps.
template <typename Found>
void ForEachUnit(const char16_t* text, std::size_t size, char16_t unit, Found found)
{
#ifdef LEXORIN_HAVE_SSE2
    if (size >= 8) {
        const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
        // Two mask bits per unit, one per byte.
        const auto hitsAt = [&](std::size_t at) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
            return std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted))));
        };
        const auto report = [&](std::size_t at, std::uint64_t hits) {
            for (hits &= 0x5555555555555555u; hits != 0; hits &= hits - 1)
                found(at + std::size_t(std::countr_zero(hits)) / 2);
        };
        const auto hits32At = [&](std::size_t at) {
            return hitsAt(at) | hitsAt(at + 8) << 16 | hitsAt(at + 16) << 32 | hitsAt(at + 24) << 48;
        };
        std::size_t at = 0;
        for (; at + 32 <= size; at += 32)
            report(at, hits32At(at));
        if (at == size)
            return;
        // Fewer than 32 units left: one more step over the last 32 (or eight) units, without
        // the units already seen.
        if (size >= 32) {
            const std::size_t last = size - 32;
            report(last, hits32At(last) & (~std::uint64_t(0) << (2 * (at - last))));
            return;
        }
        for (; at + 8 <= size; at += 8)
            report(at, hitsAt(at));
        if (at < size) {
            const std::size_t last = size - 8;
            report(last, hitsAt(last) & (~std::uint64_t(0) << (2 * (at - last))));
        }
        return;
    }
#endif
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] == unit)
            found(i);
    }
}

} // namespace

void StringArray::SetLength(std::int32_t length)
{
    offsets_.SetLength(length);
    lengths_.SetLength(length);
    if (length == 0)
        decltype(text_)().swap(text_);
}

void StringArray::ResetEmpty(std::int32_t length)
{
    offsets_.ResetZero(length);
    lengths_.ResetZero(length);
    text_.clear();
}

void StringArray::ThrowPoolFull()
{
    throw std::length_error("StringArray: text pool limit of 4 GiB code units reached");
}

void SplitAtChar(std::u16string_view text, char16_t delimiter, StringArray& fields)
{
    // Field counts are 32-bit signed.
    if (text.size() >= std::size_t(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("SplitAtChar: text longer than 2^31 - 2 code units");

    // Pass 1: the cut positions. The first ones are kept on the stack: a position list on the
    // heap would cost an allocation and a free per call, a large share of loading a dictionary.
    // Only a text with more delimiters than that puts the rest in an IntegerArray. The count
    // comes first so that the field array is resized once.
    constexpr std::size_t KeptCuts = 32;
    std::int32_t cuts[KeptCuts];
    IntegerArray moreCuts;
    const char16_t* const units = text.data();
    const std::size_t size = text.size();
    std::size_t delimiters = 0;
    ForEachUnit(units, size, delimiter, [&](std::size_t at) {
        if (delimiters < KeptCuts)
            cuts[delimiters] = std::int32_t(at);
        else
            moreCuts.Append(std::int32_t(at));
        ++delimiters;
    });

    // Pass 2: the pool becomes one copy of the whole text, the delimiters between the fields
    // left in it unreferenced, and field j the piece from just after delimiter j - 1 (or the
    // start) to just before delimiter j (or the end); neighbouring delimiters give an empty
    // field. The lengths are set before the pool changes, so that an allocation failure leaves
    // every element a valid piece of whichever pool is in place.
    const auto count = std::int32_t(delimiters) + 1;
    fields.offsets_.SetLength(count);
    fields.lengths_.SetLength(count);
    fields.text_.reserve(size); // the last step that can fail
    // assign, not clear and append: the text may be a view into this very pool (splitting one
    // of the array's own fields), and clear would overwrite its first unit before the copy.
    fields.text_.assign(units, size);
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
