// The look-up tool's index of a data file: every entry's line, found by its headword with a..z
// folded. It is one block of bytes, the same whether it was just built in memory or mapped from
// the user's cache, so that both answer through the same code.
//
// The index only says where lines may answer: the lines themselves are read from the data file
// and judged by the core's own rules (DecodeRunLine, SplitEntry, MatchesQuery, ClassIsChecked),
// and the content it covers is what the core's reader hands on (DataFileReader). A damaged
// index can therefore lose a line but never make one up: every line it names is checked to be
// a whole line of that content before it is judged.
#pragma once

#include "LargePages.h"
#include "LookUpCore.h"
#include "PlatformFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexorin {

using ResultLines = std::vector<std::u16string>;

// What tells one version of a data file from another: where it lives (device or volume, and
// the file's number there), its size and its two change times in nanoseconds since 1970, the
// modification time a user can set and the status change time that the system sets on every
// write. PlatformFileKey fills it in for an open file.
struct FileKey {
    std::uint64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t idHigh = 0;
    std::uint64_t idLow = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;

    bool operator==(const FileKey&) const = default;
};

// The content as the table takes it, read by the core's reader: up to DictionaryCapacity lines,
// nothing from the first 0x1A on. DataFileReader::Padding zero bytes follow it.
struct FileContent {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    bool tooManyLines = false;

    std::string_view View() const noexcept { return {bytes.get(), size}; }
};

// Reads the source to the end of what the table takes. Throws EInOutError for a failed read, as
// the loader does; does not close the source.
FileContent ReadContent(ByteSource& source);

// One line of the content: [start, start + length), without its LF.
struct LineSpan {
    std::uint64_t start = 0;
    std::uint64_t length = 0;
};

// Large blocks as FillAllocator gives them, whose elements are left as they are when a vector
// is sized: every word of an index image is written once it is made, so clearing it first would
// only write it twice.
template <typename T>
struct ImageAllocator : tolvexa::FillAllocator<T> {
    template <typename U>
    struct rebind {
        using other = ImageAllocator<U>;
    };
    ImageAllocator() = default;
    template <typename U>
    ImageAllocator(const ImageAllocator<U>&) noexcept
    {
    }
    template <typename U>
    void construct(U* at) noexcept
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

// An index image, in memory. A large one is filled into large pages where the system has them:
// it is written once from end to end, and each fresh small page costs a fault.
using IndexImage = std::vector<std::uint64_t, ImageAllocator<std::uint64_t>>;

// Builds the index image of a content from its runs of whole lines, as DataFileReader hands
// them on, in order.
class IndexBuilder {
public:
    // `size`: about how long the content is, 0 when unknown.
    explicit IndexBuilder(std::uint64_t size);
    ~IndexBuilder();
    // The run's lines. A builder's runs follow one another in the content.
    void Add(std::string_view run);
    // The image, for the data file with the given key. `size` is the content's length.
    IndexImage Finish(std::uint64_t size, bool tooManyLines, const FileKey& key);
    // How many entries the runs added so far hold: where the next run's begin.
    std::size_t EntryCount() const noexcept { return entries_.size(); }

    // Entries [first, last) of a builder: the lines of one part of a content, the first of
    // them at `from`.
    struct Piece {
        const IndexBuilder* builder;
        std::size_t first;
        std::size_t last;
        std::uint64_t from;
    };
    // The image of a content whose parts were built side by side, perhaps several by one
    // builder: the pieces in content order, each part's runs added at their places in the content.
    static IndexImage Finish(std::span<const Piece> pieces, std::uint64_t size, bool tooManyLines, const FileKey& key);

private:
    // A line's start is where the line before it ended, one past its LF: only the lengths are
    // kept while the lines are read, and half the bytes written.
    struct Entry {
        std::uint32_t length;
        std::uint32_t tag; // the upper half of the headword's hash
    };
    std::vector<Entry, ImageAllocator<Entry>> entries_; // each written once it is sized
    class Hasher;
    std::unique_ptr<Hasher> hasher_;
};

// The image of a whole content.
IndexImage BuildIndex(std::string_view content, bool tooManyLines, const FileKey& key);

// The image of the source's content, read by the core's reader through a buffer of about one
// read. Throws EInOutError for a failed read, as the loader does; does not close the source.
// `size` receives the content's length, `tooManyLines` whether lines follow the table's last.
IndexImage BuildIndex(ByteSource& source, const FileKey& key, std::uint64_t& size, bool& tooManyLines);

// A read-only view of an index image.
class IndexView {
public:
    // The image at bytes[0, size), when it is a whole index of this build's format for the file
    // with this key; nullopt for anything else (a foreign, truncated or damaged image, or one of
    // another file or of another version of it). bytes must be 8-byte aligned.
    static std::optional<IndexView> Open(const void* bytes, std::size_t size, const FileKey& key);

    bool TooManyLines() const noexcept { return tooManyLines_; }
    // The length of the content indexed.
    std::uint64_t ContentSize() const noexcept { return contentSize_; }

    // Appends the lines that may answer the query (whose headword has its folded hash), in file
    // order, each within the content and after the one before. False when the image proves
    // damaged on the way; what was appended is then of no use.
    bool Candidates(std::u16string_view query, std::vector<LineSpan>& out) const;

private:
    const unsigned char* buckets_ = nullptr; // bucketCount_ + 1 stored starts, 32 bits each
    const unsigned char* entries_ = nullptr;
    std::uint32_t bucketCount_ = 0;
    std::uint32_t entryCount_ = 0;
    std::uint64_t contentSize_ = 0;
    bool tooManyLines_ = false;
};

// Whether bytes, read from the content at `from`, hold the line `span` whole: it begins at the
// content's start or after an LF, holds no LF, and ends at an LF or at the content's end.
// bytes must begin at span.start - 1 (span.start when it is 0) and reach one byte past the line
// where the content goes on.
bool IsWholeLine(std::string_view bytes, std::uint64_t from, const LineSpan& span, std::uint64_t contentSize) noexcept;

// The core's rules on one line's bytes (without its LF): CRs dropped, decoded, cut at TAB; an
// entry whose headword matches and whose class is checked gives its result line, appended to
// out.
class LineJudge {
public:
    void Judge(std::string_view line, std::u16string_view query, bool caseSensitive, const WordClassList& classes,
               ResultLines& out);

private:
    std::string bytes_;
    std::vector<char16_t> units_;
};

} // namespace lexorin
