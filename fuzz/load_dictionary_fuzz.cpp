// ReadDictionary on arbitrary bytes, fed in randomly sized chunks, compared with a deliberately
// simple reference that applies the line rules and decodes UTF-8 one byte at a time.
//
// Input: a four-byte header, then the file's bytes.
//   byte 0   chunk sizes: bits 0-2 pick the largest chunk (1 byte up to a whole buffer),
//            bits 3-7 seed the generator that draws each chunk's size from 1 up to it
//   byte 1   bit 0: reads fail once the file offset in bytes 2-3 is reached (code 23)
//            bit 1: the close fails (code 21)
//   bytes 2-3  that offset, little-endian
//
// Checked on every input: the columns keep DictionaryCapacity slots and one length; each slot
// holds what the reference makes of its line (an entry's fields joined with TABs equal the
// decoded line, every other slot is empty); no field holds TAB, CR or LF; every field is
// well-formed UTF-16; the right exception, or none, leaves ReadDictionary; the source is
// closed exactly once.
#include "DataFileReader.h"
#include "Dictionary.h"
#include "Exceptions.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using lexorin::DictionaryCapacity;
using lexorin::DictionaryTable;

constexpr std::int32_t ReadFailure = 23;
constexpr std::int32_t CloseFailure = 21;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// ---- the reference -------------------------------------------------------------------------

// How many bytes a lead byte announces, from its bit pattern alone; 0 when it cannot lead.
int AnnouncedLength(std::uint8_t b)
{
    if ((b & 0xE0) == 0xC0)
        return 2;
    if ((b & 0xF0) == 0xE0)
        return 3;
    if ((b & 0xF8) == 0xF0)
        return 4;
    return 0;
}

bool IsContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// Whether the first `taken` bytes of an n-byte sequence (lead plus continuations) can still be
// completed into a well-formed character: the values reachable by any completion must meet the
// scalar values that n bytes may encode (no overlongs, no surrogates, nothing above U+10FFFF).
bool CanComplete(const std::uint8_t* s, int taken, int n)
{
    std::uint32_t low = s[0] & (0x7Fu >> n);
    for (int i = 1; i < taken; ++i)
        low = (low << 6) | (s[i] & 0x3Fu);
    std::uint32_t high = low;
    for (int i = taken; i < n; ++i) {
        low <<= 6;
        high = (high << 6) | 0x3Fu;
    }
    auto meets = [&](std::uint32_t from, std::uint32_t to) { return low <= to && high >= from; };
    switch (n) {
    case 2: return meets(0x80, 0x7FF);
    case 3: return meets(0x800, 0xD7FF) || meets(0xE000, 0xFFFF);
    default: return meets(0x10000, 0x10FFFF);
    }
}

std::uint32_t ValueOf(const std::uint8_t* s, int n)
{
    std::uint32_t value = s[0] & (0x7Fu >> n);
    for (int i = 1; i < n; ++i)
        value = (value << 6) | (s[i] & 0x3Fu);
    return value;
}

void AppendUtf16(std::u16string& out, std::uint32_t value)
{
    if (value < 0x10000) {
        out.push_back(char16_t(value));
    } else {
        out.push_back(char16_t(0xD800 + ((value - 0x10000) >> 10)));
        out.push_back(char16_t(0xDC00 + ((value - 0x10000) & 0x3FF)));
    }
}

// One U+FFFD for each maximal subpart of an ill-formed sequence: the longest run of bytes that
// is still the start of some well-formed character, or the single offending byte.
std::u16string ReferenceDecode(std::string_view bytes)
{
    const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t size = bytes.size();
    std::u16string out;
    std::size_t i = 0;
    while (i < size) {
        if (s[i] < 0x80) {
            out.push_back(s[i]);
            ++i;
            continue;
        }
        const int n = AnnouncedLength(s[i]);
        int taken = 1;
        while (n > 0 && taken < n && i + std::size_t(taken) < size && IsContinuation(s[i + std::size_t(taken)]) &&
               CanComplete(s + i, taken + 1, n))
            ++taken;
        if (n > 0 && taken == n) {
            AppendUtf16(out, ValueOf(s + i, n));
        } else {
            out.push_back(u'\uFFFD');
        }
        i += std::size_t(taken);
    }
    return out;
}

struct ReferenceLine {
    std::string bytes; // CR removed, LF not included
    bool complete;     // its end was read before any read failed
};

// The byte rules, one byte at a time: the content ends before the first 0x1A, lines end at LF,
// CR vanishes, a piece after the last LF is a line when any byte (CR included) stands there.
// `delivered` is how many bytes the reads hand over before one fails; a line counts as read only
// when its LF, or the end of the content, lies within them.
std::vector<ReferenceLine> ReferenceLines(std::string_view file, std::size_t delivered)
{
    const std::size_t end = std::min(file.find('\x1A'), file.size());
    std::vector<ReferenceLine> lines;
    std::string line;
    bool pending = false;
    for (std::size_t i = 0; i < end; ++i) {
        const char b = file[i];
        if (b == '\n') {
            lines.push_back({line, i < delivered});
            line.clear();
            pending = false;
        } else {
            pending = true;
            if (b != '\r')
                line.push_back(b);
        }
    }
    if (pending)
        lines.push_back({line, end < delivered});
    return lines;
}

// ---- the source ----------------------------------------------------------------------------

class ChunkedSource final : public lexorin::ByteSource {
public:
    ChunkedSource(std::string_view bytes, std::uint8_t chunking, bool readFails, std::size_t failAt,
                  bool closeFails)
        : bytes_(bytes), readFails_(readFails), failAt_(failAt), closeFails_(closeFails),
          state_(0x9E3779B9u ^ (chunking >> 3))
    {
        static constexpr std::array<std::size_t, 8> largest{1, 2, 3, 7, 16, 61, 4099,
                                                            lexorin::DataFileReader::BufferSize};
        largest_ = largest[chunking & 7];
    }

    std::int32_t Read(void* buffer, std::size_t size, std::size_t& got) override
    {
        got = 0;
        Require(closes == 0 && size > 0);
        if (readFails_ && position_ >= failAt_)
            return ReadFailure;
        const std::size_t limit = readFails_ ? std::min(failAt_, bytes_.size()) : bytes_.size();
        got = std::min({size, limit - position_, NextChunk()});
        std::memcpy(buffer, bytes_.data() + position_, got);
        position_ += got;
        return 0;
    }

    std::int32_t Close() override
    {
        ++closes;
        return closeFails_ ? CloseFailure : 0;
    }

    int closes = 0;

private:
    std::size_t NextChunk()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return 1 + state_ % largest_;
    }

    std::string_view bytes_;
    bool readFails_;
    std::size_t failAt_;
    bool closeFails_;
    std::uint32_t state_;
    std::size_t largest_ = 1;
    std::size_t position_ = 0;
};

// ---- the checks ----------------------------------------------------------------------------

bool WellFormedUtf16(std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

// A field holds no line or field break, is well-formed UTF-16, and is stored one byte per unit
// exactly when every unit fits.
std::u16string CheckField(lexorin::TextView stored)
{
    const std::u16string field(stored);
    Require(field.find_first_of(u"\t\r\n") == std::u16string::npos);
    Require(WellFormedUtf16(field));
    const bool oneByte = std::all_of(field.begin(), field.end(), [](char16_t unit) { return unit < 0x100; });
    Require(stored.IsOneByte() == oneByte);
    return field;
}

void CheckSlot(const DictionaryTable& table, std::int32_t slot, const std::u16string* line)
{
    const lexorin::TextView word = table.Words[slot];
    const lexorin::TextView wordClass = table.WordClasses[slot];
    const lexorin::TextView definition = table.Definitions[slot];
    if (line == nullptr || std::count(line->begin(), line->end(), u'\t') != 2) {
        Require(word.empty() && wordClass.empty() && definition.empty());
        return;
    }
    const std::u16string joined = CheckField(word) + u"\t" + CheckField(wordClass) + u"\t" + CheckField(definition);
    Require(joined == *line);
}

// Slots past the lines that were read must be empty. No input has more lines than bytes, so a
// miscounted slot lands within `reach` slots; a wild write further out is ASan's to find.
void CheckEmptyFrom(const DictionaryTable& table, std::int32_t first, std::size_t reach)
{
    const auto end = std::int32_t(std::min(std::size_t(first) + reach, std::size_t(DictionaryCapacity)));
    for (const tolvexa::StringArray* column : {&table.Words, &table.WordClasses, &table.Definitions}) {
        for (std::int32_t slot = first; slot < end; ++slot)
            Require(column->ElementLength(slot) == 0);
        Require(column->ElementLength(DictionaryCapacity - 1) == 0 || first == DictionaryCapacity);
    }
}

// The table starts each input as LoadDictionaryFile prepares it: full size, every slot empty.
// Emptying all slots costs more than the load of a small input, so only the slots the last
// input wrote are emptied, and the pools are dropped once they have grown large. The pools are
// reserved as the loader reserves them, for more text than any input brings, so they stay put.
void PrepareTable(DictionaryTable& table, std::int32_t& dirtySlots, std::size_t fileBytes)
{
    constexpr std::size_t PoolLimit = std::size_t(1) << 22;
    auto columns = {&table.Words, &table.WordClasses, &table.Definitions};
    if (table.Words.Length() != DictionaryCapacity || table.Words.TextUnits() + fileBytes > PoolLimit ||
        table.WordClasses.TextUnits() + fileBytes > PoolLimit ||
        table.Definitions.TextUnits() + fileBytes > PoolLimit) {
        for (tolvexa::StringArray* column : columns) {
            column->ResetEmpty(DictionaryCapacity);
            column->ReserveText(std::max(PoolLimit, fileBytes));
        }
    } else {
        for (tolvexa::StringArray* column : columns) {
            for (std::int32_t slot = 0; slot < dirtySlots; ++slot)
                column->Set(slot, {});
        }
    }
    dirtySlots = 0;
}

enum class Outcome { Success, IOError, OtherException };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::uint8_t chunking = data[0];
    const bool readFails = (data[1] & 1) != 0;
    const bool closeFails = (data[1] & 2) != 0;
    const std::size_t failAt = std::size_t(data[2] | (data[3] << 8));
    const std::string_view file(reinterpret_cast<const char*>(data + 4), size - 4);

    // What the reference expects: which lines are read, and which failure is reported.
    const std::size_t contentEnd = std::min(file.find('\x1A'), file.size());
    const bool readFailureSeen = readFails && failAt <= contentEnd;
    const std::vector<ReferenceLine> lines =
        ReferenceLines(file, readFailureSeen ? failAt : file.size() + 1);
    if (lines.size() > std::size_t(DictionaryCapacity))
        return 0; // beyond any input length the fuzzer is run with; the unit tests cover it

    static DictionaryTable table;
    static std::int32_t dirtySlots = 0;
    PrepareTable(table, dirtySlots, file.size());

    ChunkedSource source(file, chunking, readFails, failAt, closeFails);
    Outcome outcome = Outcome::Success;
    std::int32_t code = 0;
    try {
        lexorin::ReadDictionary(source, table);
    } catch (const lexorin::EInOutError& error) {
        outcome = Outcome::IOError;
        code = error.ErrorCode;
    } catch (...) {
        outcome = Outcome::OtherException;
    }

    Require(source.closes == 1);
    if (readFailureSeen) {
        Require(outcome == Outcome::IOError && code == ReadFailure);
    } else if (closeFails) {
        Require(outcome == Outcome::IOError && code == CloseFailure);
    } else {
        Require(outcome == Outcome::Success);
    }

    Require(table.Words.Length() == DictionaryCapacity);
    Require(table.WordClasses.Length() == DictionaryCapacity);
    Require(table.Definitions.Length() == DictionaryCapacity);
    std::int32_t slot = 0;
    for (const ReferenceLine& line : lines) {
        if (!line.complete)
            break;
        const std::u16string decoded = ReferenceDecode(line.bytes);
        Require(WellFormedUtf16(decoded));
        CheckSlot(table, slot++, &decoded);
    }
    CheckEmptyFrom(table, slot, file.size() + 2);
    dirtySlots = slot;
    return 0;
}
