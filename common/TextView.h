// TextView: a read-only view of UTF-16 text stored one byte per unit or as UTF-16.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace tolvexa {

// A read-only view of UTF-16 text whose code units lie either one per byte (one-byte text: every
// unit is below U+0100) or as UTF-16. Two views are equal when their code
// units are, however each is stored. Plain UTF-16 text converts to a view implicitly.
class TextView {
public:
    constexpr TextView() noexcept = default;
    constexpr TextView(std::u16string_view text) noexcept : units_(text.data()), size_(text.size()) {}
    constexpr TextView(const char16_t* text) noexcept : TextView(std::u16string_view(text)) {}
    TextView(const std::u16string& text) noexcept : TextView(std::u16string_view(text)) {}

    // Units stored one per byte.
    static TextView OneByte(const unsigned char* units, std::size_t size) noexcept
    {
        TextView view;
        view.units_ = units;
        view.size_ = size | OneByteFlag;
        return view;
    }

    constexpr std::size_t size() const noexcept { return size_ & ~OneByteFlag; }

    // The units [pos, pos + count), stored as these are; the range must lie inside.
    TextView substr(std::size_t pos, std::size_t count) const noexcept
    {
        if (IsOneByte())
            return OneByte(static_cast<const unsigned char*>(units_) + pos, count);
        return std::u16string_view(static_cast<const char16_t*>(units_) + pos, count);
    }
    constexpr bool empty() const noexcept { return size() == 0; }
    char16_t operator[](std::size_t i) const noexcept
    {
        return IsOneByte() ? char16_t(static_cast<const unsigned char*>(units_)[i])
                           : static_cast<const char16_t*>(units_)[i];
    }

    // How the units are stored. An empty view may have no units at all to point to, so the
    // pointers below are no test of the kind.
    constexpr bool IsOneByte() const noexcept { return (size_ & OneByteFlag) != 0; }

    // The units as stored: the pointer of the other kind is null.
    const unsigned char* OneByteUnits() const noexcept
    {
        return IsOneByte() ? static_cast<const unsigned char*>(units_) : nullptr;
    }
    const char16_t* Utf16Units() const noexcept
    {
        return IsOneByte() ? nullptr : static_cast<const char16_t*>(units_);
    }

    void AppendTo(std::u16string& out) const;
    explicit operator std::u16string() const
    {
        std::u16string text;
        AppendTo(text);
        return text;
    }

    friend bool operator==(TextView a, TextView b) noexcept
    {
        const std::size_t size = a.size();
        if (size != b.size())
            return false;
        if (size == 0)
            return true;
        if (a.IsOneByte() != b.IsOneByte())
            return EqualAcrossKinds(a, b);
        // Most unequal strings of one length differ in their first unit: no call for those.
        return a[0] == b[0] && std::memcmp(a.units_, b.units_, a.IsOneByte() ? size : 2 * size) == 0;
    }

private:
    static bool EqualAcrossKinds(TextView a, TextView b) noexcept;

    // The kind is the top bit of the size, so that a view is two words, passed in registers.
    static constexpr std::size_t OneByteFlag = ~(~std::size_t(0) >> 1);

    const void* units_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace tolvexa
