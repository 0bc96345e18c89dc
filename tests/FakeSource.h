// An in-memory ByteSource for loader tests: hands out its bytes in chunks of a chosen size and
// can fail a read after a given number of bytes, or fail its close. Reads that begin before
// `chunkedFrom` hand out as much as they are asked for.
#pragma once

#include "PlatformFile.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace lexorin::testing {

class FakeSource : public ByteSource {
public:
    explicit FakeSource(std::string bytes, std::size_t chunk = 1 << 20, std::size_t chunkedFrom = 0)
        : bytes_(std::move(bytes)), chunk_(chunk), chunkedFrom_(chunkedFrom)
    {
    }

    // Reads fail with code once this many bytes have been handed out.
    void FailReadAfter(std::size_t bytes, std::int32_t code)
    {
        failAfter_ = bytes;
        readCode_ = code;
    }
    void FailClose(std::int32_t code) { closeCode_ = code; }

    std::int32_t Read(void* buffer, std::size_t size, std::size_t& got) override
    {
        got = 0;
        if (readCode_ != 0 && position_ >= failAfter_)
            return readCode_;
        std::size_t n = std::min(size, bytes_.size() - position_);
        if (position_ >= chunkedFrom_)
            n = std::min(n, chunk_);
        if (readCode_ != 0)
            n = std::min(n, failAfter_ - position_);
        std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        got = n;
        return 0;
    }

    std::int32_t Close() override
    {
        ++closes;
        return closeCode_;
    }

    std::optional<std::uintmax_t> ExpectedSize() const override { return bytes_.size(); }

    int closes = 0;

private:
    std::string bytes_;
    std::size_t chunk_;
    std::size_t chunkedFrom_;
    std::size_t position_ = 0;
    std::size_t failAfter_ = 0;
    std::int32_t readCode_ = 0;
    std::int32_t closeCode_ = 0;
};

} // namespace lexorin::testing
