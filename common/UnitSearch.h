// Searches for one code unit through a whole text, in either of the two ways text is stored.
#pragma once

#include "Simd.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace tolvexa {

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

// ForEachUnit for text stored one byte per unit, 32 units per step where SSE2 is there: the
// loader splits nearly every line of a dictionary this way.
template <typename Found>
void ForEachByte(const unsigned char* text, std::size_t size, unsigned char unit, Found found)
{
#ifdef LEXORIN_HAVE_SSE2
    if (size >= 16) {
        const __m128i wanted = _mm_set1_epi8(static_cast<char>(unit));
        const auto hitsAt = [&](std::size_t at) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
            return std::uint32_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(units, wanted))));
        };
        const auto report = [&](std::size_t at, std::uint32_t hits) {
            for (; hits != 0; hits &= hits - 1)
                found(at + std::size_t(std::countr_zero(hits)));
        };
        const auto hits32At = [&](std::size_t at) { return hitsAt(at) | hitsAt(at + 16) << 16; };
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
            report(at, hitsAt(at));
            at += 16;
        }
        if (at < size) {
            const std::size_t last = size - 16;
            report(last, hitsAt(last) & (~std::uint32_t(0) << (at - last)));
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
