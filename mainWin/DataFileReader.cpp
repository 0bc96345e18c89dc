#include "DataFileReader.h"

#include "IOError.h"
#include "Simd.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace lexorin {

namespace {

constexpr char EndOfContent = 0x1A;

// The offset of the first LF, CR or 0x1A in bytes[0, size), or size when there is none: the
// only bytes that end a line or are left out of it. One pass finds whichever comes first; a
// search for each of them would read every line three times. The same pass clears `ascii` when
// a byte before that offset has its top bit set, so that the loader need not read the line
// again to learn whether it must be decoded.
std::size_t FindLineByte(const char* bytes, std::size_t size, bool& ascii) noexcept
{
#ifdef LEXORIN_HAVE_SSE2
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i sub = _mm_set1_epi8(EndOfContent);
    unsigned topBits = 0;
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr)),
                                          _mm_cmpeq_epi8(block, sub));
        const auto top = static_cast<unsigned>(_mm_movemask_epi8(block));
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits)); mask != 0) {
            ascii = ascii && (topBits | (top & (mask - 1) & ~mask)) == 0; // the bytes before the hit
            return i + std::size_t(std::countr_zero(mask));
        }
        topBits |= top;
    }
    ascii = ascii && topBits == 0;
    unsigned char seen = 0;
    for (; i < size; ++i) {
        const char c = bytes[i];
        if (c == '\n' || c == '\r' || c == EndOfContent)
            break;
        seen |= static_cast<unsigned char>(c);
    }
    ascii = ascii && seen < 0x80;
    return i;
#else
    // memchr is the fastest search the C library has; the nearest of its three answers wins.
    // The top bits are then gathered eight bytes at a time.
    std::size_t end = size;
    for (const char wanted : {'\n', '\r', EndOfContent}) {
        if (const void* hit = std::memchr(bytes, wanted, end))
            end = std::size_t(static_cast<const char*>(hit) - bytes);
    }
    std::uint64_t seen = 0;
    std::size_t i = 0;
    for (; i + 8 <= end; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        seen |= word;
    }
    for (; i < end; ++i)
        seen |= static_cast<unsigned char>(bytes[i]);
    ascii = ascii && (seen & 0x8080808080808080u) == 0;
    return end;
#endif
}

} // namespace

DataFileReader::DataFileReader(ByteSource& source)
    : source_(source), buffer_(std::make_unique<char[]>(BufferSize + LinePadding)) // all zero
{
}

bool DataFileReader::Refill()
{
    if (endOfFile_)
        return false;
    std::size_t got = 0;
    if (const std::int32_t code = source_.Read(buffer_.get(), BufferSize, got); code != 0)
        throw MakeIOError(code);
    position_ = 0;
    filled_ = got;
    endOfFile_ = got == 0;
    return !endOfFile_;
}

bool DataFileReader::AtEndOfContent()
{
    if (position_ == filled_ && !Refill())
        return true;
    return buffer_[position_] == EndOfContent;
}

std::string_view DataFileReader::ReadLine()
{
    line_.clear();
    lineIsAscii_ = true;
    bool pieced = false; // the line is being put together in line_
    for (;;) {
        if (position_ == filled_ && !Refill())
            break; // the end of the file ends the line
        const char* start = buffer_.get() + position_;
        const std::size_t available = filled_ - position_;
        const std::size_t length = FindLineByte(start, available, lineIsAscii_);
        const std::string_view piece(start, length);
        if (length == available) { // the line goes on in the next buffer
            line_.append(piece);
            pieced = true;
            position_ = filled_;
            continue;
        }
        if (start[length] == '\r') { // left out: the bytes on its two sides join up
            line_.append(piece);
            pieced = true;
            position_ += length + 1;
            continue;
        }
        // An LF ends the line and goes with it; a 0x1A ends it and stays for the next end test.
        position_ += start[length] == '\n' ? length + 1 : length;
        // The common case: a whole line inside the buffer without CR needs no copy.
        if (!pieced)
            return piece; // the rest of the buffer, or its padding, follows it
        line_.append(piece);
        break;
    }
    const std::size_t length = line_.size();
    line_.append(LinePadding, '\0');
    return {line_.data(), length};
}

} // namespace lexorin
