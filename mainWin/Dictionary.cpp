#include "Dictionary.h"

#include "DataFileReader.h"
#include "IOErrorMessages.h"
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

// Cuts a line's text at TAB and stores it when it is an entry. The fields are views into the
// text and go straight into the columns; cutting into a field array first would copy every line
// once more. The reader's padding lets them be copied in whole blocks.
//
// A slot holds a whole entry or none: when memory runs out part-way, the line that failed leaves
// its slot empty, as a failed read does. Writing an empty element needs no memory.
void StoreLine(DictionaryTable& table, std::int32_t slot, tolvexa::PaddedText text)
{
    tolvexa::PaddedText fields[3];
    if (!SplitEntry(text, fields))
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

// Fills a slot for every line the reader hands on; returns whether the file has more lines.
bool ReadLines(DataFileReader& reader, DictionaryTable& table)
{
    for (std::int32_t slot = 0; !reader.AtEndOfContent(); ++slot)
        StoreLine(table, slot, reader.ReadLineText());
    return reader.TooManyLines();
}

} // namespace

ETooManyLines::ETooManyLines() : Exception(TooManyLinesMessage()) {}

void ReadDictionary(ByteSource& source, DictionaryTable& table)
{
    const bool tooManyLines = ReadAndClose(source, [&] {
        if (!AtFullSize(table))
            CreateColumns(table);
        DataFileReader reader(source);
        return ReadLines(reader, table);
    });
    if (tooManyLines)
        throw ETooManyLines();
}

namespace {

// Opens and reads a data file into columns that are already at full size.
void FillFromFile(const std::filesystem::path& path, DictionaryTable& table)
{
    platform::ReadOnlyFile file;
    if (const std::int32_t code = file.Open(path); code != 0)
        throw MakeIOError(code);
    if (const std::optional<std::uintmax_t> bytes = file.ExpectedSize())
        ReserveText(table, *bytes);
    ReadDictionary(file, table);
}

// "en.dat" beside the executable; EInOutError with the code of the failure to find it.
std::filesystem::path DataFilePath(const ExecutableLocation& executable)
{
    if (executable.ErrorCode != 0)
        throw MakeIOError(executable.ErrorCode);
    return executable.Directory / "en.dat";
}

} // namespace

void LoadDictionaryFile(const std::filesystem::path& path, DictionaryTable& table)
{
    CreateColumns(table);
    FillFromFile(path, table);
}

ExecutableLocation LocateExecutable()
{
    ExecutableLocation executable;
    executable.ErrorCode = platform::ExecutableDirectory(executable.Directory);
    return executable;
}

void LoadDictionaryBesideExecutable(DictionaryTable& table, const ExecutableLocation& executable)
{
    CreateColumns(table);
    FillFromFile(DataFilePath(executable), table);
}

std::filesystem::path DictionaryPath() { return DataFilePath(LocateExecutable()); }

void LoadDictionary() { LoadDictionaryBesideExecutable(Dictionary); }

} // namespace lexorin
