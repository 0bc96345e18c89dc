// PaddedText: text whose one-byte units may be read past their end, for copies in whole blocks.
#pragma once

#include "TextView.h"

#include <cstddef>

namespace lexorin {
class DataFileReader;
}

namespace tolvexa {

// Text that StringArray::SetFromPadded may copy in whole blocks: where it is stored one byte per
// unit, PaddingBytes bytes after its end may be read (what they hold is of no meaning). That is
// a promise about the memory around the text, which no view can check, so only the data file's
// reader makes one: its buffers keep that room behind every line. Text stored as UTF-16 is
// copied as it stands.
class PaddedText {
public:
    static constexpr std::size_t PaddingBytes = 15;

    constexpr PaddedText() noexcept = default;

    // Padded text is plain text too.
    operator TextView() const noexcept { return text_; }
    std::size_t size() const noexcept { return text_.size(); }

    // A part of padded text is padded: what follows its end lies in the whole or behind it.
    PaddedText substr(std::size_t pos, std::size_t count) const noexcept
    {
        return PaddedText(text_.substr(pos, count));
    }

private:
    friend class lexorin::DataFileReader;
    explicit PaddedText(TextView text) noexcept : text_(text) {}

    TextView text_;
};

} // namespace tolvexa
