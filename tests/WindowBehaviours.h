// The main window's behaviours as one table, written once and run three times: against the
// presenter with a fake view (window_rules_test), against the Qt window (window_test) and
// against the Win32 window (win32_window_test). Each suite drives its window through a
// WindowDriver; Run plays a row's steps on it and returns what differed from the row's
// expectations, one line each, so that each suite asserts with its own framework.
#pragma once

#include "rules/WindowRules.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace lexorin::behaviours {

// The data file every row starts from, loaded by FormCreate before the first step. It holds a
// NUL inside a definition.
inline constexpr char SampleBytes[] = "cat\tNoun\ta small feline\n"
                                      "cat\tVerb\tto hoist an anchor\n"
                                      "Cat\tNoun\ta tractor\n"
                                      "CAT\tInitialism\tcomputed axial tomography\n"
                                      "dog\tNoun\ta canine\n"
                                      "\tNoun\tthe entry without a headword\n"
                                      "nul\tNoun\ta\0b\n"
                                      "nul\tVerb\tafter it\n";
inline constexpr std::string_view SampleData{SampleBytes, sizeof SampleBytes - 1};

enum class Control { None, SearchBox, Results, ClassList, CaseSwitch };

enum class Action {
    Type,            // text: characters typed at whatever has the focus ('\b' a backspace)
    Click,           // at: a press and release of the left button at a client point
    RightClick,      // at
    DoubleClick,     // at
    PressClassBox,   // text: a class; a press of the left button on its check box
    DoubleClickClassBox, // text
    PressClassName,  // text: a press on the class's name
    PressEmptyCell,  // a press on the check box place of the list's empty twelfth cell
    ClickCaseSwitch, // a click on the switch's caption
    KeyDown,         // the arrow key at the focus
    Tab,             // the tab key at the focus
    PanelKey,        // the panel's key at the focus
    PanelKeyHeld,    // the panel's key, as the keyboard repeats it while held down
    Focus,           // control: the focus given as a press on it gives it (the press not made)
    Reactivate,      // another window takes the activation, then this one gets it back
    Resize,          // size: the client area
    Minimise,
    Restore,
    Maximise,
    FormCreate,      // the creation handler run again
};

struct Step {
    Action action;
    std::u16string_view text = {};
    Point at = {};
    Control control = Control::None;
    int width = 0;
    int height = 0;
};

// What holds after the steps; what a row leaves unset is not checked.
struct Expected {
    std::optional<std::vector<std::u16string>> lines = std::nullopt; // of the results area
    std::optional<int> lookUps = std::nullopt;                       // run during the steps
    std::optional<bool> panelShown = std::nullopt;
    std::optional<Control> focus = std::nullopt;
    std::optional<std::u16string> searchText = std::nullopt;
    std::optional<std::u16string> searchSelection = std::nullopt; // the selected part of the search text
    std::optional<std::vector<std::u16string>> unchecked = std::nullopt; // the classes without a mark
    std::optional<std::u16string> selectedClass = std::nullopt;          // empty: none
    std::optional<bool> caseSensitive = std::nullopt;
    std::optional<int> searchBoxLeft = std::nullopt;
    bool searchBoxCentred = false; // in whatever client width the system gave
    std::optional<Rect> body = std::nullopt;      // in the client area
    std::optional<Rect> memo = std::nullopt;      // in the body
};

struct Behaviour {
    const char* name;
    std::vector<Step> steps;
    Expected expected;
};

// A row as test frameworks print it: its name.
void PrintTo(const Behaviour& behaviour, std::ostream* os);

// Every row, each with a name that is a valid identifier.
const std::vector<Behaviour>& Behaviours();

// A window built, its FormCreate run over SampleData, shown, active, with the focus in the
// search box; what a row's steps do to it and what it shows. Points are client coordinates.
class WindowDriver {
public:
    virtual ~WindowDriver() = default;

    virtual void Type(std::u16string_view text) = 0;
    virtual void Click(Point at, bool rightButton, bool doubleClick) = 0;
    virtual void PressClass(int index, bool onBox, bool doubleClick) = 0;
    virtual void PressEmptyCell() = 0;
    virtual void ClickCaseSwitch() = 0;
    virtual void KeyDown() = 0;
    virtual void Tab() = 0;
    virtual void PanelKey(bool repeated) = 0;
    virtual void Focus(Control control) = 0;
    virtual void Reactivate() = 0;
    virtual void Resize(int width, int height) = 0;
    virtual void Minimise() = 0;
    virtual void Restore() = 0;
    virtual void Maximise() = 0;
    virtual void FormCreate() = 0;

    virtual std::vector<std::u16string> Lines() = 0;
    virtual int LookUps() = 0;
    virtual bool PanelShown() = 0;
    virtual Control Focused() = 0;
    virtual std::u16string SearchText() = 0;
    virtual std::u16string SearchSelection() = 0;
    virtual bool Checked(int index) = 0;
    virtual int SelectedClass() = 0; // -1: none
    virtual bool CaseSensitive() = 0;
    virtual Rect SearchBox() = 0;
    virtual int ClientWidth() = 0;
    virtual Rect Body() = 0;
    virtual Rect Memo() = 0;
};

// The control that a Control names in a window whose controls carry their designed names, as
// the toolkit's handle type; null for Control::None.
template <typename Handle, typename Window>
Handle ControlOf(const Window& window, Control control)
{
    switch (control) {
    case Control::SearchBox: return window.Edit1;
    case Control::Results: return window.Memo1;
    case Control::ClassList: return window.clbClasses;
    case Control::CaseSwitch: return window.cbCaseSense;
    case Control::None: break;
    }
    return nullptr;
}

// A parameterised test's name for a row (GoogleTest's TestParamInfo).
template <typename ParamInfo>
std::string RowName(const ParamInfo& info)
{
    return info.param.name;
}

// Plays the row's steps on the driver, then compares; empty when everything holds.
std::vector<std::string> Run(const Behaviour& behaviour, WindowDriver& driver);

// The list position of a word class, -1 for none.
int ClassIndex(std::u16string_view name);

} // namespace lexorin::behaviours
