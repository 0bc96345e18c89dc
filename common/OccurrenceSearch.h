// ForEachOccurrence: every place of one code unit in a text, in either of the two ways text is
// stored.
#pragma once

#include "Simd.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace tolvexa {

#ifdef LEXORIN_HAVE_SSE2
namespace detail {

// One bit per unit of the sixteen units at text: set where the unit equals `wanted`.
inline std::uint32_t MatchesOf16(const unsigned char* text, unsigned char wanted) noexcept
{
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(units, _mm_set1_epi8(static_cast<char>(wanted)))));
}

inline std::uint32_t MatchesOf16(const char16_t* text, char16_t wanted) noexcept
{
    const __m128i unit = _mm_set1_epi16(static_cast<short>(wanted));
    const __m128i low = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text)), unit);
    const __m128i high = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 8)), unit);
    // Each comparison gives 0 or -1 per unit, which packs into one byte per unit.
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
}

} // namespace detail
#endif

// Calls found(i) for every i in [0, size) where text[i] equals `unit`, in increasing order: one
// pass over the whole text, 32 units per step where SSE2 is there, for text stored either way
// (unsigned char: one byte per unit; char16_t: UTF-16). Wide steps matter for the loader: a
// dictionary line has its two TABs near its start, so the first step takes both and the steps
// after it find nothing, a pattern the branch predictor learns; with narrower steps the TABs
// would fall into varying steps.
template <typename Unit, typename Found>
void ForEachOccurrence(const Unit* text, std::size_t size, Unit unit, Found found)
{
#ifdef LEXORIN_HAVE_SSE2
    if (size >= 16) {
        const auto hits32At = [&](std::size_t at) {
            return detail::MatchesOf16(text + at, unit) | detail::MatchesOf16(text + at + 16, unit) << 16;
        };
        const auto report = [&](std::size_t at, std::uint32_t hits) {
            for (; hits != 0; hits &= hits - 1)
                found(at + std::size_t(std::countr_zero(hits)));
        };
        std::size_t at = 0;
        for (; at + 32 <= size; at += 32)
            report(at, hits32At(at));
        if (at == size)
            return;
        // Fewer than 32 units left: one more step over the last 32 (or sixteen) units, without
        // the units already seen.
        if (size >= 32) {
            const std::size_t last = size - 32;
            report(last, hits32At(last) & (~std::uint32_t(0) << (at - last)));
            return;
        }
        if (at + 16 <= size) {
            report(at, detail::MatchesOf16(text + at, unit));
            at += 16;
        }
        if (at < size) {
            const std::size_t last = size - 16;
            report(last, detail::MatchesOf16(text + last, unit) & (~std::uint32_t(0) << (at - last)));
        }
        return;
    }
#endif
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] == unit)
            found(i);
    }
}

} // namespace tolvexa
