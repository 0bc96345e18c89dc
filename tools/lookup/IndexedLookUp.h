// The look-up tool's way to find lines: the index of the data file (HeadwordIndex), mapped from
// the user's cache when the cache holds one for this very version of the file, else built by
// reading the file through the core's reader and then written to the cache for the next call.
// The answers are those of LookUpLines over the table that LoadDictionaryFile fills from the
// same file, line for line and in the same order, whichever way the index came.
//
// A cached index is used only when its key equals the open file's (IndexCache.h says what the
// key holds). One is written only for a file whose times lie SettledAfter in the past when it
// was read: a change within the same tick of a coarse file clock, after the read, would leave
// the key as it was, but a change after that moment cannot. Lines are read from the data file
// itself and the key is asked again after them, so that the answers come from the version the
// index describes, or the index is built afresh.
#pragma once

#include "HeadwordIndex.h"
#include "IndexCache.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lexorin {

// Where the index of a look-up came from.
enum class IndexOrigin {
    Cache,          // mapped from the cache
    Built,          // built from the file; the cache was not written
    BuiltAndCached, // built from the file and written to the cache
};

// From this size on, a file whose index must be built is read in parts at once, a part per
// thread (IndexInParts.h): below it a second thread gains less than its start costs. More parts
// than threads, for a thread that starts late to take fewer, cost more than they gained on two
// cores (bench/README.md).
inline constexpr std::uint64_t PartsFrom = std::uint64_t(1) << 20;

struct CacheSettings {
    std::optional<std::filesystem::path> folder; // none: nothing is read from or written to a cache
    std::int64_t (*now)() = cache::Now;
    std::uint64_t partsFrom = PartsFrom;
    std::uint64_t partBytes = 0; // 0: a part per thread
};

// The user's cache folder and the system's clock.
CacheSettings DefaultCacheSettings();

// How long after its last change a file must have been left alone before its index is cached:
// longer than the tick of any file clock (FAT's two seconds included).
inline constexpr std::int64_t SettledAfter = 2'000'000'000; // nanoseconds

// The name of the cache file for the data file at path: one per path.
std::filesystem::path CacheFileName(const std::filesystem::path& path);

class IndexedLookUp {
public:
    // The file is open; it is read here when the index must be built, and stays open for the
    // lines that answer until Close. Throws EInOutError as the loader does for a failed read.
    IndexedLookUp(platform::ReadOnlyFile& file, const std::filesystem::path& path, CacheSettings settings);
    IndexedLookUp(const IndexedLookUp&) = delete;
    IndexedLookUp& operator=(const IndexedLookUp&) = delete;
    ~IndexedLookUp();

    bool TooManyLines() const noexcept { return view_.TooManyLines(); }
    IndexOrigin Origin() const noexcept { return origin_; }
    // Whether the index in use was built from the file in parts at once.
    bool BuiltInParts() const noexcept { return builtInParts_; }

    // Appends the query's lines to out, in file order. Reads the lines from the file; past a
    // thousand lines, or when the file no longer holds what the index describes, the whole
    // content is read anew from the path and answers from memory. Throws as the loader does
    // when that read fails.
    void LookUp(std::u16string_view query, bool caseSensitive, const WordClassList& classes, ResultLines& out);

    // Closes the file if it is still open; a failed close throws EInOutError unless the file has
    // too many lines, as the loader reports it.
    void Close();

private:
    void TakeWholeContent(bool keepIndex);
    void IndexContent(const std::optional<FileKey>& key);
    void Cache(const FileKey& key);
    bool ReadLinesAt(const std::vector<LineSpan>& spans);

    platform::ReadOnlyFile& file_;
    std::filesystem::path path_;
    CacheSettings settings_;
    IndexOrigin origin_ = IndexOrigin::Built;
    bool builtInParts_ = false;
    std::optional<FileKey> key_; // the open file's, when it held still while it was indexed
    std::unique_ptr<cache::MappedFile> mapped_;
    IndexImage built_;
    IndexView view_;
    FileContent content_; // the content, once read whole
    bool haveContent_ = false;
    std::optional<FileKey> contentKey_; // the key the content was read under, when it held still
    std::size_t linesReadAt_ = 0;
    std::vector<LineSpan> spans_;
    std::vector<std::string> lines_; // the candidates' bytes read from the file
    LineJudge judge_;
};

} // namespace lexorin
