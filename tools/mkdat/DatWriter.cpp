/*
 * Arranges the lines of all sources into one table and writes it to disk. ArrangeLines sorts
 * indexes rather than lines, then runs three steps over that order: references take the text of
 * what they point to, duplicates fall out, and the capacity is shared among the sources. Each step
 * works on what the one before it left, so their sequence matters. FormatDataFile turns the
 * outcome into bytes, and ReplaceFile puts bytes under the final name; neither keeps state between
 * calls.
 */
#include "DatWriter.h"

#include "DefinitionText.h"
#include "Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <set>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace lexorin::mkdat {

namespace {

// Folds to capitals and leaves bytes outside a..z alone, so UTF-8 sequences stay whole and the
// length does not change.
std::string FoldedAToZ(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return folded;
}

bool IsAscii(std::string_view text)
{
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass
    // as ASCII.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

OutputError WriteFailure(const std::filesystem::path& path, int error)
{
    return OutputError("cannot write " + path.string() + ": " + std::strerror(error));
}

std::string RandomSuffix()
{
    std::random_device device;
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(device()));
    return digits;
}

// The first line of each headword in file order, and the first of each (headword, class).
struct FirstLines {
    std::map<std::string, std::size_t, std::less<>> OfHeadword;
    std::map<std::pair<std::string, std::string>, std::size_t> OfClass;
};

// A reference resolves to the first sense of its target, of its own class when the target
// has one; a reference in a class the hand-written tables already describe for the same
// headword goes ("hers": "See Her." would give "her"'s object sense).
void ResolveSeeReferences(std::vector<DictLine>& lines, std::vector<std::size_t>& order)
{
    std::vector<std::optional<std::string>> targets(lines.size());
    FirstLines first;
    // The views point into lines, so headwords and classes must not change while the set is in
    // use; the loop below rewrites definitions only.
    std::set<std::pair<std::string_view, std::string_view>> handWritten; // (headword, class)
    for (const std::size_t i : order) {
        if (lines[i].From == Source::HandWritten)
            handWritten.emplace(lines[i].Headword, lines[i].WordClass);
    }
    // References are kept out of first, so one never resolves to another and no chain or circle
    // can arise. emplace keeps the earliest line, which lets the sorted order decide what counts
    // as the first sense.
    for (const std::size_t i : order) {
        if (lines[i].From == Source::Gcide || lines[i].From == Source::Foldoc)
            targets[i] = SeeReferenceTarget(lines[i].Definition);
        if (targets[i])
            continue;
        first.OfHeadword.emplace(lines[i].Headword, i);
        first.OfClass.emplace(std::pair(lines[i].Headword, lines[i].WordClass), i);
    }
    std::vector<bool> gone(lines.size());
    for (const std::size_t i : order) {
        if (!targets[i])
            continue;
        std::string target = *targets[i];
        // The lookups below match case exactly: "Her" becomes "her", but "TCP" and a single letter
        // keep their capitals.
        if (target.size() > 1 && target[0] >= 'A' && target[0] <= 'Z' && !(target[1] >= 'A' && target[1] <= 'Z'))
            target[0] = char(target[0] - 'A' + 'a'); // GCIDE capitalises the words it refers to
        const auto found = first.OfClass.find(std::pair(target, lines[i].WordClass));
        std::size_t source = found != first.OfClass.end() ? found->second : lines.size();
        if (source == lines.size()) {
            const auto any = first.OfHeadword.find(target);
            source = any != first.OfHeadword.end() ? any->second : lines.size();
        }
        if (source == lines.size() || handWritten.contains({lines[i].Headword, lines[i].WordClass}))
            gone[i] = true;
        else
            lines[i].Definition = "same as \"" + target + "\": " + lines[source].Definition;
    }
    std::erase_if(order, [&](std::size_t i) { return gone[i]; });
}

std::size_t Capitals(std::string_view text)
{
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
}

void DropDuplicates(std::vector<DictLine>& lines, const std::vector<std::string>& keys, std::vector<std::size_t>& order)
{
    // Lines of one folded headword stand together, so the set only holds one headword's.
    std::map<std::pair<std::string_view, std::string_view>, std::size_t> seen; // (class, text) -> line
    std::vector<bool> gone(lines.size());
    std::string_view currentKey;
    for (const std::size_t i : order) {
        if (keys[i] != currentKey) {
            seen.clear();
            currentKey = keys[i];
        }
        // Only the class and the text are viewed here, so changing kept.Headword below leaves the
        // keys in seen valid.
        const std::pair<std::string_view, std::string_view> classAndText(lines[i].WordClass, lines[i].Definition);
        const auto [at, added] = seen.emplace(classAndText, i);
        if (added)
            continue;
        gone[i] = true;
        DictLine& kept = lines[at->second];
        // Equal counts keep the spelling that came first. The two differ only in the case of a..z,
        // so the line's key and its place in the order still hold.
        if (Capitals(lines[i].Headword) < Capitals(kept.Headword))
            kept.Headword = lines[i].Headword;
    }
    std::erase_if(order, [&](std::size_t i) { return gone[i]; });
}

// Lines kept within the table's capacity, by source priority, each source from its front.
std::vector<bool> KeptForCapacity(const std::vector<DictLine>& lines, const std::vector<std::size_t>& order,
                                  std::size_t maxLines)
{
    // A source missing from this list would get no room and lose its lines.
    constexpr std::array<Source, SourceCount> Priority{Source::HandWritten, Source::WordNet, Source::Gcide,
                                                       Source::Inflection, Source::Foldoc, Source::Vera};
    std::vector<bool> alive(lines.size());
    std::array<std::size_t, SourceCount> count{};
    for (const std::size_t i : order) {
        alive[i] = true;
        ++count[std::size_t(lines[i].From)];
    }
    std::array<std::size_t, SourceCount> room{};
    std::size_t left = maxLines;
    // With maxLines 100 and 30, 60 and 40 lines of the first three sources, the rooms are 30, 60
    // and 10, and the later sources get 0.
    for (const Source source : Priority) {
        room[std::size_t(source)] = std::min(left, count[std::size_t(source)]);
        left -= room[std::size_t(source)];
    }
    std::vector<bool> kept(lines.size());
    std::array<std::size_t, SourceCount> taken{};
    // Walks the lines in the order they were passed in, not the sorted one; otherwise a full table
    // would lose the headwords at the end of the alphabet.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto source = std::size_t(lines[i].From);
        if (alive[i] && taken[source] < room[source]) {
            kept[i] = true;
            ++taken[source];
        }
    }
    return kept;
}

} // namespace

Arranged ArrangeLines(std::vector<DictLine> lines, std::size_t maxLines)
{
    std::vector<std::string> keys;
    keys.reserve(lines.size());
    for (const DictLine& line : lines)
        keys.push_back(FoldedAToZ(line.Headword));
    std::vector<std::size_t> order(lines.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // std::sort is not stable, so the last comparison, by index, is what keeps a source's own
    // order among equals.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (const int byKey = keys[a].compare(keys[b]); byKey != 0)
            return byKey < 0;
        const bool handA = lines[a].From == Source::HandWritten;
        const bool handB = lines[b].From == Source::HandWritten;
        if (handA != handB)
            return handA;
        if (lines[a].Dated != lines[b].Dated)
            return lines[b].Dated;
        if (lines[a].Use != lines[b].Use)
            return lines[a].Use > lines[b].Use;
        if (lines[a].From != lines[b].From)
            return lines[a].From < lines[b].From;
        return a < b;
    });
    // Resolving needs the sorted order and must come before the other two: resolved texts can turn
    // out equal, and a reference carries a copy of its target's text, so it stays complete even if
    // the target is cut for capacity.
    ResolveSeeReferences(lines, order);
    DropDuplicates(lines, keys, order);
    const std::vector<bool> kept = KeptForCapacity(lines, order, maxLines);

    Arranged result;
    // Removed references and duplicates are no longer in order, so Dropped counts capacity losses
    // alone.
    for (const std::size_t i : order) {
        if (kept[i])
            result.Lines.push_back(std::move(lines[i]));
        else
            ++result.Dropped[std::size_t(lines[i].From)];
    }
    return result;
}

std::string LoaderField(std::string_view text)
{
    std::string field(text);
    for (char& c : field) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            c = ' ';
    }
    if (!IsAscii(field))
        field = EncodeUtf8(DecodeUtf8(field));
    return field;
}

std::string FormatDataFile(const std::vector<DictLine>& lines)
{
    std::string content;
    for (const DictLine& line : lines) {
        // Tabs and line feeds inside a field are blanks by now, so the ones added here are the
        // only separators.
        content.append(LoaderField(line.Headword)).push_back('\t');
        content.append(LoaderField(line.WordClass)).push_back('\t');
        content.append(LoaderField(line.Definition)).push_back('\n');
    }
    return content;
}

void ReplaceFile(const std::filesystem::path& target, std::string_view content)
{
    // Beside the target, so that the rename stays within one file system.
    std::filesystem::path temporary;
    std::FILE* file = nullptr;
    // Only a name that already exists is worth another try, with a new suffix; the eleventh
    // failure in a row, or any other error, is final.
    for (int attempt = 0; file == nullptr; ++attempt) {
        // Appended piece by piece: "." + RandomSuffix() makes GCC 12 at -O3 report a false
        // -Wrestrict overlap inside the string's insert.
        std::string suffix = ".";
        suffix += RandomSuffix();
        suffix += ".tmp";
        temporary = target;
        temporary += suffix;
        file = std::fopen(temporary.string().c_str(), "wbx"); // x: never reuse an existing file
        if (file == nullptr && (errno != EEXIST || attempt == 10))
            throw WriteFailure(target, errno);
    }
    // Builds the exception for the caller to throw. It is used after fclose, so the temporary is
    // no longer open when it is removed.
    const auto fail = [&](int error) {
        std::remove(temporary.string().c_str());
        return WriteFailure(target, error);
    };
    // fflush hands stdio's buffer to the system, which fsync below needs because it knows only the
    // descriptor. errno is saved at once because fclose may change it.
    bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size() && std::fflush(file) == 0;
    int error = written ? 0 : errno;
#if !defined(_WIN32)
    // On disk before the rename: after a crash the name holds the old file or the new one.
    if (written && ::fsync(::fileno(file)) != 0) {
        written = false;
        error = errno;
    }
#endif
    // The file is closed after a failed write too, but then the earlier error is the one reported.
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written)
        throw fail(error != 0 ? error : EIO);
    std::error_code renameError;
    std::filesystem::rename(temporary, target, renameError);
    // The message comes from renameError, since its code need not be an errno value that strerror
    // knows.
    if (renameError) {
        std::remove(temporary.string().c_str());
        throw OutputError("cannot write " + target.string() + ": " + renameError.message());
    }
}

} // namespace lexorin::mkdat
