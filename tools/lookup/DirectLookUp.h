// Look-ups answered straight from a data file's bytes, without filling the dictionary table:
// the command-line tool's path. The answers are those of LookUpLines over the table that
// LoadDictionaryFile fills from the same bytes, line for line and in the same order; only the
// lines that can answer a query are decoded.
#pragma once

#include "LookUpCore.h"
#include "PlatformFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lexorin {

using ResultLines = std::vector<std::u16string>;

// Whether ScanLookUp can find the query's lines by their bytes: a query that decodes from
// exactly one byte string, which is one without U+FFFD and without an unpaired surrogate.
// ScanLookUp decodes every line for any other query.
bool ScanCanAnswer(std::u16string_view query);

// Answers a few queries in one pass over the source, which it reads by the loader's rules and
// closes on every way out. answers[k] receives the lines of queries[k]. Throws EInOutError as
// ReadDictionary does for a failed read or close. Returns true when the file has more lines
// than the table has slots: the answers then come from the first DictionaryCapacity lines, as
// the window's do, and a failed close goes unreported, as it does behind ETooManyLines.
bool ScanLookUp(ByteSource& source, const std::vector<std::u16string>& queries, bool caseSensitive,
                const WordClassList& classes, std::vector<ResultLines>& answers);

// Every entry of a data file indexed by its decoded headword (a..z folded when the case is
// ignored), for many queries over one read. Reads and closes the source as ScanLookUp does.
class HeadwordIndex {
public:
    // A source that knows its size is read into one block.
    HeadwordIndex(ByteSource& source, bool caseSensitive);

    bool TooManyLines() const noexcept { return tooManyLines_; }

    // Appends the query's lines to out, in file order.
    void LookUp(std::u16string_view query, const WordClassList& classes, ResultLines& out) const;

private:
    struct Entry {
        std::uint64_t hash;
        std::size_t start; // the line's bytes in content_, without its LF
        std::size_t end;
        std::int32_t next; // the next entry of the same bucket, in file order; -1 ends
    };

    void Build(std::size_t lines);

    bool caseSensitive_;
    bool tooManyLines_ = false;
    std::unique_ptr<char[]> content_; // the loaded lines' bytes
    std::size_t size_ = 0;
    std::vector<Entry> entries_;
    std::vector<std::int32_t> buckets_; // the first entry of each bucket; -1 for none
};

} // namespace lexorin
