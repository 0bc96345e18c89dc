#include "DirectLookUp.h"

#include "Dictionary.h"
#include "IOError.h"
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

constexpr char EndOfContent = 0x1A;
constexpr std::size_t RunBufferSize = 256 * 1024;
constexpr std::size_t Padding = 64; // readable bytes past the end of a run, for block loads

// ---- block searches: SSE2 where it is there, plain loops otherwise ----------------------------

struct LineCount {
    std::size_t count; // LFs found, at most the limit
    std::size_t end;   // the offset just past the last LF counted; 0 when none
};

// Counts the LFs of bytes[0, size) up to `limit` of them.
LineCount CountLines(const char* bytes, std::size_t size, std::size_t limit) noexcept
{
    std::size_t count = 0;
    std::size_t end = 0;
    std::size_t i = 0;
#ifdef LEXORIN_HAVE_SSE2
    const __m128i lf = _mm_set1_epi8('\n');
    const auto lfMask = [&](std::size_t at) {
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)), lf)));
    };
    // Whole blocks of 255 x 16 bytes: each byte lane counts its LFs (at most 255), and the
    // lanes are summed once per block. A block that reaches the limit is left to the loop after.
    constexpr std::size_t Block = 255 * 16;
    for (; i + Block <= size; i += Block) {
        __m128i lanes = _mm_setzero_si128();
        for (std::size_t j = 0; j < Block; j += 16)
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + j)), lf));
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        const auto found = std::size_t(_mm_cvtsi128_si32(sums)) + std::size_t(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
        if (found == 0)
            continue;
        if (count + found >= limit)
            break;
        count += found;
        for (std::size_t j = i + Block; j > i; j -= 16) { // the block's last LF
            if (const unsigned mask = lfMask(j - 16); mask != 0) {
                end = j - 16 + std::size_t(std::bit_width(mask));
                break;
            }
        }
    }
    for (; i + 16 <= size && count < limit; i += 16) {
        for (unsigned mask = lfMask(i); mask != 0 && count < limit; mask &= mask - 1) {
            end = i + std::size_t(std::countr_zero(mask)) + 1;
            ++count;
        }
    }
    if (count == limit)
        return {count, end};
#endif
    while (count < limit && i < size) {
        const void* hit = std::memchr(bytes + i, '\n', size - i);
        if (hit == nullptr)
            break;
        i = std::size_t(static_cast<const char*>(hit) - bytes) + 1;
        end = i;
        ++count;
    }
    return {count, end};
}

bool IsAsciiLetter(unsigned char b) noexcept { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }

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
            fold[j] = !caseSensitive && IsAsciiLetter(b) ? '\x20' : '\0';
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

// ---- the line rules --------------------------------------------------------------------------

// Reads a source's content by the loader's rules and hands it on in runs of whole lines: each
// run begins at a line start, and all but the content's last line end with their LF. Only the
// first DictionaryCapacity lines are handed on. The reads are those the loader makes: none past
// the first 0x1A, and past the last slot's line only the one that tells whether a line follows.
// Read returns true when one does. A reader that keeps its content holds all the runs, one
// after the other, from the start of its buffer (TakeContent); otherwise each run's room is
// used again once the run has been handed on.
class LineRunReader {
public:
    LineRunReader(ByteSource& source, bool keep, std::size_t sizeHint = 0)
        : source_(source), keep_(keep), capacity_(keep ? std::max(sizeHint + 1, RunBufferSize) : RunBufferSize),
          buffer_(new char[capacity_ + Padding])
    {
    }

    template <typename OnRun>
    bool Read(OnRun&& onRun)
    {
        std::size_t base = 0;     // the first byte not handed on yet, a line start
        std::size_t have = 0;     // the end of the bytes read
        std::size_t searched = 0; // buffer_[base, searched) holds no LF
        std::size_t lines = 0;
        bool ended = false;
        const auto handOn = [&](std::size_t end) {
            onRun(std::string_view(buffer_.get() + base, end - base));
            base = end;
            content_ = end;
        };
        for (;;) {
            if (!ended) {
                MakeRoom(have, base);
                const std::size_t got = ReadInto(have);
                if (got == 0) {
                    ended = true;
                } else if (const void* sub = std::memchr(buffer_.get() + have, EndOfContent, got)) {
                    have = std::size_t(static_cast<const char*>(sub) - buffer_.get());
                    ended = true;
                } else {
                    have += got;
                }
            }
            // The block searches may look at the padding behind the content; it holds zeroes.
            std::memset(buffer_.get() + have, 0, Padding);
            const std::size_t wanted = std::size_t(DictionaryCapacity) - lines;
            const LineCount counted = CountLines(buffer_.get() + searched, have - searched, wanted);
            const std::size_t end = searched + counted.end;
            searched = have;
            if (counted.count == wanted) {
                handOn(end);
                if (end < have)
                    return true; // a byte of content follows the last slot's line
                if (ended)
                    return false;
                MakeRoom(have, base);
                const std::size_t got = ReadInto(have);
                return got > 0 && buffer_[have] != EndOfContent;
            }
            if (ended) {
                if (have > base)
                    handOn(have);
                return false;
            }
            lines += counted.count;
            if (counted.count > 0)
                handOn(end);
            if (!keep_ && base > 0) {
                std::memmove(buffer_.get(), buffer_.get() + base, have - base);
                have -= base;
                searched = have;
                base = 0;
            }
        }
    }

    // The kept content: every run handed on, in one block of content() bytes with zeroed
    // padding behind it.
    std::unique_ptr<char[]> TakeContent(std::size_t& size)
    {
        size = content_;
        std::memset(buffer_.get() + content_, 0, Padding);
        return std::move(buffer_);
    }

private:
    std::size_t ReadInto(std::size_t at)
    {
        std::size_t got = 0;
        if (const std::int32_t code = source_.Read(buffer_.get() + at, capacity_ - at, got); code != 0)
            throw MakeIOError(code);
        return got;
    }

    // Room for the next read. A reader that does not keep its content grows when a line fills
    // more than half its buffer, so that reads stay large; one that keeps it, when it is full.
    void MakeRoom(std::size_t have, std::size_t base)
    {
        if (keep_ ? have < capacity_ : have - base <= capacity_ / 2)
            return;
        const std::size_t capacity = capacity_ * 2;
        std::unique_ptr<char[]> bigger(new char[capacity + Padding]);
        std::memcpy(bigger.get(), buffer_.get(), have);
        buffer_ = std::move(bigger);
        capacity_ = capacity;
    }

    ByteSource& source_;
    bool keep_;
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    std::size_t content_ = 0; // the end of the last run handed on
};

// Reads the source with its close, as ReadDictionary does: the source is closed on every way
// out, a read failure is the one reported, then a failed close, unless lines follow the last
// slot (the loader's ETooManyLines goes out first, and the close's result is lost behind it).
template <typename OnRun>
bool ReadAndClose(ByteSource& source, LineRunReader& reader, OnRun&& onRun)
{
    bool tooManyLines = false;
    try {
        tooManyLines = reader.Read(std::forward<OnRun>(onRun));
    } catch (...) {
        source.Close();
        throw;
    }
    const std::int32_t code = source.Close();
    if (code != 0 && !tooManyLines)
        throw MakeIOError(code);
    return tooManyLines;
}

// Bytes of one line, or a part of one, as the loader decodes them: every CR dropped, then
// UTF-8 decoded. The result lives in `units` until the next call.
std::u16string_view DecodeWithoutCr(std::string_view bytes, std::string& scratch, std::vector<char16_t>& units)
{
    if (bytes.find('\r') != std::string_view::npos) {
        scratch.assign(bytes);
        scratch.erase(std::remove(scratch.begin(), scratch.end(), '\r'), scratch.end());
        bytes = scratch;
    }
    if (units.size() < bytes.size())
        units.resize(bytes.size());
    return {units.data(), DecodeUtf8(bytes, units.data())};
}

// The loader's and the look-up's rules on one line's bytes (without its LF): CRs dropped,
// decoded, cut at TAB; an entry of exactly three fields whose headword matches and whose class
// is checked gives its result line.
class LineCheck {
public:
    void Check(std::string_view line, std::u16string_view query, bool caseSensitive, const WordClassList& classes,
               ResultLines& out)
    {
        SplitAtChar(DecodeWithoutCr(line, bytes_, units_), u'\t', fields_);
        if (fields_.Length() == 3 && MatchesQuery(query, fields_[0], caseSensitive) &&
            ClassIsChecked(fields_[1], classes))
            out.push_back(ResultLine(fields_[1], fields_[2]));
    }

private:
    std::string bytes_;
    std::vector<char16_t> units_;
    tolvexa::StringArray fields_;
};

std::size_t LineEnd(const char* run, std::size_t size, std::size_t start) noexcept
{
    const void* lf = std::memchr(run + start, '\n', size - start);
    return lf == nullptr ? size : std::size_t(static_cast<const char*>(lf) - run);
}

char16_t FoldAToZ(char16_t unit) noexcept { return unit >= u'a' && unit <= u'z' ? char16_t(unit - 0x20) : unit; }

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
    LineRunReader reader(source, false);
    return ReadAndClose(source, reader, [&](std::string_view run) {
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
    });
}

HeadwordIndex::HeadwordIndex(ByteSource& source, bool caseSensitive, std::size_t sizeHint)
    : caseSensitive_(caseSensitive)
{
    // The size is only a hint: without room for it, the content grows as it comes.
    std::unique_ptr<LineRunReader> reader;
    try {
        reader = std::make_unique<LineRunReader>(source, true, sizeHint);
    } catch (const std::bad_alloc&) {
        reader = std::make_unique<LineRunReader>(source, true);
    }
    tooManyLines_ = ReadAndClose(source, *reader, [](std::string_view) {});
    content_ = reader->TakeContent(size_);
    Build();
}

void HeadwordIndex::Build()
{
    const char* text = content_.get();
    const std::size_t size = size_;
    entries_.reserve(CountLines(text, size, std::size_t(DictionaryCapacity)).count + 1);
    std::string headword;
    std::vector<char16_t> units;
    std::vector<std::int32_t> tails;
    const auto find = [&](char wanted, std::size_t from, std::size_t to) {
        const void* hit = std::memchr(text + from, wanted, to - from);
        return hit == nullptr ? to : std::size_t(static_cast<const char*>(hit) - text);
    };
    for (std::size_t start = 0; start < size;) {
        const std::size_t end = find('\n', start, size);
        // An entry has exactly two TABs; CRs leave them as they are.
        const std::size_t tab1 = find('\t', start, end);
        const std::size_t tab2 = tab1 < end ? find('\t', tab1 + 1, end) : end;
        if (tab2 < end && find('\t', tab2 + 1, end) == end) {
            const std::u16string_view word = DecodeWithoutCr({text + start, tab1 - start}, headword, units);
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
