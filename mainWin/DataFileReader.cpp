#include "DataFileReader.h"

#include "IOError.h"

#include <algorithm>
#include <cstring>

namespace lexorin {

namespace {

constexpr char EndOfContent = 0x1A;

void AppendWithoutCR(std::string& line, std::string_view bytes)
{
    std::size_t from = 0;
    while (from < bytes.size()) {
        const std::size_t cr = bytes.find('\r', from);
        const std::size_t to = cr == std::string_view::npos ? bytes.size() : cr;
        line.append(bytes.data() + from, to - from);
        from = to + 1;
    }
}

} // namespace

DataFileReader::DataFileReader(ByteSource& source)
    : source_(source), buffer_(new char[BufferSize])
{
}

bool DataFileReader::Refill()
{
    if (endOfFile_)
        return false;
    std::size_t got = 0;
    if (const std::int32_t code = source_.Read(buffer_.get(), BufferSize, got); code != 0)
        throw MakeIOError(code);
    position_ = 0;
    filled_ = got;
    endOfFile_ = got == 0;
    return !endOfFile_;
}

bool DataFileReader::AtEndOfContent()
{
    if (position_ == filled_ && !Refill())
        return true;
    return buffer_[position_] == EndOfContent;
}

std::string_view DataFileReader::ReadLine()
{
    line_.clear();
    bool lineEnded = false;
    bool pieced = false; // the line is being put together in line_
    while (!lineEnded) {
        if (position_ == filled_ && !Refill())
            break;
        const char* start = buffer_.get() + position_;
        const std::size_t available = filled_ - position_;
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t length = lf ? std::size_t(lf - start) : available;
        std::string_view segment(start, length);
        lineEnded = lf != nullptr;
        std::size_t consumed = lf ? length + 1 : length;
        if (const std::size_t sub = segment.find(EndOfContent); sub != std::string_view::npos) {
            segment = segment.substr(0, sub);
            consumed = sub; // the 0x1A stays for the next end test
            lineEnded = true;
        }
        position_ += consumed;
        // The common case: a whole line inside the buffer without CR needs no copy.
        if (lineEnded && !pieced && segment.find('\r') == std::string_view::npos)
            return segment;
        AppendWithoutCR(line_, segment);
        pieced = true;
    }
    return line_;
}

} // namespace lexorin
