// The command-line tool's look-ups (ScanLookUp and HeadwordIndex) against the window's: the
// loader's ReadDictionary into a full table, then LookUpLines, on the same bytes. Both must
// report the same failure, or the same warning and the same lines, for every query.
//
// Input: an eight-byte header, three bytes per query, then the file's bytes.
//   byte 0     bit 0: ignore case; bit 1: reads fail at the offset in bytes 4-5 (code 23);
//              bit 2: the close fails (code 21); bits 4-7: the chunk size of the reads
//   bytes 1-2  which of the eleven classes are checked (bits 0-10, little-endian)
//   byte 3     unused
//   (built as direct_lookup_capacity_fuzz, every file starts with 383,728 + (byte 7 & 7) empty
//   lines, so that its own lines reach the table's last slot and beyond; such an input costs the
//   loader a full table, hence a target of its own that runs far fewer inputs)
//   bytes 4-5  the offset of the read failure within the file's own bytes
//   byte 6     number of queries - 1 (two low bits)
//   byte 7     the filler lines of direct_lookup_capacity_fuzz
//   per query  mode, a, b:
//     mode % 5 == 0  the headword of a loaded line (a picks it)
//                 1  the same with the case of letters flipped where bits of b say
//                 2  file bytes from offset a, b % 16 long, decoded as UTF-8
//                 3  the same bytes taken as UTF-16 units (unpaired surrogates included)
//                 4  one of a few hostile queries (a picks it)
#include "Dictionary.h"
#include "DirectLookUp.h"
#include "Exceptions.h"
#include "FakeSource.h"
#include "LookUpCore.h"
#include "Utf8.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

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

lexorin::testing::FakeSource MakeSource(const std::string& file, std::uint8_t flags, std::size_t failAt)
{
    static constexpr std::array<std::size_t, 8> chunks{1, 2, 3, 7, 61, 4099, 65536, 1 << 20};
    lexorin::testing::FakeSource source(file, chunks[(flags >> 4) & 7]);
    if (flags & 2)
        source.FailReadAfter(failAt, ReadFailure);
    if (flags & 4)
        source.FailClose(CloseFailure);
    return source;
}

// The table the loader fills. A file of fewer lines than the table's slots leaves the slots
// past its lines empty, and an empty slot never answers (its class is empty, which no class
// name is), so such a file gets a table of its lines and two more: a scan of all 383,735 slots
// per query would take most of the fuzzer's time. A file with filler lines gets the full
// table, whose slots are emptied after each input: only those that input can have filled.
DictionaryTable& Table(bool full, std::size_t lines)
{
    static DictionaryTable fullTable;
    static DictionaryTable smallTable;
    DictionaryTable& table = full ? fullTable : smallTable;
    const auto slots = full ? DictionaryCapacity : std::int32_t(lines + 2);
    if (!full || table.Words.Length() != DictionaryCapacity) {
        table.Words.ResetEmpty(slots);
        table.WordClasses.ResetEmpty(slots);
        table.Definitions.ResetEmpty(slots);
    }
    return table;
}

void EmptySlots(DictionaryTable& table, std::size_t from, std::size_t to)
{
    to = std::min(to, std::size_t(DictionaryCapacity));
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

std::u16string MakeQuery(const std::uint8_t* spec, std::string_view own, const DictionaryTable& table,
                         std::size_t firstSlot)
{
    const std::uint8_t mode = spec[0] % 5;
    const std::uint8_t a = spec[1];
    const std::uint8_t b = spec[2];
    if (mode <= 1) {
        const std::size_t slot = std::min(firstSlot + a % (own.size() + 1), std::size_t(table.Words.Length()) - 1);
        const std::u16string word(table.Words[std::int32_t(slot)]);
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
    const std::size_t filler = std::size_t(DictionaryCapacity) - 7 + (data[7] & 7);
#else
    const std::size_t filler = 0;
#endif
    const std::size_t failAt = filler + std::size_t(data[4] | (data[5] << 8));
    const std::size_t queryCount = std::size_t(data[6] & 3) + 1;
    if (size < HeaderSize + 3 * queryCount)
        return 0;
    const std::uint8_t* specs = data + HeaderSize;
    const std::string_view own(reinterpret_cast<const char*>(specs + 3 * queryCount), size - HeaderSize - 3 * queryCount);
    std::string file(filler, '\n');
    file.append(own);

    lexorin::WordClassList classes = lexorin::StandardWordClasses(false);
    for (std::size_t i = 0; i < classes.size(); ++i)
        classes[i].Checked = ((classMask >> i) & 1) != 0;

    // The window's way.
    const std::size_t lines = std::size_t(std::count(file.begin(), file.end(), '\n')) + 1;
    DictionaryTable& table = Table(filler > 0, lines);
    auto reference = MakeSource(file, flags, failAt);
    const Outcome loaded = Capture([&] { lexorin::ReadDictionary(reference, table); });
    Require(reference.closes == 1);
    Require(loaded.kind != Outcome::Other);

    std::vector<std::u16string> queries;
    for (std::size_t k = 0; k < queryCount; ++k)
        queries.push_back(MakeQuery(specs + 3 * k, own, table, filler));
    std::vector<ResultLines> expected;
    if (loaded.kind != Outcome::IOError) {
        for (const std::u16string& query : queries)
            expected.push_back(lexorin::LookUpLines(query, caseSensitive, classes, table));
    }

    // The tool's two ways.
    std::vector<ResultLines> scanned;
    bool scanTooMany = false;
    auto scanSource = MakeSource(file, flags, failAt);
    const Outcome scan = Capture([&] {
        scanTooMany = lexorin::ScanLookUp(scanSource, queries, caseSensitive, classes, scanned);
    });
    Require(scanSource.closes == 1);

    std::vector<ResultLines> indexed;
    bool indexTooMany = false;
    auto indexSource = MakeSource(file, flags, failAt);
    const Outcome index = Capture([&] {
        const lexorin::HeadwordIndex headwords(indexSource, caseSensitive, file.size() / 2);
        indexTooMany = headwords.TooManyLines();
        for (const std::u16string& query : queries) {
            indexed.emplace_back();
            headwords.LookUp(query, classes, indexed.back());
        }
    });
    Require(indexSource.closes == 1);

    for (const auto& [outcome, tooMany, answers] :
         {std::tie(scan, scanTooMany, scanned), std::tie(index, indexTooMany, indexed)}) {
        if (loaded.kind == Outcome::IOError) {
            Require(outcome.kind == Outcome::IOError && outcome.code == loaded.code);
            continue;
        }
        Require(outcome.kind == Outcome::Success);
        Require(tooMany == (loaded.kind == Outcome::TooManyLines));
        Require(answers == expected);
    }

    if (filler > 0)
        EmptySlots(table, filler, filler + own.size() + 2);
    return 0;
}
