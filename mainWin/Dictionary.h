// The dictionary table and its loader. Free of window code: builds and runs without a GUI.
#pragma once

#include "DataFileReader.h"
#include "Exceptions.h"
#include "PlatformFile.h"
#include "TolvexaCommon.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <type_traits>

namespace lexorin {

using tolvexa::StringArray;
using tolvexa::TextView;

// Three parallel columns of DictionaryCapacity slots once loaded; a slot whose line made no
// entry is empty in all three. A load leaves the columns sharing one store of the lines read
// (tolvexa::FieldRows), which keeps the file's bytes as the columns' text.
struct DictionaryTable {
    StringArray Words;       // headwords
    StringArray WordClasses; // parts of speech, free text
    StringArray Definitions;

    void Release(); // all three columns back to length 0
};

// The unit's table: written once by LoadDictionary, read by every look-up, released at exit.
extern DictionaryTable Dictionary;

// Raised when the data file has more lines than the table has slots. The table then holds the
// first DictionaryCapacity lines in full; the lines after them are not read.
class ETooManyLines : public Exception {
public:
    ETooManyLines();
};

// An entry's three fields, cut from a line's text at TAB: false when the line makes no entry,
// which is when it has other than two TABs. CRs and UTF-8 neither make nor hide a TAB, so a
// line's bytes taken one unit each give the same answer as its text.
// Padded text gives padded fields.
template <typename Text>
bool SplitEntry(std::type_identity_t<Text> line, Text (&fields)[3])
{
    return SplitAtChar<Text>(line, u'\t', fields) == 3;
}

// Where the running executable lies: its directory, ending in its path delimiter, or the I/O
// error code of the failure to find it.
struct ExecutableLocation {
    std::int32_t ErrorCode = 0;
    std::filesystem::path Directory;
};

// The running executable's location, as the platform tells it.
ExecutableLocation LocateExecutable();

// Loads "en.dat" from the executable's directory into Dictionary. The load begun at program
// entry is taken by the overload in DictionaryLoad.h.
void LoadDictionary();

// What LoadDictionary does, into a given table: the columns are created at full size first,
// then "en.dat" beside the executable is loaded. An executable whose directory was not found
// raises EInOutError with the code of that failure, the columns already at full size.
void LoadDictionaryBesideExecutable(DictionaryTable& table, const ExecutableLocation& executable = LocateExecutable());

// LoadDictionaryBesideExecutable in two steps, for a caller that wants the load's outcome before
// its table: Read creates the columns at full size and reads the data file whole, as far as the
// table takes it, and returns what the load raises (null when nothing); Fill then cuts the lines
// read into the same table, which holds the same entries as after the load in one go. Fill
// raises only what a load in one go would have raised before Read's error, a lack of memory.
class TwoStepLoad {
public:
    TwoStepLoad();
    ~TwoStepLoad();
    TwoStepLoad(const TwoStepLoad&) = delete;
    TwoStepLoad& operator=(const TwoStepLoad&) = delete;

    std::exception_ptr Read(DictionaryTable& table, const ExecutableLocation& executable) noexcept;
    void Fill(DictionaryTable& table);

    // The lines read and not yet cut: the file's reader and the rows made for its lines.
    struct Lines;

private:
    platform::ReadOnlyFile file_;
    std::unique_ptr<Lines> lines_;
};

// The path LoadDictionary reads: "en.dat" beside the executable. Raises EInOutError when the
// executable's directory cannot be found.
std::filesystem::path DictionaryPath();

// Loads a data file at a given path into a table: the columns are created at full size first,
// then filled. Throws EInOutError for a failed open, read or close (after closing the file),
// and ETooManyLines; the table keeps the entries of every line read completely before.
void LoadDictionaryFile(const std::filesystem::path& path, DictionaryTable& table);

// The reading half of the loader, from an open source, which it closes on every way out.
// Columns that are not at full size are first created at full size; the columns then hold the
// lines read, every later slot empty, whatever they held before.
void ReadDictionary(ByteSource& source, DictionaryTable& table);

} // namespace lexorin
