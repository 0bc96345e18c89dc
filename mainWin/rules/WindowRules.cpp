/*
 * Works out the window's geometry, its small decisions and the text it shows, from the arguments
 * alone. The functions that place a rectangle and those that test a point share the same scaled
 * lengths, so what is drawn and what is hit agree. SurfaceClick is the one piece with changing
 * state: it remembers a pending left press until a left release or a cancel.
 */
#include "rules/WindowRules.h"

#include <algorithm>
#include <cstdint>

namespace lexorin {

int ScaleToDpi(int designed, int dpi) noexcept
{
    // The product is taken in 64 bits so that it cannot overflow. Half the divisor is then added
    // away from zero, because the division truncates: 35 at 120 dpi gives (4200 + 48) / 96 = 44,
    // and -35 gives -44.
    const std::int64_t product = std::int64_t(designed) * dpi;
    const std::int64_t half = DesignedDpi / 2;
    return int(product >= 0 ? (product + half) / DesignedDpi : (product - half) / DesignedDpi);
}

Rect ScaleToDpi(const Rect& designed, int dpi) noexcept
{
    return {ScaleToDpi(designed.Left, dpi), ScaleToDpi(designed.Top, dpi),
            ScaleToDpi(designed.Width, dpi), ScaleToDpi(designed.Height, dpi)};
}

int EditLeft(int clientWidth, int editWidth) noexcept
{
    // A client of 669 and a box of 217 give 226. A box wider than the client gets a negative left
    // edge: (100 - 217) / 2 = -58.
    return (clientWidth - editWidth) / 2; // C++ division truncates toward zero
}

Rect BodyBounds(int clientWidth, int clientHeight, int dpi) noexcept
{
    const int top = ScaleToDpi(BodyTop, dpi);
    return {0, top, clientWidth + ScaleToDpi(BodyOverhang, dpi), clientHeight - top};
}

Rect PanelBounds(int bodyWidth, int dpi) noexcept
{
    return {0, 0, bodyWidth, ScaleToDpi(PanelHeight, dpi)};
}

Rect MemoBounds(int bodyWidth, int bodyHeight, bool panelShown, int dpi) noexcept
{
    // For a body of 673 by 390 at 96 dpi with the panel shown, top is 81 and m is 8, which gives
    // {8, 89, 657, 293}.
    const int top = panelShown ? ScaleToDpi(PanelHeight, dpi) : 0;
    const int m = ScaleToDpi(BodyMargin, dpi);
    return {m, top + m, bodyWidth - 2 * m, bodyHeight - top - 2 * m};
}

// Rows and item height are held at one or more because ItemRect and ItemAt divide by them. The
// column width may still be 0, which ItemAt tests for. A height of 64 with items of 13 gives 4
// rows; a part row is not counted.
CheckListGrid::CheckListGrid(int innerWidth, int innerHeight, int itemHeight, int columns) noexcept
    : columnWidth_(std::max(innerWidth, 0) / std::max(columns, 1)),
      itemHeight_(std::max(itemHeight, 1)),
      rows_(std::max(innerHeight / std::max(itemHeight, 1), 1)),
      columns_(std::max(columns, 1))
{
}

Rect CheckListGrid::ItemRect(int index) const noexcept
{
    return {(index / rows_) * columnWidth_, (index % rows_) * itemHeight_, columnWidth_, itemHeight_};
}

int CheckListGrid::ItemAt(Point p, int itemCount) const noexcept
{
    // Negative points must go first: division truncates toward zero, so -5 / 13 would count as row
    // 0.
    if (p.X < 0 || p.Y < 0 || columnWidth_ <= 0)
        return -1;
    const int column = p.X / columnWidth_;
    const int row = p.Y / itemHeight_;
    // Pixels left over at the right by rounding the column width down, or below the last full row,
    // belong to no item.
    if (column >= columns_ || row >= rows_)
        return -1;
    // The inverse of ItemRect: with 4 rows, column 1 and row 2 make item 6, and 6 / 4 and 6 % 4
    // lead back to them.
    const int index = column * rows_ + row;
    return index < itemCount ? index : -1;
}

Rect CheckArea(const Rect& itemRect, int dpi) noexcept
{
    return {itemRect.Left, itemRect.Top, std::min(ScaleToDpi(CheckAreaWidth, dpi), itemRect.Width),
            itemRect.Height};
}

Rect CheckBoxRect(const Rect& itemRect, int dpi) noexcept
{
    const Rect area = CheckArea(itemRect, dpi);
    const int size = ScaleToDpi(CheckBoxSize, dpi);
    // At 96 dpi an item 13 high has an area of 15 by 13, so the box of 11 sits 2 in from the left
    // and 1 from the top.
    return {area.Left + (area.Width - size) / 2, area.Top + (area.Height - size) / 2, size, size};
}

bool OnWindowSurface(Point p, const Rect& edit1, int clientWidth, int dpi) noexcept
{
    const Rect strip{0, 0, clientWidth, ScaleToDpi(BodyTop, dpi)};
    return strip.Contains(p) && !edit1.Contains(p);
}

void SurfaceClick::Press(bool leftButton) noexcept
{
    if (leftButton)
        pressed_ = true;
}

bool SurfaceClick::Release(bool leftButton, bool insideClient) noexcept
{
    // Releasing another button leaves a pending left press standing.
    if (!leftButton || !pressed_)
        return false;
    // A left release uses up the press even outside the client area, so a later release cannot
    // complete it.
    pressed_ = false;
    return insideClient;
}

bool SelectsWholeText(FocusCause cause) noexcept
{
    return cause != FocusCause::Mouse && cause != FocusCause::OwnPopup;
}

PanelToggle TogglePanel(bool shown, bool focusInPanel) noexcept
{
    // The argument is the state before the toggle, so the focus moves just when a shown panel is
    // about to hide.
    return {!shown, shown && focusInPanel};
}

bool TogglesPanel(const KeyStroke& stroke) noexcept
{
    return stroke.Pressed == PanelToggleKey && !stroke.Shift && !stroke.Control && !stroke.Alt &&
           !stroke.Repeated;
}

char16_t ShownUnit(char16_t unit) noexcept
{
    // The control pictures follow the order of the control codes, so an offset is enough: 0x1B
    // becomes U+241B.
    if (unit < 0x20)
        return unit == u'\t' ? unit : char16_t(0x2400 + unit);
    switch (unit) {
    case 0x7F:
        return 0x2421;
    case 0x2028:
        return 0x2424;
    case 0x2029:
        return 0x00B6;
    case 0xFDD0:
    case 0xFDD1:
    case 0xFFFC:
        return 0xFFFD;
    default:
        return unit;
    }
}

ResultText::ResultText(const std::vector<std::u16string>& lines, std::u16string_view lineBreak) noexcept
    : lines_(lines), lineBreak_(lineBreak), size_(0)
{
    // Counting the units of the lines is enough because ShownUnit gives one unit for one unit.
    // Lines of 4, 0 and 2 units with a break of two units take 6 + 2 * 2 = 10.
    for (const std::u16string& line : lines)
        size_ += line.size();
    // Without this test, size() - 1 would wrap round for an empty list.
    if (!lines.empty())
        size_ += (lines.size() - 1) * lineBreak.size();
}

void ResultText::WriteTo(char16_t* out) const noexcept
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0)
            out = std::copy(lineBreak_.begin(), lineBreak_.end(), out);
        out = std::transform(lines_[i].begin(), lines_[i].end(), out, ShownUnit);
    }
}

std::u16string ShownText(const std::vector<std::u16string>& lines, std::u16string_view lineBreak)
{
    const ResultText text(lines, lineBreak);
    std::u16string shown(text.Size(), u'\0');
    text.WriteTo(shown.data());
    return shown;
}

} // namespace lexorin
