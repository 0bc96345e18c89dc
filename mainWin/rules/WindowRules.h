// The window rules that the Qt window and the Win32 window share, free of any toolkit: the
// designed layout, the centring of the search box, the body's alignment, the check list's grid
// and click areas, which clicks on the window's surface toggle the options panel, where the
// keyboard focus goes and when the search box selects its text, the panel's key, and the text
// the results area shows. What the window decides with them is rules/WindowPresenter.h. Sizes are in pixels at 96 pixels per inch unless a function takes the
// screen's resolution; each front end maps the results onto its own controls.
#pragma once

#include "LookUpCore.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lexorin {

struct Point {
    int X = 0;
    int Y = 0;
};

struct Rect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    // Left and top edges inside, right and bottom edges outside.
    constexpr bool Contains(Point p) const noexcept
    {
        return p.X >= Left && p.X < Left + Width && p.Y >= Top && p.Y < Top + Height;
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// ---- The designed layout ----

inline constexpr int DesignedDpi = 96;
inline constexpr std::u16string_view WindowCaption = u"Lexorin";
inline constexpr std::u16string_view CaseSenseCaption = u"Case-Sensitivity";
inline constexpr std::u16string_view WindowFontFamily = u"Segoe UI";
inline constexpr int WindowFontHeight = 11; // character height in pixels (stored as -11)
inline constexpr std::u16string_view MemoFontFamily = u"Cambria";
inline constexpr int MemoFontHeight = 16;

inline constexpr int ClientWidth = 669;
inline constexpr int ClientHeight = 425;
inline constexpr Rect Edit1Bounds{216, 8, 217, 21};
inline constexpr int BodyTop = 35;
inline constexpr int BodyOverhang = 4; // the body reaches this far beyond the client's right edge
inline constexpr int BodyMargin = 8;   // around Memo1 inside the body
inline constexpr int PanelHeight = 81; // the options panel, aligned to the body's top
inline constexpr Rect Memo1Bounds{8, 89, 657, 293}; // as stored, with the options panel shown
inline constexpr Rect clbClassesBounds{8, 11, 465, 64};
inline constexpr Rect cbCaseSenseBounds{488, 17, 161, 17};
inline constexpr int CheckListColumns = 3;
inline constexpr int CheckListItemHeight = 13;
inline constexpr int CheckAreaWidth = 15; // the part of an item that a press toggles
inline constexpr int CheckBoxSize = 11;   // the flat box drawn inside that part
inline constexpr int GlassBandHeight = 36;

// ---- Scaling ----

// A designed length at the given resolution, rounded to the nearest pixel (halves away from 0).
int ScaleToDpi(int designed, int dpi) noexcept;
Rect ScaleToDpi(const Rect& designed, int dpi) noexcept;

// ---- Placement ----

// The left edge of the search box: (client width - box width) div 2, truncating toward zero.
int EditLeft(int clientWidth, int editWidth) noexcept;

// The body, anchored on all four sides: from the band's foot to the client's bottom, reaching
// past the client's right edge.
Rect BodyBounds(int clientWidth, int clientHeight, int dpi = DesignedDpi) noexcept;

// The options panel inside the body: its top, full width.
Rect PanelBounds(int bodyWidth, int dpi = DesignedDpi) noexcept;

// Memo1 inside the body: the body's free area (below the panel while it is shown) less the
// margin on every side.
Rect MemoBounds(int bodyWidth, int bodyHeight, bool panelShown, int dpi = DesignedDpi) noexcept;

// ---- The check list ----

// Where the items of a check list go: columns of equal width (the inner width divided by the
// number of columns, rounded down), each filled from the top before the next begins.
class CheckListGrid {
public:
    CheckListGrid(int innerWidth, int innerHeight, int itemHeight, int columns = CheckListColumns) noexcept;

    int ColumnWidth() const noexcept { return columnWidth_; }
    // The rows that fit the inner height, at least one.
    int Rows() const noexcept { return rows_; }
    // The cell of item `index` within the list's inner area.
    Rect ItemRect(int index) const noexcept;
    // The item whose cell holds the point, or -1 for none (past the last item or outside).
    int ItemAt(Point p, int itemCount) const noexcept;

private:
    int columnWidth_;
    int itemHeight_;
    int rows_;
    int columns_;
};

// The part of an item's cell that a press toggles: the check box at its left edge.
Rect CheckArea(const Rect& itemRect, int dpi = DesignedDpi) noexcept;
// The flat box drawn in the middle of that part.
Rect CheckBoxRect(const Rect& itemRect, int dpi = DesignedDpi) noexcept;

// ---- Clicks on the window's own surface ----

// The surface is the strip above the body outside the search box; the body and the controls
// take their own clicks.
bool OnWindowSurface(Point p, const Rect& edit1, int clientWidth, int dpi = DesignedDpi) noexcept;

// Which presses and releases of a mouse button on the surface make a click that toggles the
// options panel: a left press on the surface, then its release inside the client area. The
// second press of a double click is not passed here (the front ends drop it), so a double
// click toggles once.
class SurfaceClick {
public:
    void Press(bool leftButton) noexcept;
    // True when this release completes a click.
    bool Release(bool leftButton, bool insideClient) noexcept;
    // The press is lost, e.g. to another window taking the mouse.
    void Cancel() noexcept { pressed_ = false; }

private:
    bool pressed_ = false;
};

// ---- The keyboard focus and the options panel ----

// How a control comes by the keyboard focus.
enum class FocusCause {
    Mouse,      // a press of the mouse on the control itself
    Keyboard,   // Tab, Shift+Tab or another key that moves the focus
    Activation, // the window becomes the active window again and hands the focus back
    Program,    // the window moves it, e.g. out of the options panel as that hides
    OwnPopup,   // the control's own context menu closed; the focus never left the window
};

// Whether Edit1 selects its whole text as it gets the focus: always, except by a press of the
// mouse on it, which places the caret. A window that becomes active again hands the focus to
// Edit1 by no press on the box (the user came back by the keyboard, the task bar or the frame),
// so the text is selected then too, and typing replaces it; a press that reactivates the window
// on the box itself places the caret after the activation has selected. The box's own context
// menu closing is no new focus: the menu's command works on the selection, which stays.
bool SelectsWholeText(FocusCause cause) noexcept;

// What a toggle of the options panel does, by a click on the surface or by its key: the panel's
// new visibility, and whether the focus, being inside the panel as it hides, moves to Edit1
// (selecting its text, as FocusCause::Program). A hidden control must not keep the keys: they
// would change marks that nobody sees.
struct PanelToggle {
    bool Shown = false;
    bool FocusToSearchBox = false;
    friend constexpr bool operator==(const PanelToggle&, const PanelToggle&) = default;
};
PanelToggle TogglePanel(bool shown, bool focusInPanel) noexcept;

// The key that toggles the options panel as a click on the surface does, for the keyboard and
// screen readers: F2, unmodified, and once while it is held down. No edit box, text area, list
// or check box of either toolkit takes it, nor Windows' dialog manager; screen readers (NVDA,
// JAWS, Narrator, Orca) bind the function keys only with their own modifier. Each front end
// maps the key onto its own key code.
enum class Key { F2, Other };
inline constexpr Key PanelToggleKey = Key::F2;

// A key as it goes down: which key, the modifiers held, and whether it is the keyboard's
// auto-repeat of a key already down.
struct KeyStroke {
    Key Pressed = Key::Other;
    bool Shift = false;
    bool Control = false;
    bool Alt = false;
    bool Repeated = false;
};
bool TogglesPanel(const KeyStroke& stroke) noexcept;

// The window's accessible description: how to reach the options without the mouse (the panel's
// key named as the user knows it).
inline constexpr std::u16string_view WindowDescription =
    u"Type a word to look it up. F2 shows or hides the options: the word classes and the "
    u"case-sensitivity switch.";

// ---- The look-up and the text the results area shows ----

// What a window's LookUp runs: LookUpLines, unless the window's creator hands it another
// function (the window tests count look-ups with one, or make one fail).
using LookUpLinesFunction = std::function<std::vector<std::u16string>(
    std::u16string_view, bool, const WordClassList&, const DictionaryTable&)>;

// The word-class list from the check list's items, in list order: nameOf(i) and checkedOf(i)
// for i in [0, count).
template <typename NameOf, typename CheckedOf>
WordClassList GatherWordClasses(int count, NameOf nameOf, CheckedOf checkedOf)
{
    WordClassList classes;
    classes.reserve(count > 0 ? std::size_t(count) : 0);
    for (int i = 0; i < count; ++i)
        classes.push_back({std::u16string(nameOf(i)), bool(checkedOf(i))});
    return classes;
}

// The character that the results area shows for a code unit of a result line. A text control
// takes some characters as structure rather than text: a NUL ends an edit control's text and
// would hide every line after it; CR and LF break lines; U+2028, U+2029 and, in Qt's text
// document, the noncharacters U+FDD0 and U+FDD1 start new lines; U+FFFC and the other control
// characters show nothing. Each is shown by a visible stand-in, so that every result keeps
// exactly one line and no character is hidden: C0 controls and DEL by their control pictures
// (NUL as U+2400, CR as U+240D), U+2028 as U+2424, U+2029 as the pilcrow U+00B6, U+FDD0,
// U+FDD1 and U+FFFC as U+FFFD. TAB shows as the space it makes. Only the display changes:
// copying from the results area gives the text as shown.
char16_t ShownUnit(char16_t unit) noexcept;

// The text of the results area for the result lines: each line's units as ShownUnit gives
// them, and lineBreak, the area's own line break, between two lines (none after the last).
std::u16string ShownText(const std::vector<std::u16string>& lines, std::u16string_view lineBreak);

// The text of the results area for a look-up's lines, described rather than built: the view
// writes it once, straight into its toolkit's own string, so that the text is built once and
// handed over once. Each line's units as ShownUnit gives them, and the area's line break
// between two lines (none after the last). It refers to the lines and the break: it lives
// only as long as they do.
class ResultText {
public:
    ResultText(const std::vector<std::u16string>& lines, std::u16string_view lineBreak) noexcept;

    // The number of UTF-16 units of the text.
    std::size_t Size() const noexcept { return size_; }
    // Writes the text, exactly Size() units, to out.
    void WriteTo(char16_t* out) const noexcept;

private:
    const std::vector<std::u16string>& lines_;
    std::u16string_view lineBreak_;
    std::size_t size_;
};

} // namespace lexorin
