// The exception classes of the system. Every failure is an exception with a UTF-16 message;
// what() gives the same message in UTF-8 for code that only knows std::exception.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace lexorin {

class Exception : public std::exception {
public:
    explicit Exception(std::u16string message);
    const std::u16string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    std::u16string message_;
    std::string utf8_;
};

// The silent exception: reported to nobody.
class EAbort : public Exception {
public:
    using Exception::Exception;
};

// A failed file operation, with the loader's I/O error code.
class EInOutError : public Exception {
public:
    EInOutError(std::u16string message, std::int32_t errorCode)
        : Exception(std::move(message)), ErrorCode(errorCode) {}
    std::int32_t ErrorCode;
};

} // namespace lexorin
