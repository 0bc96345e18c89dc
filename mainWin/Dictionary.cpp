#include "Dictionary.h"

#include "DataFileReader.h"
#include "IOError.h"
#include "Utf8.h"

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace lexorin {

DictionaryTable Dictionary;

void DictionaryTable::Release()
{
    Words.SetLength(0);
    WordClasses.SetLength(0);
    Definitions.SetLength(0);
}

namespace {

std::u16string TooManyLinesMessage()
{
    const std::string count = std::to_string(DictionaryCapacity);
    const std::u16string digits(count.begin(), count.end());
    return u"The dictionary file has more than " + digits + u" lines; only the first " + digits +
           u" were loaded";
}

bool AtFullSize(const DictionaryTable& table)
{
    return table.Words.Length() == DictionaryCapacity && table.WordClasses.Length() == DictionaryCapacity &&
           table.Definitions.Length() == DictionaryCapacity;
}

void CreateColumns(DictionaryTable& table)
{
    table.Words.ResetEmpty(DictionaryCapacity);
    table.WordClasses.ResetEmpty(DictionaryCapacity);
    table.Definitions.ResetEmpty(DictionaryCapacity);
}

// Every code unit of a field comes from at least one byte of the file, so the file's size
// bounds each column's text. Reserving it up front means the pools never move while loading;
// the pages that stay unwritten cost no memory.
// The reservation is only a hint: when the address space for it cannot be had, the pools
// grow as they fill instead.
void ReserveText(DictionaryTable& table, std::uintmax_t fileBytes)
{
    try {
        const auto units = std::size_t(fileBytes);
        table.Words.ReserveText(units);
        table.WordClasses.ReserveText(units);
        table.Definitions.ReserveText(units);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
}

// Cuts a line's text at TAB and stores it when it is an entry: exactly three fields. The fields
// are views into the text and go straight into the columns; cutting into a field array first
// would copy every line once more. Text stored one byte per unit comes only from the reader,
// whose padding lets it be copied in whole blocks.
//
// A slot holds a whole entry or none: when memory runs out part-way, the line that failed leaves
// its slot empty, as a failed read does. Writing an empty element needs no memory.
static_assert(DataFileReader::LinePadding >= StringArray::PaddingBytes);
void StoreLine(DictionaryTable& table, std::int32_t slot, TextView text)
{
    TextView fields[3];
    if (SplitAtChar(text, u'\t', fields) != 3)
        return;
    try {
        table.Words.SetFromPadded(slot, fields[0]);
        table.WordClasses.SetFromPadded(slot, fields[1]);
        table.Definitions.SetFromPadded(slot, fields[2]);
    } catch (...) {
        table.Words.Set(slot, {});
        table.WordClasses.Set(slot, {});
        throw;
    }
}

// Nearly every line of an English dictionary is ASCII, whose bytes are already its text one unit
// each, the way the columns keep such text: those are taken as they are. Only the other lines
// are decoded.
class LineDecoder {
public:
    TextView Decode(std::string_view line, bool ascii)
    {
        if (ascii)
            return TextView::OneByte(reinterpret_cast<const unsigned char*>(line.data()), line.size());
        if (units_.size() < line.size())
            units_.resize(line.size());
        return std::u16string_view(units_.data(), DecodeUtf8(line, units_.data()));
    }

private:
    std::vector<char16_t> units_;
};

void ReadLines(DataFileReader& reader, DictionaryTable& table)
{
    LineDecoder decoder;
    for (std::int32_t slot = 0; !reader.AtEndOfContent(); ++slot) {
        if (slot == DictionaryCapacity)
            throw ETooManyLines();
        const std::string_view line = reader.ReadLine();
        StoreLine(table, slot, decoder.Decode(line, reader.LineIsAscii()));
    }
}

} // namespace

ETooManyLines::ETooManyLines() : Exception(TooManyLinesMessage()) {}

void ReadDictionary(ByteSource& source, DictionaryTable& table)
{
    try {
        if (!AtFullSize(table))
            CreateColumns(table);
        DataFileReader reader(source);
        ReadLines(reader, table);
    } catch (...) {
        source.Close(); // the first failure is the one reported
        throw;
    }
    if (const std::int32_t code = source.Close(); code != 0)
        throw MakeIOError(code);
}

namespace {

// Opens and reads a data file into columns that are already at full size.
void FillFromFile(const std::filesystem::path& path, DictionaryTable& table)
{
    platform::ReadOnlyFile file;
    if (const std::int32_t code = file.Open(path); code != 0)
        throw MakeIOError(code);
    std::error_code unknownSize;
    const std::uintmax_t bytes = std::filesystem::file_size(path, unknownSize);
    if (!unknownSize)
        ReserveText(table, bytes);
    ReadDictionary(file, table);
}

// "en.dat" in the directory lookUp finds; EInOutError with lookUp's code when it finds none.
std::filesystem::path DataFilePath(const ExecutableDirectoryLookUp& lookUp)
{
    std::filesystem::path directory;
    if (const std::int32_t code = lookUp(directory); code != 0)
        throw MakeIOError(code);
    return directory / "en.dat";
}

} // namespace

void LoadDictionaryFile(const std::filesystem::path& path, DictionaryTable& table)
{
    CreateColumns(table);
    FillFromFile(path, table);
}

void LoadDictionaryBesideExecutable(DictionaryTable& table, const ExecutableDirectoryLookUp& lookUp)
{
    CreateColumns(table);
    FillFromFile(DataFilePath(lookUp), table);
}

std::filesystem::path DictionaryPath() { return DataFilePath(&platform::ExecutableDirectory); }

void LoadDictionary() { LoadDictionaryBesideExecutable(Dictionary); }

} // namespace lexorin
