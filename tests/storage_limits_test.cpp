// The limits of the pooled string storage and what happens when memory runs out. Past its
// limits the storage refuses with an exception and keeps what it held; it never wraps an offset
// or a length, and a failed write never leaves an element pointing at text that is not there.
//
// This program replaces the global operator new so that allocations from a given size on can be
// made to fail; it is a test program of its own so that no other test runs under that.
#include "DataFileReader.h"
#include "Dictionary.h"
#include "TolvexaCommon.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#ifndef _WIN32
#include <sys/mman.h>
#endif

namespace {

// Allocations of at least this many bytes fail while a FailingAllocations is alive.
std::atomic<std::size_t> failFrom{std::numeric_limits<std::size_t>::max()};

class FailingAllocations {
public:
    explicit FailingAllocations(std::size_t bytes) { failFrom = bytes; }
    ~FailingAllocations() { Disarm(); }
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
    static void Disarm() { failFrom = std::numeric_limits<std::size_t>::max(); }
};

} // namespace

// GCC sees through these and takes the free() of memory from operator new for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size)
{
    if (size >= failFrom.load())
        throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

#ifndef _WIN32
// Large pools come from the aligned form (whole large pages, LargePages.h): it fails alike.
// Windows has no large pages for them, so they take the plain form there.
void* operator new(std::size_t size, std::align_val_t alignment)
{
    if (size >= failFrom.load())
        throw std::bad_alloc();
    const auto align = static_cast<std::size_t>(alignment);
    if (void* memory = std::aligned_alloc(align, (size + align - 1) / align * align))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
#endif

namespace {

using lexorin::DictionaryCapacity;
using lexorin::DictionaryTable;
using tolvexa::StringArray;

constexpr std::size_t OneMiB = std::size_t(1) << 20;

// ---- running out of memory -------------------------------------------------------------------

// A failed copy of the text must leave the element as it was: an offset and a length recorded
// before the copy would claim text beyond the end of the pool.
TEST(StorageLimits, FailedSetLeavesTheElementEmpty)
{
    StringArray array;
    array.SetLength(2);
    array.Set(0, u"kept");
    const std::u16string big(OneMiB, u'x');
    {
        FailingAllocations failing(OneMiB);
        EXPECT_THROW(array.Set(1, big), std::bad_alloc);
    }
    EXPECT_EQ(array[0], u"kept");
    EXPECT_EQ(array.ElementLength(1), 0);
    EXPECT_EQ(array.TextUnits(), 4u);
}

// Hands out a file in pieces that never cross `armAt`, and makes allocations of a MiB or more
// fail from the first read at or past it on.
class ArmingSource final : public lexorin::ByteSource {
public:
    ArmingSource(std::string bytes, std::size_t armAt) : bytes_(std::move(bytes)), armAt_(armAt) {}

    std::int32_t Read(void* buffer, std::size_t size, std::size_t& got) override
    {
        if (position_ >= armAt_)
            failFrom = OneMiB;
        const std::size_t end = position_ < armAt_ ? armAt_ : bytes_.size();
        got = std::min(size, end - position_);
        std::memcpy(buffer, bytes_.data() + position_, got);
        position_ += got;
        return 0;
    }
    std::int32_t Close() override
    {
        ++closes;
        return 0;
    }

    int closes = 0;

private:
    std::string bytes_;
    std::size_t armAt_;
    std::size_t position_ = 0;
};

// When memory runs out while an entry is being stored, a headword and class kept without their
// definition would make a look-up list a wrong line. A slot holds a whole entry or none, as for
// a read failure.
TEST(StorageLimits, MemoryRunningOutMidEntryLeavesTheSlotEmpty)
{
    // Line 0 is no entry (three TABs), but it grows every buffer of the reader, the decoder and
    // the field splitter past line 1's size, so that storing line 1's definition is the first
    // large allocation once the source has armed the failure.
    const std::string line0 = "x\ty\tz\t" + std::string(OneMiB + 100, 'a') + "\n";
    const std::string line1 = "head\tNoun\t" + std::string(OneMiB, 'd') + "\n";
    const std::string line2 = "after\tNoun\tx\n";

    DictionaryTable table;
    table.Words.ResetEmpty(DictionaryCapacity);
    table.WordClasses.ResetEmpty(DictionaryCapacity);
    table.Definitions.ResetEmpty(DictionaryCapacity);
    ArmingSource source(line0 + line1 + line2, line0.size());
    bool outOfMemory = false;
    try {
        lexorin::ReadDictionary(source, table);
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    FailingAllocations::Disarm();

    EXPECT_TRUE(outOfMemory);
    EXPECT_EQ(source.closes, 1);
    for (const StringArray* column : {&table.Words, &table.WordClasses, &table.Definitions}) {
        ASSERT_EQ(column->Length(), DictionaryCapacity);
        for (std::int32_t slot = 0; slot < 3; ++slot)
            EXPECT_EQ(column->ElementLength(slot), 0) << "slot " << slot;
    }
}

// ---- the 32-bit limits -------------------------------------------------------------------------

// Growing by doubling must not overflow the 32-bit capacity once an array holds 2^30 elements
// (SplitAtChar's cut positions for a line of a billion TABs).
TEST(StorageLimits, ArrayGrowsPastTwoToThe30Elements)
{
    tolvexa::ZeroedArray<std::uint8_t> bytes;
    const std::int32_t full = std::int32_t(1) << 30;
    bytes.SetLength(full);
    bytes.Append(7);
    EXPECT_EQ(bytes.Length(), full + 1);
    EXPECT_EQ(bytes[full], 7);
    EXPECT_EQ(bytes[full - 1], 0);
}

#ifndef _WIN32
// Read-only zero pages that are never touched: a valid range of text far larger than memory,
// for the checks that must refuse such text before they read any of it.
class HugeZeroText {
public:
    explicit HugeZeroText(std::size_t units) : bytes_(units * sizeof(char16_t))
    {
        memory_ = ::mmap(nullptr, bytes_, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    }
    ~HugeZeroText()
    {
        if (memory_ != MAP_FAILED)
            ::munmap(memory_, bytes_);
    }
    HugeZeroText(const HugeZeroText&) = delete;
    HugeZeroText& operator=(const HugeZeroText&) = delete;

    bool Mapped() const { return memory_ != MAP_FAILED; }
    std::u16string_view View() const
    {
        return {static_cast<const char16_t*>(memory_), bytes_ / sizeof(char16_t)};
    }

private:
    std::size_t bytes_;
    void* memory_ = MAP_FAILED;
};

constexpr std::size_t PoolLimit = std::numeric_limits<std::uint32_t>::max();

TEST(StorageLimits, PoolRefusesTextPastFourGigaUnits)
{
    HugeZeroText huge(PoolLimit + 1);
    if (!huge.Mapped())
        GTEST_SKIP() << "no address space for 8 GiB of untouched pages";

    StringArray array;
    array.SetLength(2);
    EXPECT_THROW(array.Set(0, huge.View()), std::length_error);
    EXPECT_EQ(array.ElementLength(0), 0);
    EXPECT_EQ(array.TextUnits(), 0u);

    // One unit already in the pool: 2^32 - 1 more would make the next offset wrap.
    array.Set(0, u"a");
    EXPECT_THROW(array.Set(1, huge.View().substr(0, PoolLimit)), std::length_error);
    EXPECT_EQ(array[0], u"a");
    EXPECT_EQ(array.ElementLength(1), 0);
    EXPECT_EQ(array.TextUnits(), 1u);
}

TEST(StorageLimits, SplitRefusesTextPastTheFieldCount)
{
    const std::size_t tooLong = std::size_t(std::numeric_limits<std::int32_t>::max());
    HugeZeroText huge(tooLong);
    if (!huge.Mapped())
        GTEST_SKIP() << "no address space for 4 GiB of untouched pages";

    StringArray fields;
    tolvexa::SplitAtChar(u"a\tb", u'\t', fields);
    EXPECT_THROW(tolvexa::SplitAtChar(huge.View(), u'\t', fields), std::length_error);
    ASSERT_EQ(fields.Length(), 2);
    EXPECT_EQ(fields[0], u"a");
    EXPECT_EQ(fields[1], u"b");
}
#endif // !_WIN32

} // namespace
