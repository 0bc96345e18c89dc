// The command-line tool's index against the window's look-ups: the loader's ReadDictionary into
// a full table, then LookUpLines, on the same bytes. The index is built three times: through the
// reader's recycled buffer as the tool builds it from the file, from the whole content as it
// builds it from memory, and from the bytes as a file cut into parts read at once as it builds
// a large file's. The images must be the same bytes, report the same failure as the loader, or
// the same warning and the same lines for every query. A damaged copy of the image, as a cache
// file may come back, must be refused, or answer a part of those lines in their order: never a
// line that is not one of them.
//
// Input: an eight-byte header, three bytes per query, then the file's bytes.
//   byte 0     bit 0: ignore case; bit 1: reads fail at the offset in bytes 4-5 (code 23);
//              bit 2: the close fails (code 21); bit 3: the image is damaged at the offset in
//              bytes 4-5 (its bytes XOR byte 1, made odd); bits 4-7: the chunk size of the reads
//   bytes 1-2  which of the eleven classes are checked (bits 0-10, little-endian)
//   byte 3     direct_lookup_capacity_fuzz only: where bit 0 is set, the filler's first line is
//              140,553 - (byte 3 >> 1) bytes of 'x', which puts the end of 383,735 filler lines
//              at the last byte of the reader's second full read of 256 KiB, or just before
//   (built as direct_lookup_capacity_fuzz, every file starts with 383,728 + (byte 7 & 7) lines
//   of filler that make no entry, so that its own lines reach the table's last slot and beyond,
//   and the readers' second full read; such an input costs the readers a few hundred kilobytes,
//   hence a target of its own that runs fewer inputs)
//   bytes 4-5  the offset of the read failure within the file's own bytes
//   byte 6     number of queries - 1 (two low bits); the size of the parts (the other six,
//              PartBytes)
//   byte 7     the filler lines of direct_lookup_capacity_fuzz
//   per query  mode, a, b:
//     mode % 5 == 0  the headword of a loaded line (a picks it)
//                 1  the same with the case of letters flipped where bits of b say
//                 2  file bytes from offset a, b % 16 long, decoded as UTF-8
//                 3  the same bytes taken as UTF-16 units (unpaired surrogates included)
//                 4  one of a few hostile queries (a picks it)
#include "Dictionary.h"
#include "Exceptions.h"
#include "FakeSource.h"
#include "HeadwordIndex.h"
#include "IndexInParts.h"
#include "LookUpCore.h"
#include "Utf8.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <optional>
#include <vector>

#include <unistd.h>

namespace {

using lexorin::DictionaryCapacity;
using lexorin::DictionaryTable;
using lexorin::ResultLines;

constexpr std::int32_t ReadFailure = 23;
constexpr std::int32_t CloseFailure = 21;
constexpr std::size_t HeaderSize = 8;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

struct Outcome {
    enum Kind { Success, TooManyLines, IOError, Other } kind = Success;
    std::int32_t code = 0;
};

template <typename Body>
Outcome Capture(Body&& body)
{
    try {
        body();
    } catch (const lexorin::ETooManyLines&) {
        return {Outcome::TooManyLines, 0};
    } catch (const lexorin::EInOutError& error) {
        return {Outcome::IOError, error.ErrorCode};
    } catch (...) {
        return {Outcome::Other, 0};
    }
    return {};
}

// The filler comes in reads as large as asked, the input's own bytes in the chunks byte 0 picks:
// reads of a few bytes over the filler would cost seconds per input and try nothing new.
// byte 6's upper six bits: 0 for a part per thread, else parts of 2^(n % 24) bytes.
std::uint64_t PartBytes(std::uint8_t byte)
{
    const unsigned n = byte >> 2;
    return n == 0 ? 0 : std::uint64_t(1) << (n % 24);
}

// The index of the bytes as a file, built in parts; nullopt when the parts cannot stand for it.
std::optional<lexorin::IndexImage> PartsImage(const std::string& bytes, const lexorin::FileKey& key,
                                              std::uint64_t partBytes)
{
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("direct_lookup_fuzz-" + std::to_string(::getpid()) + ".dat");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        Require(bool(out));
    }
    lexorin::platform::ReadOnlyFile file;
    Require(file.Open(path) == 0);
    std::uint64_t size = 0;
    bool tooMany = false;
    std::optional<lexorin::IndexImage> image = lexorin::BuildIndexInParts(file.NativeHandle(), key, partBytes, size, tooMany);
    file.Close();
    return image;
}

lexorin::testing::FakeSource MakeSource(const std::string& file, std::size_t fillerBytes, std::uint8_t flags,
                                        std::size_t failAt)
{
    static constexpr std::array<std::size_t, 8> chunks{1, 2, 3, 7, 61, 4099, 65536, 1 << 20};
    lexorin::testing::FakeSource source(file, chunks[(flags >> 4) & 7], fillerBytes);
    if (flags & 2)
        source.FailReadAfter(failAt, ReadFailure);
    if (flags & 4)
        source.FailClose(CloseFailure);
    return source;
}

// The table the loader fills: at full size, built once, so that the loader fills it as it
// stands. After each input the slots its lines filled are emptied again.
DictionaryTable& FullTable()
{
    static DictionaryTable table;
    if (table.Words.Length() != DictionaryCapacity) {
        table.Words.ResetEmpty(DictionaryCapacity);
        table.WordClasses.ResetEmpty(DictionaryCapacity);
        table.Definitions.ResetEmpty(DictionaryCapacity);
    }
    return table;
}

void EmptySlots(DictionaryTable& table, std::size_t from, std::size_t to)
{
    for (std::size_t slot = from; slot < to; ++slot) {
        table.Words.Set(std::int32_t(slot), {});
        table.WordClasses.Set(std::int32_t(slot), {});
        table.Definitions.Set(std::int32_t(slot), {});
    }
    // The pools grow with every input; start afresh once they are large.
    if (table.Words.TextUnits() + table.WordClasses.TextUnits() + table.Definitions.TextUnits() > (1u << 22)) {
        table.Words.ResetEmpty(DictionaryCapacity);
        table.WordClasses.ResetEmpty(DictionaryCapacity);
        table.Definitions.ResetEmpty(DictionaryCapacity);
    }
}

// The slots [from, to) of a table, in a table of their own. An empty slot never answers (its
// class is empty, which no class name is), and the filler's lines make no entry, so LookUpLines
// over the slots the input's own lines can fill gives the lines it gives over the whole table,
// at the input's cost rather than a scan of every slot per query.
const DictionaryTable& SlotsOf(const DictionaryTable& table, std::size_t from, std::size_t to)
{
    static DictionaryTable slots;
    const auto count = std::int32_t(to - from);
    slots.Words.ResetEmpty(count);
    slots.WordClasses.ResetEmpty(count);
    slots.Definitions.ResetEmpty(count);
    for (std::int32_t k = 0; k < count; ++k) {
        const auto slot = std::int32_t(from) + k;
        slots.Words.Set(k, table.Words[slot]);
        slots.WordClasses.Set(k, table.WordClasses[slot]);
        slots.Definitions.Set(k, table.Definitions[slot]);
    }
    return slots;
}

// The filler of direct_lookup_capacity_fuzz: `lines` lines that make no entry, the first of
// them `firstLine` bytes long.
std::string Filler(std::size_t lines, std::size_t firstLine)
{
    std::string filler(firstLine, 'x');
    filler.append(lines, '\n');
    return filler;
}

std::u16string FlipCase(std::u16string text, std::uint8_t bits)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const bool letter = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
        if (letter && ((bits >> (i % 8)) & 1))
            text[i] = char16_t(unit ^ 0x20);
    }
    return text;
}

// A query made by the three bytes of its recipe, from the input's own bytes or the headwords of
// the slots its lines filled.
std::u16string MakeQuery(const std::uint8_t* recipe, std::string_view own, const DictionaryTable& slots)
{
    const std::uint8_t mode = recipe[0] % 5;
    const std::uint8_t a = recipe[1];
    const std::uint8_t b = recipe[2];
    if (mode <= 1) {
        if (slots.Words.Length() == 0)
            return {};
        const std::size_t slot = std::min(std::size_t(a) % (own.size() + 1), std::size_t(slots.Words.Length()) - 1);
        const std::u16string word(slots.Words[std::int32_t(slot)]);
        return mode == 0 ? word : FlipCase(word, b);
    }
    if (mode <= 3) {
        const std::size_t from = own.empty() ? 0 : a % own.size();
        const std::string_view bytes = own.substr(from, b % 16);
        if (mode == 2)
            return lexorin::DecodeUtf8(bytes);
        std::u16string units;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            units.push_back(char16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8));
        return units;
    }
    static const std::array<std::u16string, 8> hostile{
        u"", u"\uFFFD", u"\t", u"a\tb", std::u16string(1, char16_t(0xD800)), u"\n", u"\uFEFF", std::u16string(1, u'\0')};
    return hostile[a % hostile.size()];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < HeaderSize)
        return 0;
    const std::uint8_t flags = data[0];
    const bool caseSensitive = (flags & 1) == 0;
    const unsigned classMask = data[1] | (data[2] << 8);
#ifdef LEXORIN_FUZZ_NEAR_CAPACITY
    const std::size_t fillerLines = std::size_t(DictionaryCapacity) - 7 + (data[7] & 7);
    const std::size_t firstLine = (data[3] & 1) != 0 ? 140553 - std::size_t(data[3] >> 1) : 0;
#else
    const std::size_t fillerLines = 0;
    const std::size_t firstLine = 0;
#endif
    std::string file = Filler(fillerLines, firstLine);
    const std::size_t fillerBytes = file.size();
    const std::size_t failAt = fillerBytes + std::size_t(data[4] | (data[5] << 8));
    const std::size_t queryCount = std::size_t(data[6] & 3) + 1;
    if (size < HeaderSize + 3 * queryCount)
        return 0;
    const std::uint8_t* recipes = data + HeaderSize;
    const std::string_view own(reinterpret_cast<const char*>(recipes + 3 * queryCount),
                               size - HeaderSize - 3 * queryCount);
    file.append(own);

    lexorin::WordClassList classes = lexorin::StandardWordClasses(false);
    for (std::size_t i = 0; i < classes.size(); ++i)
        classes[i].Checked = ((classMask >> i) & 1) != 0;

    // The window's way.
    DictionaryTable& table = FullTable();
    auto reference = MakeSource(file, fillerBytes, flags, failAt);
    const Outcome loaded = Capture([&] { lexorin::ReadDictionary(reference, table); });
    Require(reference.closes == 1);
    Require(loaded.kind != Outcome::Other);
    // The input's own lines: one per LF, and one more without LF.
    const auto ownLines = std::size_t(std::count(own.begin(), own.end(), '\n')) + 1;
    const std::size_t ownSlotsEnd = std::min(fillerLines + ownLines, std::size_t(DictionaryCapacity));
    const DictionaryTable& slots = SlotsOf(table, fillerLines, ownSlotsEnd);

    std::vector<std::u16string> queries;
    for (std::size_t k = 0; k < queryCount; ++k)
        queries.push_back(MakeQuery(recipes + 3 * k, own, slots));
    std::vector<ResultLines> expected;
    if (loaded.kind != Outcome::IOError) {
        for (const std::u16string& query : queries)
            expected.push_back(lexorin::LookUpLines(query, caseSensitive, classes, slots));
    }

    // The tool's way: the index built through the reader's recycled buffer, the file closed after.
    const lexorin::FileKey key{file.size(), 7, 0, 11, 13, 17};
    lexorin::IndexImage streamed;
    std::uint64_t contentSize = 0;
    bool tooMany = false;
    auto indexSource = MakeSource(file, fillerBytes, flags, failAt);
    const Outcome index = Capture([&] {
        lexorin::ReadAndClose(indexSource, [&] {
            streamed = lexorin::BuildIndex(indexSource, key, contentSize, tooMany);
            return tooMany;
        });
    });
    Require(indexSource.closes == 1);
    if (loaded.kind == Outcome::IOError) {
        Require(index.kind == Outcome::IOError && index.code == loaded.code);
        EmptySlots(table, fillerLines, ownSlotsEnd);
        return 0;
    }
    Require(index.kind == Outcome::Success);
    Require(tooMany == (loaded.kind == Outcome::TooManyLines));

    // The whole content as the tool reads it into memory, and its index: the same bytes.
    auto contentSource = MakeSource(file, fillerBytes, std::uint8_t(flags & 0xFD), failAt);
    const lexorin::FileContent content = lexorin::ReadContent(contentSource);
    Require(content.size == contentSize && content.tooManyLines == tooMany);
    const lexorin::IndexImage whole = lexorin::BuildIndex(content.View(), content.tooManyLines, key);
    Require(whole == streamed);

    // The file cut into parts read at once, as the tool indexes a large file: the same bytes
    // again, unless lines run past the table's last slot, where the parts may leave it to a
    // reading in one go.
    {
        const std::optional<lexorin::IndexImage> parts = PartsImage(file, key, PartBytes(data[6]));
        Require(parts ? *parts == whole : tooMany);
    }

    const auto answer = [&](const void* image, std::size_t bytes, const std::u16string& query, ResultLines& lines) {
        const std::optional<lexorin::IndexView> view = lexorin::IndexView::Open(image, bytes, key);
        std::vector<lexorin::LineSpan> spans;
        if (!view || !view->Candidates(query, spans))
            return false;
        static lexorin::LineJudge judge;
        for (const lexorin::LineSpan& span : spans) {
            if (lexorin::IsWholeLine(content.View(), 0, span, content.size))
                judge.Judge(content.View().substr(span.start, span.length), query, caseSensitive, classes, lines);
        }
        return true;
    };
    const std::size_t imageBytes = streamed.size() * sizeof(streamed[0]);
    std::vector<std::uint64_t> damaged(streamed.begin(), streamed.end());
    if (flags & 8)
        reinterpret_cast<unsigned char*>(damaged.data())[failAt % imageBytes] ^= std::uint8_t(data[1] | 1);
    for (std::size_t k = 0; k < queries.size(); ++k) {
        ResultLines lines;
        Require(answer(streamed.data(), imageBytes, queries[k], lines));
        Require(lines == expected[k]);
        // The damaged copy: refused, or a subsequence of the lines.
        ResultLines some;
        if (answer(damaged.data(), imageBytes, queries[k], some)) {
            auto next = expected[k].begin();
            for (const std::u16string& line : some) {
                next = std::find(next, expected[k].end(), line);
                Require(next != expected[k].end());
                ++next;
            }
        }
    }

    EmptySlots(table, fillerLines, ownSlotsEnd);
    return 0;
}
