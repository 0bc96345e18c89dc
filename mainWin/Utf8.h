// UTF-8 <-> UTF-16 for the loader and for the edges of the program (messages, tool output).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lexorin {

// Decodes UTF-8 leniently into out, which must have room for bytes.size() code units (no
// input byte yields more than one unit on average: a four-byte character gives two units).
// Returns the number of units written. Every byte takes part; NUL is U+0000; a leading
// byte-order mark is ordinary content (U+FEFF). Each maximal ill-formed subsequence, in the
// sense of the Unicode Standard's recommended practice, becomes one U+FFFD; overlong forms,
// encoded surrogates and values above U+10FFFF are ill-formed. Characters above U+FFFF
// become surrogate pairs.
std::size_t DecodeUtf8(std::string_view bytes, char16_t* out) noexcept;

std::u16string DecodeUtf8(std::string_view bytes);

// Encodes UTF-16 as UTF-8; an unpaired surrogate is written as U+FFFD.
std::string EncodeUtf8(std::u16string_view text);

} // namespace lexorin
