/*
 * Unpacks a gzip or dictzip text into memory and reads the index that says where its entries lie.
 * The index is checked against the size of the unpacked text, so that size has to be known before
 * ReadDictIndex is called. Spans and headwords come back as two separate lists, with no link from
 * a headword to its entry. DecodeIndexNumber reports a bad number as nullopt, which ReadDictIndex
 * turns into a SourceError naming the line.
 */
#include "GcideArchive.h"

#include "SourceFile.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace lexorin::mkdat {

std::string InflateGzipFile(const std::filesystem::path& path)
{
    const std::string compressed = ReadWholeFile(path);
    const auto broken = [&](const std::string& what) { return SourceError(path.string() + ": " + what); };

    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) // 16: expect a gzip header
        throw broken("zlib could not be initialised");
    // Frees zlib's state on return and on a throw alike. It stands after the check, so a failed
    // inflateInit2 is not followed by inflateEnd.
    struct End {
        z_stream& s;
        ~End() { inflateEnd(&s); }
    } end{stream};

    std::string text;
    std::size_t consumed = 0;
    constexpr std::size_t Chunk = std::size_t(1) << 20;
    for (;;) {
        if (stream.avail_in == 0 && consumed < compressed.size()) {
            // avail_in is an unsigned int, so a larger input is handed over in pieces.
            const std::size_t take = std::min<std::size_t>(compressed.size() - consumed, UINT_MAX);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data() + consumed));
            stream.avail_in = static_cast<uInt>(take);
            consumed += take;
        }
        const std::size_t before = text.size();
        text.resize(before + Chunk);
        stream.next_out = reinterpret_cast<Bytef*>(text.data() + before);
        stream.avail_out = static_cast<uInt>(Chunk);
        const int result = inflate(&stream, Z_NO_FLUSH);
        // avail_out is the room left unused: with 1000 left, 1047576 of the 1048576 new bytes
        // stay.
        text.resize(before + Chunk - stream.avail_out);
        if (result == Z_STREAM_END)
            return text;
        // With room left for output, no progress means that the input has run out.
        if (result == Z_BUF_ERROR)
            throw broken("the compressed data ends early (not a complete gzip file)");
        if (result != Z_OK)
            throw broken(std::string("not a valid gzip (dictzip) file: ") +
                         (stream.msg != nullptr ? stream.msg : "zlib error " + std::to_string(result)));
    }
}

std::optional<std::uint64_t> DecodeIndexNumber(std::string_view digits)
{
    constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Ten digits are 60 bits; dictd itself writes at most six.
    if (digits.empty() || digits.size() > 10)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const std::size_t digit = Alphabet.find(c);
        if (digit == std::string_view::npos)
            return std::nullopt;
        // "Bc" gives 1 * 64 + 28 = 92.
        value = value * 64 + digit;
    }
    return value;
}

DictIndex ReadDictIndex(const std::filesystem::path& path, std::uint64_t textSize)
{
    const std::string text = ReadWholeFile(path);
    DictIndex index;
    std::vector<EntrySpan>& spans = index.Spans;
    ForEachLine(text, [&](std::string_view line, std::size_t lineNumber) {
        if (line.empty())
            return;
        const std::size_t tab1 = line.find('\t');
        // A missing first tab makes tab2 npos as well, so one test below covers both.
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos || line.find('\t', tab2 + 1) != std::string_view::npos)
            throw SourceError(AtLine(path, lineNumber, "malformed index line: expected headword, offset and length"));
        const auto offset = DecodeIndexNumber(line.substr(tab1 + 1, tab2 - tab1 - 1));
        const auto length = DecodeIndexNumber(line.substr(tab2 + 1));
        if (!offset || !length)
            throw SourceError(AtLine(path, lineNumber, "malformed index line: offset or length is not base 64"));
        // Subtracting avoids an overflow of offset + length. In a text of 100 bytes, offset 90
        // passes with length 10 but not with 11.
        if (*offset > textSize || *length > textSize - *offset)
            throw SourceError(AtLine(path, lineNumber, "the entry lies past the end of the dictionary text"));
        spans.push_back({*offset, *length});
        std::string headword(line.substr(0, tab1));
        for (char& c : headword) {
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        }
        index.Headwords.push_back(std::move(headword));
    });
    if (spans.empty())
        throw SourceError(path.string() + ": holds no index entries");
    // std::unique drops only neighbours, so equal spans have to be brought together first. Spans
    // with one offset but different lengths both stay.
    std::sort(spans.begin(), spans.end(), [](const EntrySpan& a, const EntrySpan& b) {
        return a.Offset != b.Offset ? a.Offset < b.Offset : a.Length < b.Length;
    });
    spans.erase(std::unique(spans.begin(), spans.end(),
                            [](const EntrySpan& a, const EntrySpan& b) {
                                return a.Offset == b.Offset && a.Length == b.Length;
                            }),
                spans.end());
    // Lower-casing can make two headwords equal; sorting puts them side by side for std::unique.
    std::sort(index.Headwords.begin(), index.Headwords.end());
    index.Headwords.erase(std::unique(index.Headwords.begin(), index.Headwords.end()), index.Headwords.end());
    return index;
}

} // namespace lexorin::mkdat
