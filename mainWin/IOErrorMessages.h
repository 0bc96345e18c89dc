// The I/O check's side of the loader: the message table and the factory of EInOutError.
#pragma once

#include "Exceptions.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace lexorin {

struct IOErrorMessage {
    std::int32_t Code;
    std::u16string_view Message;
};

// Searched from the first row. Codes 2 to 5 are the operating system's (the POSIX layer maps
// errno onto them); 100, 101 and 106 are typed-file codes that a text read never produces.
// No message ends in a full stop: the error box adds one.
inline constexpr std::array<IOErrorMessage, 7> IOErrorMessages{{
    {2, u"File not found"},
    {3, u"Path not found"},
    {4, u"Too many open files"},
    {5, u"File access denied"},
    {100, u"Read beyond end of file"},
    {101, u"Disk full"},
    {106, u"Invalid numeric input"},
}};

// The exception for a failed operation's code: the table's message, or "I/O error <code>".
EInOutError MakeIOError(std::int32_t code);

} // namespace lexorin
