#include "Dictionary.h"

#include "DataFileReader.h"
#include "IOErrorMessages.h"
#include "LookUpCore.h"
#include "Utf8.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// The columns share one store of rows, which keeps the data file's bytes as read: a line whose
// fields are its bytes one unit each is a row in the bytes, where its fields stand; other lines
// are decoded, and where every unit of their text fits a byte, the decoded text is written over
// the end of the line's own bytes (it is never longer), so that they too stand in the bytes.
// Only lines with text past U+00FF, or with fields too long for the row's form, are copied.
// The content is read whole before the lines are cut, so that the rows are made for as many
// lines as there are: a block no larger than they fill takes large pages (LargePages.h).
class RowsFill {
public:
    explicit RowsFill(DataFileReader& reader) : reader_(reader) {}

    // Reads the content whole and makes a row for each of its lines, to be filled by CutLines;
    // returns a failed read, the lines read before it kept.
    std::exception_ptr ReadContent()
    {
        const std::exception_ptr failed = reader_.ReadContent();
        rows_ = std::make_shared<tolvexa::FieldRows>(std::int32_t(reader_.Lines()));
        return failed;
    }

    // Fills the rows from the lines read; nothing when no rows were made.
    void CutLines()
    {
        if (rows_ == nullptr)
            return;
        while (rows_->Rows() < rows_->Capacity() && !reader_.AtEndOfContent())
            AddLine(reader_.ReadLine());
    }

    // The columns become the rows read, every later slot empty.
    void ShareWith(DictionaryTable& table)
    {
        if (rows_ == nullptr)
            return; // nothing read: the columns stay empty
        std::size_t size = 0;
        tolvexa::FillBlock block = reader_.TakeBlock(size);
        block.data()[size] = '\n'; // ends the content's last line, for the rows' third fields
        rows_->SetBlock(std::move(block), size + 1);
        table.Words.ShareRows(rows_, 0, DictionaryCapacity);
        table.WordClasses.ShareRows(rows_, 1, DictionaryCapacity);
        table.Definitions.ShareRows(rows_, 2, DictionaryCapacity);
    }

private:
    void AddLine(std::string_view line)
    {
        const bool asRead = line.size() == reader_.LineEnd() - reader_.LineStart(); // no CR left out
        if (reader_.LineIsAscii() && asRead)
            return AddFields(TextView::OneByte(reinterpret_cast<const unsigned char*>(line.data()), line.size()),
                             reader_.LineStart());
        if (units_.size() < line.size())
            units_.resize(line.size());
        const std::u16string_view text(units_.data(), DecodeUtf8(line, units_.data()));
        if (!Narrow(text))
            return AddFields(text, std::nullopt);
        const std::size_t start = reader_.OverwriteLineEnd(narrowed_.data(), text.size());
        AddFields(TextView::OneByte(narrowed_.data(), text.size()), start);
    }

    // Cuts a line's text at TAB: an entry goes into the bytes from `start` on when it stands
    // there and fits the row's form, else it is copied.
    void AddFields(TextView text, std::optional<std::size_t> start)
    {
        TextView fields[3];
        if (!SplitEntry(text, fields))
            return rows_->AddEmpty();
        const std::uint8_t keyByte = HeadwordKeyByte(fields[0]);
        if (start && rows_->AddInBlock(*start, fields[0].size(), fields[1].size(), keyByte))
            return;
        rows_->AddStored(fields[0], fields[1], fields[2], keyByte);
    }

    // Puts text one byte per unit into narrowed_: false when a unit does not fit.
    bool Narrow(std::u16string_view text)
    {
        if (narrowed_.size() < text.size())
            narrowed_.resize(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] > 0xFF)
                return false;
            narrowed_[i] = static_cast<unsigned char>(text[i]);
        }
        return true;
    }

    DataFileReader& reader_;
    std::shared_ptr<tolvexa::FieldRows> rows_;
    std::vector<char16_t> units_;
    std::vector<unsigned char> narrowed_;
};

} // namespace

ETooManyLines::ETooManyLines() : Exception(TooManyLinesMessage()) {}

struct TwoStepLoad::Lines {
    explicit Lines(ByteSource& source) : reader(source, DataFileReader::Runs::Kept), fill(reader) {}
    DataFileReader reader;
    RowsFill fill;
};

namespace {

// Reads the source whole, closing it on every way out, into lines that CutLines then cuts;
// returns what the load raises. Columns not at full size are created at full size first.
std::exception_ptr ReadWhole(ByteSource& source, DictionaryTable& table,
                             std::unique_ptr<TwoStepLoad::Lines>& lines) noexcept
{
    try {
        const bool tooManyLines = ReadAndClose(source, [&] {
            if (!AtFullSize(table))
                CreateColumns(table);
            lines = std::make_unique<TwoStepLoad::Lines>(source);
            if (const std::exception_ptr failed = lines->fill.ReadContent())
                std::rethrow_exception(failed);
            return lines->reader.TooManyLines();
        });
        if (tooManyLines)
            throw ETooManyLines();
        return nullptr;
    } catch (...) {
        return std::current_exception();
    }
}

// Cuts the lines read into rows, which the columns share on every way out.
void CutLines(std::unique_ptr<TwoStepLoad::Lines>& lines, DictionaryTable& table)
{
    if (lines == nullptr)
        return;
    const std::unique_ptr<TwoStepLoad::Lines> cut = std::move(lines);
    try {
        cut->fill.CutLines();
    } catch (...) {
        cut->fill.ShareWith(table);
        throw;
    }
    cut->fill.ShareWith(table);
}

} // namespace

void ReadDictionary(ByteSource& source, DictionaryTable& table)
{
    std::unique_ptr<TwoStepLoad::Lines> lines;
    const std::exception_ptr error = ReadWhole(source, table, lines);
    CutLines(lines, table);
    if (error)
        std::rethrow_exception(error);
}

namespace {

// Opens and reads a data file into columns that are already at full size.
void FillFromFile(const std::filesystem::path& path, DictionaryTable& table)
{
    platform::ReadOnlyFile file;
    if (const std::int32_t code = file.Open(path); code != 0)
        throw MakeIOError(code);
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

TwoStepLoad::TwoStepLoad() = default;

TwoStepLoad::~TwoStepLoad() = default;

std::exception_ptr TwoStepLoad::Read(DictionaryTable& table, const ExecutableLocation& executable) noexcept
{
    try {
        CreateColumns(table);
        if (const std::int32_t code = file_.Open(DataFilePath(executable)); code != 0)
            throw MakeIOError(code);
    } catch (...) {
        return std::current_exception();
    }
    return ReadWhole(file_, table, lines_);
}

void TwoStepLoad::Fill(DictionaryTable& table) { CutLines(lines_, table); }

void LoadDictionaryBesideExecutable(DictionaryTable& table, const ExecutableLocation& executable)
{
    TwoStepLoad load;
    const std::exception_ptr error = load.Read(table, executable);
    load.Fill(table);
    if (error)
        std::rethrow_exception(error);
}

std::filesystem::path DictionaryPath() { return DataFilePath(LocateExecutable()); }

void LoadDictionary() { LoadDictionaryBesideExecutable(Dictionary); }

} // namespace lexorin
