// The byte rules that turn the data file into lines: the content ends before the first 0x1A,
// lines end at LF, every CR is dropped. Reads through a buffer; a failed read raises
// EInOutError with the read's code.
#pragma once

#include "PlatformFile.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace lexorin {

class DataFileReader {
public:
    static constexpr std::size_t BufferSize = 256 * 1024;
    // How many bytes past the end of the line ReadLine returns may be read; what they hold is
    // of no meaning. Enough for copies that go sixteen bytes at a time.
    static constexpr std::size_t LinePadding = 16;

    explicit DataFileReader(ByteSource& source);

    // True when the file has no further byte or the next byte is 0x1A.
    bool AtEndOfContent();

    // The next line without its LF and without any CR. A 0x1A ends it and is left unread.
    // The view is valid until the next call, and LinePadding bytes after it may be read.
    // Must not be called at the end of the content.
    std::string_view ReadLine();

    // True when no byte of the line ReadLine last returned has its top bit set: its text is
    // then its bytes, one unit each, and needs no decoding.
    bool LineIsAscii() const noexcept { return lineIsAscii_; }

private:
    bool Refill(); // false at the end of the file

    ByteSource& source_;
    std::unique_ptr<char[]> buffer_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    bool endOfFile_ = false;
    bool lineIsAscii_ = true;
    std::string line_; // only for lines that cross a buffer boundary or hold a CR; padded
};

} // namespace lexorin
