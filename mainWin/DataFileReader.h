// The data file's byte rules, in one place for every reader of the file: the content ends before
// the first 0x1A; lines end at LF; the table takes the first DictionaryCapacity lines, and past
// the last of them only whether another line follows is read; every CR is dropped from a line's
// text; a failed read raises EInOutError with the read's code, and ReadAndClose orders a failed
// read, a failed close and a file with too many lines.
//
// The reader hands the content on in runs of whole lines, as read, CRs included, so that a
// search over a run's bytes sees every line of it; ReadLine cuts the runs into lines for the
// loader.
#pragma once

#include "IOErrorMessages.h"
#include "LargePages.h"
#include "PaddedText.h"
#include "PlatformFile.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexorin {

// Slot k of every column belongs to line k of the data file.
inline constexpr std::int32_t DictionaryCapacity = 383735;

class DataFileReader {
public:
    static constexpr std::size_t BufferSize = 256 * 1024;
    // How many bytes past the end of a run, or of the line ReadLine returns, may be read; what
    // they hold is of no meaning. Enough for block searches that go sixteen bytes at a time and
    // look a few bytes ahead.
    static constexpr std::size_t Padding = 64;
    static constexpr std::size_t LinePadding = 16;
    static_assert(LinePadding <= Padding && LinePadding >= tolvexa::PaddedText::PaddingBytes);

    // What becomes of a run once the next one is asked for.
    enum class Runs {
        Recycled, // its room is used again: the buffer holds about one read
        Kept,     // it stays where it is: TakeContent gives every run, one after the other
    };

    // The buffer is sized by what the source expects to deliver: kept runs are read into one
    // block of that size, recycled ones through a buffer of at most BufferSize bytes.
    explicit DataFileReader(ByteSource& source, Runs runs = Runs::Recycled);

    // The next run of whole lines: it begins at a line start, and all its lines but the content's
    // last end with their LF. Empty when no line is left for the table. The view is valid until
    // the next call (for kept runs, until TakeContent), and Padding bytes after it may be read.
    std::string_view NextRun();

    // Once NextRun has given its empty run: whether the content goes on past the table's last
    // slot, a line the table has no room for.
    bool TooManyLines() const noexcept { return state_ == State::TooManyLines; }

    // The lines handed on so far, a last line without LF included.
    std::size_t Lines() const noexcept { return lines_; }

    // For kept runs, before any line is cut: reads every line the table takes, so that Lines()
    // tells how many there are before ReadLine cuts them. Returns a read's failure rather than
    // raising it: the lines read before it are still there to be cut, and no more is read.
    std::exception_ptr ReadContent();

    // True when no line is left for the table.
    bool AtEndOfContent();

    // The next line without its LF and without any CR. The view is valid until the next call,
    // and LinePadding bytes after it may be read. Must not be called at the end of the content.
    std::string_view ReadLine();

    // True when no byte of the line ReadLine last returned has its top bit set: its text is
    // then its bytes, one unit each, and needs no decoding.
    bool LineIsAscii() const noexcept { return lineIsAscii_; }

    // Where the line ReadLine last returned stands in the buffer, as offsets from its start:
    // its bytes as read, CRs included, end at its LF or at the end of the content. For kept
    // runs the offsets hold for the block that TakeBlock gives.
    std::size_t LineStart() const noexcept { return lineStart_; }
    std::size_t LineEnd() const noexcept { return lineEnd_; }

    // For kept runs: writes `size` bytes at the end of the line ReadLine last returned, over its
    // bytes as read, of which there must be at least `size`; returns their offset in the block.
    std::size_t OverwriteLineEnd(const unsigned char* bytes, std::size_t size) noexcept;

    // The next line's text, as the table stores it: an ASCII line's bytes are its text, one unit
    // each, and stay where they are; any other line is decoded from UTF-8. Valid until the next
    // call. Must not be called at the end of the content.
    tolvexa::PaddedText ReadLineText();

    // The kept runs in one block of `size` bytes with Padding zero bytes behind them.
    std::unique_ptr<char[]> TakeContent(std::size_t& size);
    tolvexa::FillBlock TakeBlock(std::size_t& size);

private:
    // How far the reading has come.
    enum class State {
        Reading,          // the content may hold more lines for the table than were read
        ContentEnded,     // the file's end or its first 0x1A has been read; the bytes read hold the rest
        LastSlotHandedOn, // the run with the table's last line has been handed on; one read tells
                          // whether another line follows
        Done,             // every line has been handed on
        TooManyLines,     // every line the table has room for has been handed on, and more follow
    };

    std::size_t Read();                     // one read at the end of the bytes; 0 at the end of the file
    void MakeRoom();                        // room for the next read
    std::string_view HandOn(std::size_t end); // the run [base_, end)
    void FindWhetherMoreLinesFollow();

    ByteSource& source_;
    Runs runs_;
    std::size_t capacity_;
    tolvexa::FillBlock buffer_; // capacity_ + Padding bytes
    std::size_t base_ = 0;      // the first byte not handed on, a line start
    std::size_t have_ = 0;      // the end of the content read
    std::size_t lines_ = 0;
    State state_ = State::Reading;

    std::string_view run_; // the run ReadLine is cutting
    std::size_t runPosition_ = 0;
    bool lineIsAscii_ = true;
    std::size_t lineStart_ = 0;
    std::size_t lineEnd_ = 0;
    std::string line_; // only for lines that hold a CR; padded
    std::vector<char16_t> units_; // the decoded text of a line that is not ASCII
};

// The text of a line taken from a run (without its LF), or of a part of one, as ReadLine and the
// loader make it: every CR dropped, then decoded from UTF-8. The text lives in `units` until the
// next call; `scratch` holds the bytes without their CRs.
std::u16string_view DecodeRunLine(std::string_view line, std::string& scratch, std::vector<char16_t>& units);

// Runs read(), which reads the source through a DataFileReader and returns its TooManyLines(),
// then closes the source, on every way out. What goes wrong first is what is reported: a
// failure inside read() (the close's result is then lost), else a failed close as EInOutError,
// unless the file has too many lines, which is reported first and hides the close's result.
// Returns read()'s result.
template <typename ReadFunction>
bool ReadAndClose(ByteSource& source, ReadFunction&& read)
{
    bool tooManyLines = false;
    try {
        tooManyLines = std::forward<ReadFunction>(read)();
    } catch (...) {
        source.Close();
        throw;
    }
    const std::int32_t code = source.Close();
    if (code != 0 && !tooManyLines)
        throw MakeIOError(code);
    return tooManyLines;
}

} // namespace lexorin
