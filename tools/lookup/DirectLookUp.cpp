#include "DirectLookUp.h"

#include "Dictionary.h"
#include "IOErrorMessages.h"
#include "Simd.h"
#include "Utf8.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

namespace lexorin {

namespace {

// ---- block searches: SSE2 where it is there, plain loops otherwise ----------------------------

// Whether a byte is a letter that the look-up's folding (FoldAToZ) matches in either case.
bool FoldsEitherCase(unsigned char b) noexcept
{
    const auto lower = char16_t(b | 0x20);
    return FoldAToZ(lower) != lower;
}

// A query's bytes followed by TAB, as they stand at the start of a line that may answer it.
// Where the case is ignored, a letter matches itself in either case: (b | 0x20) equals the
// lower-case letter only for that letter's two bytes.
struct Pattern {
    std::string bytes;
    std::string fold; // per byte: 0x20 where a letter matches in either case, else 0

    Pattern(std::u16string_view query, bool caseSensitive) : bytes(EncodeUtf8(query) + '\t')
    {
        fold.resize(bytes.size());
        for (std::size_t j = 0; j < bytes.size(); ++j) {
            const auto b = static_cast<unsigned char>(bytes[j]);
            fold[j] = !caseSensitive && FoldsEitherCase(b) ? '\x20' : '\0';
            bytes[j] = char(b | static_cast<unsigned char>(fold[j]));
        }
    }

    bool MatchesAt(const char* at) const noexcept
    {
        for (std::size_t j = 0; j < bytes.size(); ++j) {
            if (char(at[j] | fold[j]) != bytes[j])
                return false;
        }
        return true;
    }
};

// Appends to `starts` the offsets of the lines of run[0, size) that begin with the pattern; the
// run begins at a line start and each later line begins after an LF.
void FindPatternLines(const char* run, std::size_t size, const Pattern& pattern, std::vector<std::size_t>& starts)
{
    const std::size_t length = pattern.bytes.size();
    const auto consider = [&](std::size_t start) {
        if (start + length <= size && pattern.MatchesAt(run + start))
            starts.push_back(start);
    };
    consider(0);
    if (size < 2)
        return;
    std::size_t i = 0; // a candidate: run[i] is an LF and the next bytes begin the pattern
#ifdef LEXORIN_HAVE_SSE2
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i first = _mm_set1_epi8(pattern.bytes[0]);
    const __m128i firstFold = _mm_set1_epi8(pattern.fold[0]);
    const bool two = length >= 2;
    const __m128i second = _mm_set1_epi8(two ? pattern.bytes[1] : '\0');
    const __m128i secondFold = _mm_set1_epi8(two ? pattern.fold[1] : '\0');
    // Loads reach 17 bytes past i: the padding behind every run keeps them inside the buffer,
    // and the bits of candidates past the run are dropped.
    static_assert(DataFileReader::Padding >= 16);
    for (; i + 1 < size; i += 16) {
        const auto* at = reinterpret_cast<const __m128i*>(run + i);
        __m128i hits = _mm_and_si128(
            _mm_cmpeq_epi8(_mm_loadu_si128(at), lf),
            _mm_cmpeq_epi8(_mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(run + i + 1)), firstFold), first));
        if (two)
            hits = _mm_and_si128(hits, _mm_cmpeq_epi8(_mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                                                      run + i + 2)),
                                                                  secondFold),
                                                     second));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        if (size - 1 - i < 16)
            mask &= (1u << (size - 1 - i)) - 1;
        for (; mask != 0; mask &= mask - 1)
            consider(i + std::size_t(std::countr_zero(mask)) + 1);
    }
#else
    while (i + 1 < size) {
        const void* hit = std::memchr(run + i, '\n', size - 1 - i);
        if (hit == nullptr)
            break;
        i = std::size_t(static_cast<const char*>(hit) - run) + 1;
        consider(i);
    }
#endif
}

// Appends the offset of every line of run[0, size).
void FindAllLines(const char* run, std::size_t size, std::vector<std::size_t>& starts)
{
    for (std::size_t start = 0; start < size;) {
        starts.push_back(start);
        const void* lf = std::memchr(run + start, '\n', size - start);
        start = lf == nullptr ? size : std::size_t(static_cast<const char*>(lf) - run) + 1;
    }
}

// Lines of run[0, size) in which a CR stands before a byte other than CR or LF. Only there can
// the bytes of a headword differ from the bytes that follow the line start; a CR at the end of
// a line, before its LF, is past its headword. Offsets of the lines' starts, ascending.
void FindInnerCrLines(const char* run, std::size_t size, std::vector<std::size_t>& starts)
{
    std::size_t i = 0;
    while (i < size) {
        const void* hit = std::memchr(run + i, '\r', size - i);
        if (hit == nullptr)
            return;
        const auto cr = std::size_t(static_cast<const char*>(hit) - run);
        std::size_t after = cr;
        while (after < size && run[after] == '\r')
            ++after;
        if (after < size && run[after] != '\n') {
            std::size_t start = cr;
            while (start > 0 && run[start - 1] != '\n')
                --start;
            if (starts.empty() || starts.back() != start)
                starts.push_back(start);
        }
        i = after;
    }
}

// ---- the lines that answer --------------------------------------------------------------------

// The loader's and the look-up's rules on one line's bytes (without its LF): CRs dropped,
// decoded, cut at TAB; an entry of exactly three fields whose headword matches and whose class
// is checked gives its result line.
class LineCheck {
public:
    void Check(std::string_view line, std::u16string_view query, bool caseSensitive, const WordClassList& classes,
               ResultLines& out)
    {
        TextView fields[3];
        if (SplitEntry(DecodeRunLine(line, bytes_, units_), fields) && MatchesQuery(query, fields[0], caseSensitive) &&
            ClassIsChecked(fields[1], classes))
            out.push_back(ResultLine(fields[1], fields[2]));
    }

private:
    std::string bytes_;
    std::vector<char16_t> units_;
};

std::size_t LineEnd(const char* run, std::size_t size, std::size_t start) noexcept
{
    const void* lf = std::memchr(run + start, '\n', size - start);
    return lf == nullptr ? size : std::size_t(static_cast<const char*>(lf) - run);
}

std::uint64_t HashUnits(const char16_t* units, std::size_t size, bool fold) noexcept
{
    std::uint64_t hash = 0xCBF29CE484222325ULL; // FNV-1a
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= fold ? FoldAToZ(units[i]) : units[i];
        hash *= 0x100000001B3ULL;
    }
    return hash ^ (hash >> 29);
}

} // namespace

bool ScanCanAnswer(std::u16string_view query)
{
    return query.find(u'\uFFFD') == std::u16string_view::npos && DecodeUtf8(EncodeUtf8(query)) == query;
}

bool ScanLookUp(ByteSource& source, const std::vector<std::u16string>& queries, bool caseSensitive,
                const WordClassList& classes, std::vector<ResultLines>& answers)
{
    answers.assign(queries.size(), {});
    std::vector<Pattern> patterns;
    patterns.reserve(queries.size());
    std::vector<bool> byBytes;
    for (const std::u16string& query : queries) {
        patterns.emplace_back(query, caseSensitive);
        byBytes.push_back(ScanCanAnswer(query));
    }
    LineCheck check;
    std::vector<std::size_t> crLines;
    std::vector<std::size_t> starts;
    std::vector<std::size_t> merged;
    // The pre-filter: the lines of a run that may answer a query, decoded and checked by the
    // loader's and the look-up's rules.
    const auto answerFrom = [&](std::string_view run) {
        crLines.clear();
        FindInnerCrLines(run.data(), run.size(), crLines);
        for (std::size_t k = 0; k < queries.size(); ++k) {
            starts.clear();
            if (!byBytes[k]) { // no byte string stands for it: every line is decoded
                FindAllLines(run.data(), run.size(), starts);
            } else {
                FindPatternLines(run.data(), run.size(), patterns[k], starts);
            }
            if (!crLines.empty() && byBytes[k]) {
                merged.clear();
                std::set_union(starts.begin(), starts.end(), crLines.begin(), crLines.end(),
                               std::back_inserter(merged));
                starts.swap(merged);
            }
            for (const std::size_t start : starts) {
                const std::size_t end = LineEnd(run.data(), run.size(), start);
                check.Check(run.substr(start, end - start), queries[k], caseSensitive, classes, answers[k]);
            }
        }
    };
    return ReadAndClose(source, [&] {
        DataFileReader reader(source);
        for (std::string_view run = reader.NextRun(); !run.empty(); run = reader.NextRun())
            answerFrom(run);
        return reader.TooManyLines();
    });
}

HeadwordIndex::HeadwordIndex(ByteSource& source, bool caseSensitive)
    : caseSensitive_(caseSensitive)
{
    std::size_t lines = 0;
    tooManyLines_ = ReadAndClose(source, [&] {
        DataFileReader reader(source, DataFileReader::Runs::Kept);
        while (!reader.NextRun().empty()) {
        }
        lines = reader.Lines();
        content_ = reader.TakeContent(size_);
        return reader.TooManyLines();
    });
    Build(lines);
}

void HeadwordIndex::Build(std::size_t lines)
{
    const char* text = content_.get();
    const std::size_t size = size_;
    entries_.reserve(lines);
    std::string headword;
    std::vector<char16_t> units;
    std::vector<std::int32_t> tails;
    const auto find = [&](char wanted, std::size_t from, std::size_t to) {
        const void* hit = std::memchr(text + from, wanted, to - from);
        return hit == nullptr ? to : std::size_t(static_cast<const char*>(hit) - text);
    };
    for (std::size_t start = 0; start < size;) {
        const std::size_t end = find('\n', start, size);
        TextView fields[3];
        if (SplitEntry(TextView::OneByte(reinterpret_cast<const unsigned char*>(text + start), end - start), fields)) {
            const std::u16string_view word = DecodeRunLine({text + start, fields[0].size()}, headword, units);
            entries_.push_back({HashUnits(word.data(), word.size(), !caseSensitive_), start, end, -1});
        }
        start = end + 1;
    }
    std::size_t buckets = 16;
    while (buckets < entries_.size() * 2)
        buckets *= 2;
    buckets_.assign(buckets, -1);
    tails.assign(buckets, -1);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::size_t bucket = entries_[i].hash & (buckets - 1);
        if (tails[bucket] < 0)
            buckets_[bucket] = std::int32_t(i);
        else
            entries_[std::size_t(tails[bucket])].next = std::int32_t(i);
        tails[bucket] = std::int32_t(i);
    }
}

void HeadwordIndex::LookUp(std::u16string_view query, const WordClassList& classes, ResultLines& out) const
{
    const std::uint64_t hash = HashUnits(query.data(), query.size(), !caseSensitive_);
    static thread_local LineCheck check;
    for (std::int32_t i = buckets_[hash & (buckets_.size() - 1)]; i >= 0; i = entries_[std::size_t(i)].next) {
        const Entry& entry = entries_[std::size_t(i)];
        if (entry.hash == hash)
            check.Check(std::string_view(content_.get() + entry.start, entry.end - entry.start), query,
                        caseSensitive_, classes, out);
    }
}

} // namespace lexorin
