#include "HeadwordIndex.h"

#include "DataFileReader.h"
#include "Dictionary.h"
#include "Simd.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>

namespace lexorin {

namespace {

// The image, in 64-bit words of this machine's byte order:
//   header    HeaderWords words (below), the last a hash of the others
//   buckets   bucketCount + 1 32-bit starts into the entries, each stored XOR its bucket's
//             scramble, padded to a whole word
//   entries   16 bytes each, grouped by bucket, in file order within a bucket: the line's start
//             (64 bits), its length and the upper half of its headword's hash, the tag (32 bits
//             each)
// A bucket's entries are [start[b], start[b + 1]); an entry's bucket is the low bits of its tag. The scramble makes a block of zero bytes,
// what a crash can leave of a file whose data never reached the disk, read as starts that are
// out of order or out of range rather than as empty buckets.
constexpr std::uint64_t Magic = 0x50554B4F4F4C584CULL; // "LXLOOKUP" read little-endian
// The format's version in the upper half, and a marker that reads differently in the other
// byte order in the lower.
constexpr std::uint64_t Format = (std::uint64_t(2) << 32) | 0x0A1B2C3DU;

enum HeaderWord : std::size_t {
    MagicWord,
    FormatWord,
    ImageBytes,
    KeySize,
    KeyDevice,
    KeyIdHigh,
    KeyIdLow,
    KeyModified,
    KeyChanged,
    ContentBytes,
    Counts, // entries (bits 0-31), log2 of the buckets (bits 32-39), too many lines (bit 63)
    HeaderCheck,
    HeaderWords
};

constexpr std::size_t EntryBytes = 16;
constexpr std::uint64_t TooManyLinesBit = std::uint64_t(1) << 63;

std::uint64_t Mix(std::uint64_t hash) noexcept
{
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDULL;
    return hash ^ (hash >> 33);
}

// The hash of a headword: the low byte of each of its units with a..z folded, eight to a word,
// each word mixed in with one multiply, then the length. Units that differ only in their high
// byte hash alike, which costs a line judged in vain and nothing else, and a plain ASCII headword
// is hashed straight from its bytes, a word at a time.
class HeadwordHash {
public:
    void Add(std::uint64_t word) noexcept { hash_ = (hash_ ^ word) * 0x9E3779B97F4A7C15ULL; }
    std::uint64_t Finish(std::size_t size) const noexcept { return Mix(hash_ ^ (std::uint64_t(size) << 56 | size)); }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ULL;
};

std::uint64_t UnitsHash(std::u16string_view units) noexcept
{
    HeadwordHash hash;
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        word |= std::uint64_t(static_cast<unsigned char>(FoldAToZ(units[i]))) << (8 * (i % 8));
        if (i % 8 == 7) {
            hash.Add(word);
            word = 0;
        }
    }
    if (units.size() % 8 != 0)
        hash.Add(word);
    return hash.Finish(units.size());
}

constexpr std::uint64_t EachByte(unsigned char byte) noexcept { return 0x0101010101010101ULL * byte; }

// The eight bytes at `at`, the first in the lowest bits.
std::uint64_t LoadWord(const unsigned char* at) noexcept
{
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// The top bit of each byte of `word` that equals `byte`; exact up to the first such byte.
constexpr std::uint64_t BytesEqual(std::uint64_t word, unsigned char byte) noexcept
{
    const std::uint64_t x = word ^ EachByte(byte);
    return (x - EachByte(0x01)) & ~x & EachByte(0x80);
}

// a..z made A..Z in a word of ASCII bytes, as FoldAToZ does to each.
constexpr std::uint64_t FoldWord(std::uint64_t word) noexcept
{
    const std::uint64_t atLeastA = word + EachByte(0x80 - 'a');
    const std::uint64_t pastZ = word + EachByte(0x80 - 'z' - 1);
    return word & ~((atLeastA & ~pastZ & EachByte(0x80)) >> 2);
}
static_assert(FoldWord(0x7B7A61605B5A4140ULL) == 0x7B5A41605B5A4140ULL);

// The bytes whose LFs are found in one go, before their lines are hashed: the offsets stay in the
// nearest cache.
constexpr std::size_t Stretch = 4096;

// The low `count` bytes of a word kept, for count 0 to 8.
constexpr std::uint64_t LowBytes[9] = {0,          0xFF,           0xFFFF,           0xFFFFFF,          0xFFFFFFFF,
                                       0xFFFFFFFFFFULL, 0xFFFFFFFFFFFFULL, 0xFFFFFFFFFFFFFFULL, ~std::uint64_t(0)};

std::uint32_t Scramble(std::uint64_t bucket) noexcept
{
    return std::uint32_t(((bucket + 1) * 0x9E3779B97F4A7C15ULL) >> 32);
}

std::uint64_t HeaderHash(const std::uint64_t* header) noexcept
{
    std::uint64_t hash = 0x243F6A8885A308D3ULL;
    for (std::size_t i = 0; i < HeaderCheck; ++i)
        hash = Mix(hash ^ header[i]) + i;
    return hash;
}

std::size_t BucketWords(std::uint64_t buckets) noexcept { return std::size_t((buckets + 1 + 1) / 2); }

std::uint64_t ImageSize(std::uint64_t buckets, std::uint64_t entries) noexcept
{
    return (HeaderWords + BucketWords(buckets)) * 8 + entries * EntryBytes;
}

} // namespace

// The hash of the headword of a line, the bytes before its first TAB (all of them without one),
// from the line's bytes as they stand: a plain ASCII headword without CR, most of them, a word at
// a time; any other is made text by the core's rules first. The line's bytes may be read sixteen
// past its start and eight past its end.
class IndexBuilder::Hasher {
public:
    std::uint64_t operator()(const unsigned char* line, std::size_t size)
    {
        // Nine headwords in ten are shorter than sixteen bytes: those are hashed from the line's
        // first two words without a branch on their length, which a dictionary's lines leave
        // the processor no pattern to learn.
        const std::uint64_t first = LoadWord(line);
        const std::uint64_t second = LoadWord(line + 8);
        const auto tabIn = [](std::uint64_t word) { return std::size_t(std::countr_zero(BytesEqual(word, '\t'))) / 8; };
        const std::size_t tab = tabIn(first);
        const std::size_t headword = std::min(tab < 8 ? tab : 8 + tabIn(second), size);
        if (headword < 16) {
            const std::uint64_t keptFirst = LowBytes[std::min<std::size_t>(headword, 8)];
            const std::uint64_t keptSecond = LowBytes[headword - std::min<std::size_t>(headword, 8)];
            const std::uint64_t a = first & keptFirst;
            const std::uint64_t b = second & keptSecond;
            const std::uint64_t crs = (BytesEqual(first, '\r') & keptFirst) | (BytesEqual(second, '\r') & keptSecond);
            if ((((a | b) & EachByte(0x80)) | crs) == 0) {
                HeadwordHash none;
                HeadwordHash one = none;
                one.Add(FoldWord(a));
                HeadwordHash two = one;
                two.Add(FoldWord(b));
                return (headword == 0 ? none : headword <= 8 ? one : two).Finish(headword);
            }
        }
        return WordByWord(line, size);
    }

private:
    std::uint64_t WordByWord(const unsigned char* line, std::size_t size)
    {
        HeadwordHash hash;
        for (std::size_t at = 0;; at += 8) {
            std::uint64_t word = LoadWord(line + at);
            const std::uint64_t tab = BytesEqual(word, '\t');
            const std::size_t left = size - std::min(size, at);
            std::size_t count = tab != 0 ? std::size_t(std::countr_zero(tab) / 8) : 8;
            count = std::min(count, left);
            const std::uint64_t kept = count == 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * count)) - 1;
            word &= kept;
            if (((word & EachByte(0x80)) | (BytesEqual(word, '\r') & kept)) != 0)
                return Decoded(line, size);
            if (count > 0)
                hash.Add(FoldWord(word));
            if (count < 8)
                return hash.Finish(at + count);
        }
    }

    std::uint64_t Decoded(const unsigned char* line, std::size_t size)
    {
        const auto* bytes = reinterpret_cast<const char*>(line);
        const std::size_t headword = std::size_t(std::find(bytes, bytes + size, '\t') - bytes);
        return UnitsHash(DecodeRunLine(std::string_view(bytes, headword), scratch_, units_));
    }

    std::string scratch_;
    std::vector<char16_t> units_;
};

FileContent ReadContent(ByteSource& source)
{
    DataFileReader reader(source, DataFileReader::Runs::Kept);
    if (const std::exception_ptr failed = reader.ReadContent())
        std::rethrow_exception(failed);
    FileContent content;
    content.tooManyLines = reader.TooManyLines();
    content.bytes = reader.TakeContent(content.size);
    return content;
}

IndexBuilder::IndexBuilder(std::uint64_t size) : hasher_(std::make_unique<Hasher>())
{
    // A line is an entry, and takes at least one byte, its LF; the table takes no more lines
    // than its capacity. Pages reserved and not filled cost nothing.
    entries_.reserve(std::size_t(std::min<std::uint64_t>(size + 1, std::uint64_t(DictionaryCapacity))));
}

IndexBuilder::~IndexBuilder() = default;

void IndexBuilder::Add(std::string_view run)
{
    // Every line is an entry of the index, named by what stands before its first TAB: a line
    // that is no entry by the core's rules (not two TABs) is judged so when it is read, and
    // finding the TABs of each line here would cost more than such rare lines do then.
    // The LFs of a stretch are found first and its lines hashed after, two loops each with
    // branches the processor can foresee, rather than one that stops at every LF.
    const auto* bytes = reinterpret_cast<const unsigned char*>(run.data());
    std::uint32_t ends[Stretch + 4];
    std::size_t start = 0;
    const auto entry = [&](std::size_t end) {
        return Entry{std::uint32_t(end - start), std::uint32_t((*hasher_)(bytes + start, end - start) >> 32)};
    };
    for (std::size_t from = 0; from < run.size(); from += Stretch) {
        const std::size_t count = tolvexa::OffsetsOfByte(bytes + from, std::min(Stretch, run.size() - from),
                                                         static_cast<unsigned char>('\n'), ends);
        const std::size_t first = entries_.size();
        entries_.resize(first + count);
        Entry* out = entries_.data() + first;
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t end = from + ends[k];
            out[k] = entry(end);
            start = end + 1;
        }
    }
    if (start < run.size()) // the content's last line, without LF
        entries_.push_back(entry(run.size()));
}

IndexImage BuildIndex(std::string_view content, bool tooManyLines, const FileKey& key)
{
    IndexBuilder builder(content.size());
    builder.Add(content);
    return builder.Finish(content.size(), tooManyLines, key);
}

IndexImage BuildIndex(ByteSource& source, const FileKey& key, std::uint64_t& size, bool& tooManyLines)
{
    IndexBuilder builder(source.ExpectedSize().value_or(0));
    DataFileReader reader(source);
    size = 0;
    for (std::string_view run = reader.NextRun(); !run.empty(); run = reader.NextRun()) {
        builder.Add(run);
        size += run.size();
    }
    tooManyLines = reader.TooManyLines();
    return builder.Finish(size, tooManyLines, key);
}

IndexImage IndexBuilder::Finish(std::uint64_t size, bool tooManyLines, const FileKey& key)
{
    const Piece whole{this, 0, entries_.size(), 0};
    return Finish({&whole, 1}, size, tooManyLines, key);
}

IndexImage IndexBuilder::Finish(std::span<const Piece> pieces, std::uint64_t size, bool tooManyLines,
                                const FileKey& key)
{
    std::size_t entryCount = 0;
    for (const Piece& piece : pieces)
        entryCount += piece.last - piece.first;
    // Calls visit(entry, start) for each line in content order.
    const auto forEachEntry = [&](auto&& visit) {
        for (const Piece& piece : pieces) {
            const Entry* entries = piece.builder->entries_.data();
            std::uint64_t start = piece.from;
            for (std::size_t k = piece.first; k < piece.last; ++k) {
                visit(entries[k], start);
                start += std::uint64_t(entries[k].length) + 1;
            }
        }
    };
    // About two entries a bucket: a look-up reads one bucket's entries, a few lines of cache,
    // and the buckets are half the bytes they would be at one entry each.
    unsigned bucketBits = 4;
    while ((std::size_t(1) << bucketBits) < entryCount / 2)
        ++bucketBits;
    const std::size_t buckets = std::size_t(1) << bucketBits;
    IndexImage image(std::size_t(ImageSize(buckets, entryCount) / 8));
    std::uint64_t* header = image.data();
    header[MagicWord] = Magic;
    header[FormatWord] = Format;
    header[ImageBytes] = image.size() * 8;
    header[KeySize] = key.size;
    header[KeyDevice] = key.device;
    header[KeyIdHigh] = key.idHigh;
    header[KeyIdLow] = key.idLow;
    header[KeyModified] = std::uint64_t(key.modified);
    header[KeyChanged] = std::uint64_t(key.changed);
    header[ContentBytes] = size;
    header[Counts] = entryCount | std::uint64_t(bucketBits) << 32 | (tooManyLines ? TooManyLinesBit : 0);
    header[HeaderCheck] = HeaderHash(header);

    // A counting sort by bucket keeps file order within each bucket. Its counts are kept in the
    // image's own bucket slots, which end up holding the starts: no other block to fault in.
    auto* bucketBytes = reinterpret_cast<unsigned char*>(image.data() + HeaderWords);
    std::memset(bucketBytes, 0, BucketWords(buckets) * 8);
    const auto slot = [&](std::size_t b) {
        std::uint32_t value;
        std::memcpy(&value, bucketBytes + 4 * b, 4);
        return value;
    };
    const auto setSlot = [&](std::size_t b, std::uint32_t value) { std::memcpy(bucketBytes + 4 * b, &value, 4); };
    const auto bucketOf = [&](const Entry& entry) { return std::size_t(entry.tag & (buckets - 1)); };
    // Bucket b's count in slot b + 1, then where bucket b begins in slot b.
    forEachEntry(
        [&](const Entry& entry, std::uint64_t) { setSlot(bucketOf(entry) + 1, slot(bucketOf(entry) + 1) + 1); });
    for (std::size_t b = 1; b <= buckets; ++b)
        setSlot(b, slot(b) + slot(b - 1));
    // Each entry to the next place of its bucket: slot b moves on to where bucket b ends, the
    // start of bucket b + 1, so the slots go back by one afterwards.
    auto* entryBytes = reinterpret_cast<unsigned char*>(image.data() + HeaderWords + BucketWords(buckets));
    forEachEntry([&](const Entry& entry, std::uint64_t start) {
        const std::size_t b = bucketOf(entry);
        const std::uint32_t place = slot(b);
        setSlot(b, place + 1);
        unsigned char* at = entryBytes + EntryBytes * place;
        std::memcpy(at, &start, 8);
        std::memcpy(at + 8, &entry.length, 4);
        std::memcpy(at + 12, &entry.tag, 4);
    });
    std::memmove(bucketBytes + 4, bucketBytes, 4 * buckets);
    setSlot(0, 0);
    for (std::size_t b = 0; b <= buckets; ++b)
        setSlot(b, slot(b) ^ Scramble(b));
    return image;
}

std::optional<IndexView> IndexView::Open(const void* bytes, std::size_t size, const FileKey& key)
{
    if (size < HeaderWords * 8 || reinterpret_cast<std::uintptr_t>(bytes) % 8 != 0)
        return std::nullopt;
    const auto* header = static_cast<const std::uint64_t*>(bytes);
    if (header[MagicWord] != Magic || header[FormatWord] != Format || header[HeaderCheck] != HeaderHash(header) ||
        header[ImageBytes] != size)
        return std::nullopt;
    const FileKey stored{header[KeySize],         header[KeyDevice],
                         header[KeyIdHigh],       header[KeyIdLow],
                         std::int64_t(header[KeyModified]), std::int64_t(header[KeyChanged])};
    if (stored != key || header[ContentBytes] > key.size)
        return std::nullopt;
    const std::uint64_t entries = header[Counts] & 0xFFFFFFFFU;
    const std::uint64_t bucketBits = (header[Counts] >> 32) & 0xFF;
    if (bucketBits > 31 || entries > std::uint64_t(DictionaryCapacity) ||
        ImageSize(std::uint64_t(1) << bucketBits, entries) != size)
        return std::nullopt;
    IndexView view;
    view.bucketCount_ = std::uint32_t(1) << bucketBits;
    view.entryCount_ = std::uint32_t(entries);
    view.contentSize_ = header[ContentBytes];
    view.tooManyLines_ = (header[Counts] & TooManyLinesBit) != 0;
    view.buckets_ = reinterpret_cast<const unsigned char*>(header + HeaderWords);
    view.entries_ = reinterpret_cast<const unsigned char*>(header + HeaderWords + BucketWords(view.bucketCount_));
    return view;
}

bool IndexView::Candidates(std::u16string_view query, std::vector<LineSpan>& out) const
{
    const std::uint64_t hash = UnitsHash(query);
    const auto tag = std::uint32_t(hash >> 32);
    const std::uint64_t bucket = tag & (bucketCount_ - 1);
    const auto startOf = [&](std::uint64_t b) {
        std::uint32_t stored;
        std::memcpy(&stored, buckets_ + 4 * b, 4);
        return stored ^ Scramble(b);
    };
    const std::uint32_t first = startOf(bucket);
    const std::uint32_t last = startOf(bucket + 1);
    if (first > last || last > entryCount_)
        return false;
    std::uint64_t next = 0; // where the next line may begin at the earliest
    for (std::uint32_t i = first; i < last; ++i) {
        const unsigned char* at = entries_ + EntryBytes * i;
        std::uint64_t start;
        std::uint32_t length;
        std::uint32_t entryTag;
        std::memcpy(&start, at, 8);
        std::memcpy(&length, at + 8, 4);
        std::memcpy(&entryTag, at + 12, 4);
        if (start < next || start > contentSize_ || length > contentSize_ - start)
            return false;
        next = start + length + 1;
        if (entryTag == tag)
            out.push_back({start, length});
    }
    return true;
}

bool IsWholeLine(std::string_view bytes, std::uint64_t from, const LineSpan& span, std::uint64_t contentSize) noexcept
{
    const std::uint64_t end = span.start + span.length;
    const std::uint64_t before = span.start == 0 ? 0 : 1; // the LF before the line
    if (span.start < from + before || end > contentSize || from + bytes.size() < end + (end < contentSize ? 1 : 0))
        return false;
    const char* line = bytes.data() + (span.start - from);
    return (span.start == 0 || line[-1] == '\n') && (end == contentSize || line[span.length] == '\n') &&
           std::memchr(line, '\n', span.length) == nullptr;
}

void LineJudge::Judge(std::string_view line, std::u16string_view query, bool caseSensitive,
                      const WordClassList& classes, ResultLines& out)
{
    TextView fields[3];
    if (SplitEntry(DecodeRunLine(line, bytes_, units_), fields) && MatchesQuery(query, fields[0], caseSensitive) &&
        ClassIsChecked(fields[1], classes))
        out.push_back(ResultLine(fields[1], fields[2]));
}

} // namespace lexorin
