// The dictionary table and its loader. Free of window code: builds and runs without a GUI.
#pragma once

#include "Exceptions.h"
#include "PlatformFile.h"
#include "TolvexaCommon.h"

#include <cstdint>
#include <filesystem>

namespace lexorin {

using tolvexa::StringArray;

// Slot k of every column belongs to line k of the data file.
inline constexpr std::int32_t DictionaryCapacity = 383735;

// Three parallel columns of DictionaryCapacity slots once loaded; a slot whose line made no
// entry is empty in all three.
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

// Loads "en.dat" from the executable's directory into Dictionary.
void LoadDictionary();

// The path LoadDictionary reads: "en.dat" beside the executable.
std::filesystem::path DictionaryPath();

// Loads a data file at a given path into a table: the columns are created at full size first,
// then filled. Throws EInOutError for a failed open, read or close (after closing the file),
// and ETooManyLines; the table keeps the entries of every line read completely before.
void LoadDictionaryFile(const std::filesystem::path& path, DictionaryTable& table);

// The reading half of the loader, from an open source, which it closes on every way out.
// The table's columns must already be at full size.
void ReadDictionary(ByteSource& source, DictionaryTable& table);

} // namespace lexorin
