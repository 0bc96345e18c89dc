#include "LookUpCore.h"

#include "Simd.h"

#include <algorithm>
#include <bit>

namespace lexorin {

namespace {

constexpr char16_t FoldAToZ(char16_t unit) noexcept
{
    return unit >= u'a' && unit <= u'z' ? char16_t(unit - 0x20) : unit;
}

constexpr std::uint64_t LengthBit(std::size_t length) noexcept
{
    return std::uint64_t(1) << std::min<std::size_t>(length, 63);
}

// The first slot from `from` on whose headword is `length` units long, or `slots`. Eight
// lengths per step where SSE2 is there: nearly every slot of a scan ends here.
std::int32_t NextOfLength(const std::uint32_t* lengths, std::int32_t from, std::int32_t slots,
                          std::uint32_t length) noexcept
{
#ifdef LEXORIN_HAVE_SSE2
    const __m128i wanted = _mm_set1_epi32(static_cast<int>(length));
    const auto hitsAt = [&](std::int32_t at) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lengths + at));
        return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, wanted))));
    };
    for (; from + 8 <= slots; from += 8) {
        if (const unsigned hits = hitsAt(from) | hitsAt(from + 4) << 4; hits != 0)
            return from + std::countr_zero(hits);
    }
#endif
    for (; from < slots; ++from) {
        if (lengths[from] == length)
            return from;
    }
    return slots;
}

} // namespace

std::u16string ResultLine(TextView wordClass, TextView definition)
{
    std::u16string line;
    line.reserve(wordClass.size() + 2 + definition.size());
    wordClass.AppendTo(line);
    line.append(u": ");
    definition.AppendTo(line);
    return line;
}

bool ClassIsChecked(TextView wordClass, const WordClassList& classes) noexcept
{
    return std::any_of(classes.begin(), classes.end(), [&](const WordClassItem& item) {
        return EqualFoldingAToZ(wordClass, item.Name) && item.Checked;
    });
}

WordClassList StandardWordClasses(bool checked)
{
    WordClassList list;
    for (const std::u16string_view name : WordClassNames)
        list.push_back({std::u16string(name), checked});
    return list;
}

bool ExactlyEqual(TextView a, TextView b) noexcept { return a == b; }

bool EqualFoldingAToZ(TextView a, TextView b) noexcept
{
    if (a.size() != b.size())
        return false;
    // One loop per pair of storage kinds, so that none asks the kind once per unit.
    const auto equal = [n = a.size()](const auto* x, const auto* y) {
        for (std::size_t i = 0; i < n; ++i) {
            if (FoldAToZ(char16_t(x[i])) != FoldAToZ(char16_t(y[i])))
                return false;
        }
        return true;
    };
    const unsigned char* const aBytes = a.OneByteUnits();
    const unsigned char* const bBytes = b.OneByteUnits();
    if (aBytes)
        return bBytes ? equal(aBytes, bBytes) : equal(aBytes, b.Utf16Units());
    return bBytes ? equal(a.Utf16Units(), bBytes) : equal(a.Utf16Units(), b.Utf16Units());
}

bool MatchesQuery(TextView query, TextView headword, bool caseSensitive) noexcept
{
    return caseSensitive ? ExactlyEqual(query, headword) : EqualFoldingAToZ(query, headword);
}

LookUpScan::LookUpScan(const WordClassList& classes, const DictionaryTable& table)
    : classes_(classes), table_(table)
{
    for (const WordClassItem& item : classes_) {
        if (item.Checked)
            checkedLengths_ |= LengthBit(item.Name.size());
    }
}

bool LookUpScan::RightClass(std::int32_t index) const noexcept
{
    const TextView wordClass = table_.WordClasses[index];
    if ((checkedLengths_ & LengthBit(wordClass.size())) == 0)
        return false;
    return ClassIsChecked(wordClass, classes_);
}

std::vector<std::u16string> LookUpScan::Lines(std::u16string_view query, bool caseSensitive) const
{
    std::vector<std::u16string> lines;
    const StringArray& words = table_.Words;
    const std::uint32_t* lengths = words.LengthData();
    const std::int32_t slots = words.Length();
    // No headword is longer than 2^32 - 1 units, so a longer query cannot match any slot.
    if (query.size() > UINT32_MAX)
        return lines;
    const auto queryLength = std::uint32_t(query.size());
    // The length is the first thing MatchesQuery compares, so a slot of another length cannot
    // match: the scan skips over such slots in the length array alone, several at a time.
    for (std::int32_t i = NextOfLength(lengths, 0, slots, queryLength); i < slots;
         i = NextOfLength(lengths, i + 1, slots, queryLength)) {
        if (!MatchesQuery(query, words[i], caseSensitive))
            continue;
        if (!RightClass(i))
            continue;
        lines.push_back(ResultLine(table_.WordClasses[i], table_.Definitions[i]));
    }
    return lines;
}

std::vector<std::u16string> LookUpLines(std::u16string_view query, bool caseSensitive,
                                        const WordClassList& classes, const DictionaryTable& table)
{
    return LookUpScan(classes, table).Lines(query, caseSensitive);
}

} // namespace lexorin
