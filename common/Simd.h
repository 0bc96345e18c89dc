// The core's fast byte loops, in one place: each SSE2 path stands beside the scalar path that
// gives the same result, and every other file calls these instead of writing a loop of its own.
//
// LEXORIN_HAVE_SSE2 is defined where the target has SSE2 (every x86-64 target: GCC and Clang
// say so with __SSE2__, MSVC with _M_X64), unless the build defines LEXORIN_NO_SIMD, as the
// CMake option LEXORIN_SIMD=OFF does. Without it only the scalar paths are compiled.
//
// The functions are inline: they run in the loader's and the look-up's innermost loops, where a
// call, and branches shared between callers, would cost more than the loop itself.
#pragma once

#if !defined(LEXORIN_NO_SIMD) && (defined(__SSE2__) || defined(_M_X64))
#include <emmintrin.h>
#define LEXORIN_HAVE_SSE2 1
#endif

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace tolvexa {

// ---- Scans for one value --------------------------------------------------------------------

namespace detail {

// The scalar path of NextEqual, and the SSE2 path's tail.
template <typename T>
std::int32_t NextEqualOneByOne(const T* values, std::int32_t from, std::int32_t to, T wanted) noexcept
{
    for (; from < to; ++from) {
        if (values[from] == wanted)
            return from;
    }
    return to;
}

} // namespace detail

// The first index in [from, to) whose value equals `wanted`, or `to`. Eight values per step.
inline std::int32_t NextEqual(const std::uint32_t* values, std::int32_t from, std::int32_t to,
                              std::uint32_t wanted) noexcept
{
#ifdef LEXORIN_HAVE_SSE2
    const __m128i value = _mm_set1_epi32(static_cast<int>(wanted));
    const auto hitsAt = [&](std::int32_t at) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + at));
        return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, value))));
    };
    for (; from + 8 <= to; from += 8) {
        if (const unsigned hits = hitsAt(from) | hitsAt(from + 4) << 4; hits != 0)
            return from + std::countr_zero(hits);
    }
#endif
    return detail::NextEqualOneByOne(values, from, to, wanted);
}

// The same for 16-bit values, sixteen per step.
inline std::int32_t NextEqual(const std::uint16_t* values, std::int32_t from, std::int32_t to,
                              std::uint16_t wanted) noexcept
{
#ifdef LEXORIN_HAVE_SSE2
    const __m128i value = _mm_set1_epi16(static_cast<short>(wanted));
    const auto hitsAt = [&](std::int32_t at) {
        const __m128i low = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(values + at)), value);
        const __m128i high = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(values + at + 8)), value);
        return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
    };
    for (; from + 16 <= to; from += 16) {
        if (const std::uint32_t hits = hitsAt(from); hits != 0)
            return from + std::countr_zero(hits);
    }
#endif
    return detail::NextEqualOneByOne(values, from, to, wanted);
}

// ---- Bytes ----------------------------------------------------------------------------------

struct ByteCount {
    std::size_t count; // occurrences found, at most the limit
    std::size_t end;   // the offset just past the last one counted; 0 when none
};

// Counts the occurrences of `byte` in bytes[0, size), up to `limit` of them. bytes[size,
// size + 16) may be read.
inline ByteCount CountByte(const char* bytes, std::size_t size, char byte, std::size_t limit) noexcept
{
    std::size_t count = 0;
    std::size_t end = 0;
    std::size_t i = 0;
#ifdef LEXORIN_HAVE_SSE2
    const __m128i wanted = _mm_set1_epi8(byte);
    const auto maskAt = [&](std::size_t at) {
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)), wanted)));
    };
    // Whole blocks of 255 x 16 bytes: each byte lane counts its hits (at most 255), and the
    // lanes are summed once per block. A block that reaches the limit is left to the loop after.
    constexpr std::size_t Block = 255 * 16;
    for (; i + Block <= size; i += Block) {
        __m128i lanes = _mm_setzero_si128();
        for (std::size_t j = 0; j < Block; j += 16)
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + j)), wanted));
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        const auto found = std::size_t(_mm_cvtsi128_si32(sums)) + std::size_t(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
        if (found == 0)
            continue;
        if (count + found >= limit)
            break;
        count += found;
        for (std::size_t j = i + Block; j > i; j -= 16) { // the block's last hit
            if (const unsigned mask = maskAt(j - 16); mask != 0) {
                end = j - 16 + std::size_t(std::bit_width(mask));
                break;
            }
        }
    }
    for (; i + 16 <= size && count < limit; i += 16) {
        for (unsigned mask = maskAt(i); mask != 0 && count < limit; mask &= mask - 1) {
            end = i + std::size_t(std::countr_zero(mask)) + 1;
            ++count;
        }
    }
#endif
    while (count < limit && i < size) {
        const void* hit = std::memchr(bytes + i, byte, size - i);
        if (hit == nullptr)
            break;
        i = std::size_t(static_cast<const char*>(hit) - bytes) + 1;
        end = i;
        ++count;
    }
    return {count, end};
}

// The offset of the first `a` or `b` in bytes[0, size), or size when there is none. The same
// pass clears `topBitsClear` when a byte before that offset has its top bit set. bytes[size,
// size + 16) may be read.
inline std::size_t FindEitherByte(const char* bytes, std::size_t size, char a, char b, bool& topBitsClear) noexcept
{
#ifdef LEXORIN_HAVE_SSE2
    const __m128i first = _mm_set1_epi8(a);
    const __m128i second = _mm_set1_epi8(b);
    unsigned topBits = 0;
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(block, first), _mm_cmpeq_epi8(block, second));
        const auto top = static_cast<unsigned>(_mm_movemask_epi8(block));
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits)); mask != 0) {
            topBitsClear = topBitsClear && (topBits | (top & (mask - 1) & ~mask)) == 0; // the bytes before the hit
            return i + std::size_t(std::countr_zero(mask));
        }
        topBits |= top;
    }
    topBitsClear = topBitsClear && topBits == 0;
    unsigned char seen = 0;
    for (; i < size; ++i) {
        const char c = bytes[i];
        if (c == a || c == b)
            break;
        seen |= static_cast<unsigned char>(c);
    }
    topBitsClear = topBitsClear && seen < 0x80;
    return i;
#else
    // memchr is the fastest search the C library has; the nearer of its two answers wins.
    // The top bits are then gathered eight bytes at a time.
    std::size_t end = size;
    for (const char wanted : {a, b}) {
        if (const void* hit = std::memchr(bytes, wanted, end))
            end = std::size_t(static_cast<const char*>(hit) - bytes);
    }
    std::uint64_t seen = 0;
    std::size_t i = 0;
    for (; i + 8 <= end; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        seen |= word;
    }
    for (; i < end; ++i)
        seen |= static_cast<unsigned char>(bytes[i]);
    topBitsClear = topBitsClear && (seen & 0x8080808080808080u) == 0;
    return end;
#endif
}

// The number of bits set in a word: the baseline x86-64 has no instruction for it, and the
// library call the compiler makes instead costs more than these few steps.
constexpr std::size_t BitCount(std::uint64_t x) noexcept
{
    x -= (x >> 1) & 0x5555555555555555ULL;
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return std::size_t((x * 0x0101010101010101ULL) >> 56);
}
static_assert(BitCount(0) == 0 && BitCount(~std::uint64_t(0)) == 64 && BitCount(0x8000000000000101ULL) == 3);

// Writes the offset of every `byte` in bytes[0, size) to offsets, in order, and returns how
// many there are. offsets must have room for that many and four more; bytes[size, size + 64)
// may be read. Made for bytes that are rare but not very rare, a dictionary's LFs: a step of 64
// bytes writes four offsets whether it has them or not and moves on by its count, so that how
// many a step holds, mostly none or one, is never a branch to guess.
inline std::size_t OffsetsOfByte(const unsigned char* bytes, std::size_t size, unsigned char byte,
                                 std::uint32_t* offsets) noexcept
{
    std::size_t count = 0;
    std::size_t at = 0;
#ifdef LEXORIN_HAVE_SSE2
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(byte));
    const auto hitsOf16 = [&](std::size_t from) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from));
        return std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted))));
    };
    for (; at < size; at += 64) {
        std::uint64_t hits = hitsOf16(at) | hitsOf16(at + 16) << 16 | hitsOf16(at + 32) << 32 | hitsOf16(at + 48) << 48;
        if (size - at < 64)
            hits &= (std::uint64_t(1) << (size - at)) - 1;
        const std::size_t found = BitCount(hits);
        std::uint32_t* out = offsets + count;
        for (std::size_t k = 0; k < 4; ++k) {
            out[k] = static_cast<std::uint32_t>(at + std::size_t(std::countr_zero(hits)));
            hits &= hits - 1;
        }
        for (std::size_t k = 4; k < found; ++k) {
            out[k] = static_cast<std::uint32_t>(at + std::size_t(std::countr_zero(hits)));
            hits &= hits - 1;
        }
        count += found;
    }
#endif
    for (; at < size; ++at) {
        if (bytes[at] == byte)
            offsets[count++] = static_cast<std::uint32_t>(at);
    }
    return count;
}

// ---- One byte per unit and UTF-16 -----------------------------------------------------------

// Widens bytes[0, size) to one UTF-16 unit each.
inline void WidenBytes(const unsigned char* bytes, std::size_t size, char16_t* out) noexcept
{
    std::size_t i = 0;
#ifdef LEXORIN_HAVE_SSE2
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(sixteen, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(sixteen, zero));
    }
#endif
    for (; i < size; ++i)
        out[i] = char16_t(bytes[i]);
}

// Widens the ASCII bytes from s[i] on, as long as whole blocks of them last, and returns the
// index of the first byte not yet taken; `out` moves past the units written.
inline std::size_t WidenAscii(const unsigned char* s, std::size_t i, std::size_t n, char16_t*& out) noexcept
{
#ifdef LEXORIN_HAVE_SSE2
    // Sixteen bytes per step: none has its top bit set, so each is zero-extended to its unit.
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= n) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (_mm_movemask_epi8(bytes) != 0)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
        out += 16;
        i += 16;
    }
    // Fewer than sixteen bytes left: when the last sixteen of the input are all ASCII, one
    // more step widens them, writing again the units of those already taken. That is safe
    // because each ASCII byte gave exactly one unit, so byte k's unit lies at out - (i - k).
    if (i < n && i + 16 > n && n >= 16) {
        const std::size_t last = n - 16;
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + last));
        if (_mm_movemask_epi8(bytes) == 0) {
            char16_t* const at = out - (i - last);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 8), _mm_unpackhi_epi8(bytes, zero));
            out += n - i;
            return n;
        }
    }
#endif
    while (i + 8 <= n) {
        std::uint64_t word;
        std::memcpy(&word, s + i, 8);
        if (word & 0x8080808080808080ULL)
            break;
        for (int k = 0; k < 8; ++k)
            out[k] = s[i + std::size_t(k)];
        out += 8;
        i += 8;
    }
    return i;
}

// Writes units[0, size) one byte each to out and returns true when every unit is below
// U+0100; otherwise returns false, out holding nothing of use.
inline bool NarrowIfOneByte(const char16_t* units, std::size_t size, unsigned char* out) noexcept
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

// ---- Every place of one code unit -----------------------------------------------------------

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

namespace detail {

// Calls found(i) for every i in [0, size) where text[i] is one of `units`, in increasing order.
template <typename Unit, std::size_t N, typename Found>
void ForEachOf(const Unit* text, std::size_t size, const Unit (&units)[N], Found found)
{
#ifdef LEXORIN_HAVE_SSE2
    if (size >= 16) {
        const auto hitsOf16 = [&](std::size_t at) {
            std::uint32_t hits = 0;
            for (const Unit unit : units)
                hits |= MatchesOf16(text + at, unit);
            return hits;
        };
        const auto hits32At = [&](std::size_t at) { return hitsOf16(at) | hitsOf16(at + 16) << 16; };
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
            report(at, hitsOf16(at));
            at += 16;
        }
        if (at < size) {
            const std::size_t last = size - 16;
            report(last, hitsOf16(last) & (~std::uint32_t(0) << (at - last)));
        }
        return;
    }
#endif
    for (std::size_t i = 0; i < size; ++i) {
        for (const Unit unit : units) {
            if (text[i] == unit) {
                found(i);
                break;
            }
        }
    }
}

} // namespace detail

// Calls found(i) for every i in [0, size) where text[i] equals `unit`, in increasing order: one
// pass over the whole text, 32 units per step where SSE2 is there, for text stored either way
// (unsigned char: one byte per unit; char16_t: UTF-16). Wide steps matter for the loader: a
// dictionary line has its two TABs near its start, so the first step takes both and the steps
// after it find nothing, a pattern the branch predictor learns; with narrower steps the TABs
// would fall into varying steps.
template <typename Unit, typename Found>
void ForEachOccurrence(const Unit* text, std::size_t size, Unit unit, Found found)
{
    const Unit units[] = {unit};
    detail::ForEachOf(text, size, units, found);
}

} // namespace tolvexa
