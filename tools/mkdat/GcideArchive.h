// GCIDE as dictd installs it: gcide.dict.dz, the text in dictzip form (gzip with a table of
// chunks that plain gzip readers skip), and gcide.index, one line per headword with the
// entry's offset and length in the uncompressed text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexorin::mkdat {

// The uncompressed content of a gzip or dictzip file. Throws SourceError when the file is
// missing, is not gzip, is corrupt or ends early.
std::string InflateGzipFile(const std::filesystem::path& path);

// A dictd index number: base-64 digits "A-Za-z0-9+/", most significant first.
std::optional<std::uint64_t> DecodeIndexNumber(std::string_view digits);

struct EntrySpan {
    std::uint64_t Offset = 0;
    std::uint64_t Length = 0;
};

struct DictIndex {
    std::vector<EntrySpan> Spans;        // each entry once, in text order
    std::vector<std::string> Headwords;  // every headword, lower-cased a..z, sorted, each once
};

// The entries that the index points to and the headwords that point to them. Several
// headwords may point to one entry (a plural, an alternative spelling, a word mentioned in
// it). Throws SourceError for a malformed line or a span past the end of a text of textSize
// bytes.
DictIndex ReadDictIndex(const std::filesystem::path& path, std::uint64_t textSize);

} // namespace lexorin::mkdat
