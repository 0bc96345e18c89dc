#include "IndexInParts.h"

#include "DataFileReader.h"
#include "IndexCache.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <thread>
#include <vector>

namespace lexorin {

namespace {

constexpr std::uint64_t MostParts = 64;
// Threads beyond the calling one, at most: a part's reading and searching keep a core busy, and
// a build of a few tens of milliseconds gains little from more; more were never measured.
constexpr unsigned MostHelpers = 3;

// Bytes [from, to) of the file open on the handle, read at their offsets, so that threads can
// read one open file at once. A read that fails or falls short fails.
class FilePart final : public ByteSource {
public:
    FilePart(std::intptr_t handle, std::uint64_t from, std::uint64_t to) : handle_(handle), at_(from), to_(to) {}

    std::int32_t Read(void* buffer, std::size_t size, std::size_t& got) override
    {
        got = std::size_t(std::min<std::uint64_t>(size, to_ - at_));
        if (got > 0 && !cache::ReadAt(handle_, at_, buffer, got)) {
            got = 0;
            return ReadFault;
        }
        at_ += got;
        return 0;
    }
    std::int32_t Close() override { return 0; }
    std::optional<std::uintmax_t> ExpectedSize() const override { return to_ - at_; }

private:
    static constexpr std::int32_t ReadFault = 30;
    std::intptr_t handle_;
    std::uint64_t at_;
    std::uint64_t to_;
};

// One part of the file indexed through the core's reader, as if its bytes were all there is,
// into the builder of the thread that took it.
struct IndexedPart {
    std::uint64_t from;
    std::uint64_t to;
    IndexBuilder::Piece piece{};
    std::uint64_t size = 0; // of the content handed on
    std::size_t lines = 0;
    bool tooManyLines = false;
    bool done = false; // false when a read or an allocation failed
};

void IndexPart(std::intptr_t handle, IndexBuilder& builder, IndexedPart& part) noexcept
{
    part.piece = {&builder, builder.EntryCount(), builder.EntryCount(), part.from};
    try {
        FilePart source(handle, part.from, part.to);
        DataFileReader reader(source);
        for (std::string_view run = reader.NextRun(); !run.empty(); run = reader.NextRun()) {
            builder.Add(run);
            part.size += run.size();
        }
        part.piece.last = builder.EntryCount();
        part.lines = reader.Lines();
        part.tooManyLines = reader.TooManyLines();
        part.done = true;
    } catch (...) {
    }
}

// Where the first line that begins at or after `at` (at least 1) begins: one past the first LF
// from at - 1 on, or the file's size when no LF follows. nullopt when a read fails.
std::optional<std::uint64_t> LineStartFrom(std::intptr_t handle, std::uint64_t at, std::uint64_t size)
{
    char bytes[4096];
    for (std::uint64_t from = at - 1; from < size; from += sizeof bytes) {
        const auto count = std::size_t(std::min<std::uint64_t>(sizeof bytes, size - from));
        if (!cache::ReadAt(handle, from, bytes, count))
            return std::nullopt;
        if (const void* lf = std::memchr(bytes, '\n', count))
            return from + std::uint64_t(static_cast<const char*>(lf) - bytes) + 1;
    }
    return size;
}

// The threads that index the parts, the calling one included.
std::size_t Threads() noexcept
{
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, MostHelpers + 1);
}

// The parts' bounds: one part per thread, or parts of about `partBytes` bytes; each bound moved
// on to a line start, and a part that would be empty left out.
std::optional<std::vector<std::uint64_t>> PartBounds(std::intptr_t handle, std::uint64_t size, std::uint64_t partBytes)
{
    const std::uint64_t count =
        std::clamp<std::uint64_t>(partBytes == 0 ? Threads() : (size + partBytes - 1) / partBytes, 1, MostParts);
    std::vector<std::uint64_t> bounds{0};
    for (std::uint64_t k = 1; k < count; ++k) {
        const std::uint64_t at = std::max<std::uint64_t>(size / count * k, bounds.back() + 1);
        if (at >= size)
            break;
        const std::optional<std::uint64_t> start = LineStartFrom(handle, at, size);
        if (!start)
            return std::nullopt;
        if (*start >= size)
            break;
        bounds.push_back(*start);
    }
    bounds.push_back(size);
    return bounds;
}

// Each thread takes the next part not yet taken until none is left, and adds its lines to a
// builder of its own.
void IndexParts(std::intptr_t handle, std::uint64_t size, std::vector<IndexedPart>& parts,
                std::deque<IndexBuilder>& builders)
{
    std::atomic<std::size_t> next{0};
    const auto work = [&](IndexBuilder& builder) {
        for (std::size_t k; (k = next.fetch_add(1)) < parts.size();)
            IndexPart(handle, builder, parts[k]);
    };
    const std::size_t helpers = std::min(Threads(), parts.size()) - 1;
    builders.emplace_back(size);
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < helpers; ++k) {
        try {
            IndexBuilder& builder = builders.emplace_back(size);
            threads.emplace_back(work, std::ref(builder));
        } catch (...) { // no thread or no memory for its builder: the threads there are take the parts
            break;
        }
    }
    work(builders.front());
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace

std::optional<IndexImage> BuildIndexInParts(std::intptr_t handle, const FileKey& key, std::uint64_t partBytes,
                                            std::uint64_t& size, bool& tooManyLines)
{
    const std::optional<std::vector<std::uint64_t>> bounds = PartBounds(handle, key.size, partBytes);
    if (!bounds)
        return std::nullopt;
    std::vector<IndexedPart> parts;
    for (std::size_t k = 0; k + 1 < bounds->size(); ++k)
        parts.push_back({(*bounds)[k], (*bounds)[k + 1]});
    std::deque<IndexBuilder> builders;
    IndexParts(handle, key.size, parts, builders);

    // The reader over the whole file would hand on the parts' lines one after the other, until
    // the content ends early in one or the table is full.
    std::vector<IndexBuilder::Piece> pieces;
    std::size_t lines = 0;
    size = 0;
    tooManyLines = false;
    for (const IndexedPart& part : parts) {
        if (!part.done)
            return std::nullopt;
        if (part.tooManyLines || part.lines > std::size_t(DictionaryCapacity) - lines) {
            if (!pieces.empty())
                return std::nullopt; // where the table ends, only a reading from the start tells
            tooManyLines = part.tooManyLines;
        }
        pieces.push_back(part.piece);
        lines += part.lines;
        size += part.size;
        if (tooManyLines || part.size < part.to - part.from)
            break;
    }
    return IndexBuilder::Finish(pieces, size, tooManyLines, key);
}

} // namespace lexorin
