/*
 * Converts between UTF-8 and UTF-16 without ever failing: what is ill-formed on either side
 * becomes U+FFFD and the conversion goes on. Decoding copies runs of ASCII first, then lets a lead
 * byte decide how many bytes follow and how the first of them is restricted. The string-returning
 * decoder wraps the one that writes into a caller's buffer, and encoding joins surrogate pairs
 * before it picks a length of one to four bytes.
 */
#include "Utf8.h"

#include "Simd.h"

#include <cstdint>
#include <cstring>

namespace lexorin {

namespace {

constexpr char16_t ReplacementCharacter = 0xFFFD;

struct LeadByte {
    int continuations;       // how many continuation bytes follow; -1: not a lead byte
    unsigned char firstLow;  // range allowed for the first continuation byte, which is what
    unsigned char firstHigh; // excludes overlongs, surrogates and values above U+10FFFF
};

// The narrowed ranges do the checking: E0 80 80 would be an overlong U+0000 and fails at its
// second byte, while ED stops at 9F because ED A0 would begin the surrogates. Stray continuation
// bytes, C0, C1 and F5 to FF match no case and give -1.
constexpr LeadByte ClassifyLead(unsigned char b) noexcept
{
    if (b >= 0xC2 && b <= 0xDF)
        return {1, 0x80, 0xBF};
    if (b == 0xE0)
        return {2, 0xA0, 0xBF};
    if (b == 0xED)
        return {2, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF)
        return {2, 0x80, 0xBF};
    if (b == 0xF0)
        return {3, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3)
        return {3, 0x80, 0xBF};
    if (b == 0xF4)
        return {3, 0x80, 0x8F};
    return {-1, 0, 0};
}

char16_t* WriteCodePoint(char32_t cp, char16_t* out) noexcept
{
    if (cp < 0x10000) {
        *out++ = char16_t(cp);
    } else {
        // U+1F600 leaves 0xF600 here: the upper ten bits, 0x3D, give D83D and the lower ten,
        // 0x200, give DE00.
        cp -= 0x10000;
        *out++ = char16_t(0xD800 + (cp >> 10));
        *out++ = char16_t(0xDC00 + (cp & 0x3FF));
    }
    return out;
}

} // namespace

std::size_t DecodeUtf8(std::string_view bytes, char16_t* out) noexcept
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    char16_t* const start = out;
    std::size_t i = 0;
    while (i < n) {
        i = tolvexa::WidenAscii(s, i, n, out); // most dictionary text is ASCII
        if (i >= n)
            break;
        const unsigned char b = s[i];
        if (b < 0x80) {
            *out++ = b;
            ++i;
            continue;
        }
        const LeadByte lead = ClassifyLead(b);
        if (lead.continuations < 0) {
            *out++ = ReplacementCharacter;
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: five, four or three of them for one, two or
        // three continuations. E2 82 AC starts with 2, becomes 0x82 and ends as U+20AC.
        char32_t cp = b & (0x3F >> lead.continuations);
        std::size_t j = i + 1;
        unsigned char low = lead.firstLow;
        unsigned char high = lead.firstHigh;
        bool complete = true;
        for (int k = 0; k < lead.continuations; ++k, ++j) {
            if (j >= n || s[j] < low || s[j] > high) {
                complete = false;
                break;
            }
            cp = (cp << 6) | (s[j] & 0x3F);
            // Only the first continuation byte has a narrowed range; later ones may be anything
            // from 80 to BF.
            low = 0x80;
            high = 0xBF;
        }
        // An incomplete sequence is one maximal ill-formed subsequence: one U+FFFD for the
        // bytes taken so far; the byte that broke it starts afresh.
        out = complete ? WriteCodePoint(cp, out) : (*out = ReplacementCharacter, out + 1);
        // j is at least i + 1, so the loop advances even when the first continuation fails. E2 82
        // 41 gives one U+FFFD, and 41 is then decoded as "A".
        i = j;
    }
    return std::size_t(out - start);
}

std::u16string DecodeUtf8(std::string_view bytes)
{
    // One unit per byte is the upper bound, so the buffer is made that large and cut to the units
    // written.
    std::u16string text(bytes.size(), u'\0');
    text.resize(DecodeUtf8(bytes, text.data()));
    return text;
}

std::string EncodeUtf8(std::u16string_view text)
{
    std::string bytes;
    // A lower bound, since each unit yields at least one byte; text beyond ASCII makes the string
    // grow.
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A high surrogate counts only with a low one right after it, and the pair uses up two
        // units: D83D DE00 gives U+1F600. A high surrogate at the end of the text, or a low one
        // alone, falls through to the replacement.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = ReplacementCharacter;
        }
        if (cp < 0x80) {
            bytes += char(cp);
        } else if (cp < 0x800) {
            bytes += char(0xC0 | (cp >> 6));
            bytes += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            bytes += char(0xE0 | (cp >> 12));
            bytes += char(0x80 | ((cp >> 6) & 0x3F));
            bytes += char(0x80 | (cp & 0x3F));
        } else {
            bytes += char(0xF0 | (cp >> 18));
            bytes += char(0x80 | ((cp >> 12) & 0x3F));
            bytes += char(0x80 | ((cp >> 6) & 0x3F));
            bytes += char(0x80 | (cp & 0x3F));
        }
    }
    return bytes;
}

} // namespace lexorin
