// The text of the error box for an escaped exception. Window-free, so that the command-line
// tools report failures in the same words as the program.
#pragma once

#include <exception>
#include <string>

namespace lexorin {

// The exception's message, or the innermost non-empty message of its std::nested_exception
// chain, with a full stop appended when the last UTF-16 unit is above '.' (0x2E).
std::u16string ErrorBoxText(const std::exception_ptr& error);

// The message of one exception: its own UTF-16 message, "Out of memory" for std::bad_alloc and
// the classes derived from it, what() decoded from UTF-8 for other standard exceptions, and
// empty for anything else.
std::u16string MessageOf(const std::exception_ptr& error);

// True for an EAbort or a class derived from it: the exception that no box reports.
bool IsSilent(const std::exception_ptr& error);

} // namespace lexorin
