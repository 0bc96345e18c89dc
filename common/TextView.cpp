#include "TextView.h"

#include "Simd.h"

namespace tolvexa {

void TextView::AppendTo(std::u16string& out) const
{
    const std::size_t size = this->size();
    if (!IsOneByte()) {
        out.append(Utf16Units(), size);
        return;
    }
    const unsigned char* oneByte = OneByteUnits();
    const std::size_t at = out.size();
    out.resize(at + size);
    // Result lines are built from stored text: a long definition widens sixteen units a step.
    WidenBytes(oneByte, size, out.data() + at);
}

bool TextView::EqualAcrossKinds(TextView a, TextView b) noexcept
{
    for (std::size_t i = 0, size = a.size(); i < size; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

} // namespace tolvexa
