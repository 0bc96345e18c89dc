// The border where a window toolkit calls into the program: what escaped a handler is caught
// there and handed back, so that the front end reports it once the catch has ended and the
// error box's own loop runs with no exception active.
#pragma once

#include <exception>
#include <utility>

namespace lexorin {

// Runs the action; returns what escaped it, or null when it returned.
template <typename Action>
std::exception_ptr CaughtException(Action&& action) noexcept
{
    try {
        std::forward<Action>(action)();
        return {};
    } catch (...) {
        return std::current_exception();
    }
}

} // namespace lexorin
