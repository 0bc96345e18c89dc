#include "DataFileReader.h"

#include "IOErrorMessages.h"
#include "Simd.h"
#include "Utf8.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

namespace lexorin {

namespace {

constexpr char EndOfContent = 0x1A;

// The offset of the first LF or CR in bytes[0, size), or size when there is none: the only
// bytes of a run that end a line or are left out of it. The same pass clears `ascii` when a
// byte before that offset has its top bit set, so that the loader need not read the line again
// to learn whether it must be decoded. bytes[size, size + 16) may be read.
std::size_t FindLineByte(const char* bytes, std::size_t size, bool& ascii) noexcept
{
    return tolvexa::FindEitherByte(bytes, size, '\n', '\r', ascii);
}

} // namespace

DataFileReader::DataFileReader(ByteSource& source, Runs runs)
    : source_(source), runs_(runs), capacity_(BufferSize)
{
    // A small file needs no large buffer: room for its bytes and the read that finds its end.
    // The size is only a hint: without room for it, the buffer grows as the content comes.
    constexpr std::size_t Smallest = 4096;
    if (const std::optional<std::uintmax_t> expected = source.ExpectedSize();
        expected && *expected < std::numeric_limits<std::size_t>::max() - Padding - 1) {
        const std::size_t wanted = std::max(std::size_t(*expected) + 1, Smallest);
        if (wanted < capacity_ || runs == Runs::Kept) {
            try {
                buffer_ = tolvexa::FillBlock(wanted + Padding);
                capacity_ = wanted;
            } catch (const std::bad_alloc&) {
            }
        }
    }
    if (buffer_.data() == nullptr)
        buffer_ = tolvexa::FillBlock(capacity_ + Padding);
}

std::size_t DataFileReader::Read()
{
    char* const at = buffer_.data() + have_;
    std::size_t got = 0;
    // At most one buffer's worth at a time, so that the lines of a kept block are cut while
    // its bytes are still in the cache.
    if (const std::int32_t code = source_.Read(at, std::min(capacity_ - have_, BufferSize), got); code != 0)
        throw MakeIOError(code);
    if (got == 0)
        state_ = State::ContentEnded;
    else if (const void* end = std::memchr(at, EndOfContent, got)) {
        got = std::size_t(static_cast<const char*>(end) - at);
        state_ = State::ContentEnded; // nothing past it is read
    }
    have_ += got;
    // The block searches may look at the bytes behind the content.
    std::memset(buffer_.data() + have_, 0, Padding);
    return got;
}

void DataFileReader::MakeRoom()
{
    if (runs_ == Runs::Recycled && base_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + base_, have_ - base_);
        have_ -= base_;
        base_ = 0;
    }
    if (have_ < capacity_)
        return;
    // A line longer than the buffer, or kept runs that fill it: twice the room.
    const std::size_t capacity = capacity_ * 2;
    tolvexa::FillBlock bigger(capacity + Padding);
    std::memcpy(bigger.data(), buffer_.data(), have_);
    buffer_ = std::move(bigger);
    capacity_ = capacity;
}

std::string_view DataFileReader::HandOn(std::size_t end)
{
    const std::string_view run(buffer_.data() + base_, end - base_);
    base_ = end;
    return run;
}

// The table's last line has been handed on, up to the end of the bytes read: one more read
// tells whether a line follows. It is made only now, once that run is done with, so that it
// always has room: a read of no bytes is the end of the file and nothing else.
void DataFileReader::FindWhetherMoreLinesFollow()
{
    MakeRoom();
    state_ = Read() > 0 ? State::TooManyLines : State::Done;
}

std::string_view DataFileReader::NextRun()
{
    for (;;) {
        switch (state_) {
        case State::Done:
        case State::TooManyLines:
            return {};
        case State::LastSlotHandedOn:
            FindWhetherMoreLinesFollow();
            return {};
        case State::ContentEnded: // the content's last line, without LF
            state_ = State::Done;
            if (have_ == base_)
                return {};
            ++lines_;
            return HandOn(have_);
        case State::Reading:
            break;
        }
        MakeRoom();
        const std::size_t from = have_; // the bytes before it hold no LF after base_
        Read();
        const std::size_t wanted = std::size_t(DictionaryCapacity) - lines_;
        const tolvexa::ByteCount counted = tolvexa::CountByte(buffer_.data() + from, have_ - from, '\n', wanted);
        lines_ += counted.count;
        if (counted.count == wanted) {
            if (from + counted.end < have_) // a byte of content follows
                state_ = State::TooManyLines;
            else
                state_ = state_ == State::ContentEnded ? State::Done : State::LastSlotHandedOn;
            return HandOn(from + counted.end);
        }
        if (counted.count > 0)
            return HandOn(from + counted.end);
    }
}

std::exception_ptr DataFileReader::ReadContent()
{
    const std::size_t start = base_;
    std::exception_ptr failed;
    try {
        while (!NextRun().empty()) {
        }
    } catch (...) {
        failed = std::current_exception();
        state_ = State::Done;
    }
    // Kept runs follow one another in the block: together they are one run of every line.
    run_ = std::string_view(buffer_.data() + start, base_ - start);
    runPosition_ = 0;
    return failed;
}

bool DataFileReader::AtEndOfContent()
{
    if (runPosition_ == run_.size()) {
        run_ = NextRun();
        runPosition_ = 0;
    }
    return run_.empty();
}

std::string_view DataFileReader::ReadLine()
{
    AtEndOfContent();
    lineIsAscii_ = true;
    const char* const run = run_.data();
    std::size_t position = runPosition_;
    lineStart_ = std::size_t(run - buffer_.data()) + position;
    std::size_t length = FindLineByte(run + position, run_.size() - position, lineIsAscii_);
    // The common case: a line without CR is its bytes as they stand in the run, followed by
    // the rest of the run or the padding behind it.
    if (position + length == run_.size() || run[position + length] == '\n') {
        runPosition_ = std::min(position + length + 1, run_.size());
        lineEnd_ = lineStart_ + length;
        return {run + position, length};
    }
    // A CR is left out: the bytes on its two sides join up.
    line_.clear();
    std::size_t end = position; // the line's LF, or the end of the run
    for (;;) {
        line_.append(run + position, length);
        position += length;
        end = position;
        if (position == run_.size())
            break;
        if (run[position] == '\n') {
            ++position;
            break;
        }
        ++position; // the CR
        length = FindLineByte(run + position, run_.size() - position, lineIsAscii_);
    }
    runPosition_ = position;
    lineEnd_ = std::size_t(run - buffer_.data()) + end;
    const std::size_t size = line_.size();
    line_.append(LinePadding, '\0');
    return {line_.data(), size};
}

std::size_t DataFileReader::OverwriteLineEnd(const unsigned char* bytes, std::size_t size) noexcept
{
    const std::size_t at = lineEnd_ - size;
    if (size != 0)
        std::memcpy(buffer_.data() + at, bytes, size);
    return at;
}

// Nearly every line of an English dictionary is ASCII, whose bytes are already its text one unit
// each, the way the table keeps such text: those are taken as they are. Only the other lines
// are decoded.
tolvexa::PaddedText DataFileReader::ReadLineText()
{
    const std::string_view line = ReadLine();
    if (lineIsAscii_)
        return tolvexa::PaddedText(tolvexa::TextView::OneByte(reinterpret_cast<const unsigned char*>(line.data()), line.size()));
    if (units_.size() < line.size())
        units_.resize(line.size());
    return tolvexa::PaddedText(std::u16string_view(units_.data(), DecodeUtf8(line, units_.data())));
}

std::u16string_view DecodeRunLine(std::string_view line, std::string& scratch, std::vector<char16_t>& units)
{
    if (line.find('\r') != std::string_view::npos) {
        scratch.assign(line);
        scratch.erase(std::remove(scratch.begin(), scratch.end(), '\r'), scratch.end());
        line = scratch;
    }
    if (units.size() < line.size())
        units.resize(line.size());
    return {units.data(), DecodeUtf8(line, units.data())};
}

std::unique_ptr<char[]> DataFileReader::TakeContent(std::size_t& size)
{
    size = base_;
    std::unique_ptr<char[]> content(new char[base_ + Padding]);
    std::memcpy(content.get(), buffer_.data(), base_);
    std::memset(content.get() + base_, 0, Padding);
    buffer_ = tolvexa::FillBlock();
    return content;
}

tolvexa::FillBlock DataFileReader::TakeBlock(std::size_t& size)
{
    size = base_;
    std::memset(buffer_.data() + base_, 0, Padding);
    return std::move(buffer_);
}

} // namespace lexorin
