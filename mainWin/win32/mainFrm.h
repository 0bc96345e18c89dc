// The main window on the Win32 API: the search box, the results area and the options panel
// with the word-class filter and the case-sensitivity switch. Layout and behaviour come from
// the shared window rules; this class maps them onto Windows' own controls.
#pragma once

#include "Dictionary.h"
#include "DictionaryLoad.h"
#include "LookUpCore.h"
#include "WindowRules.h"

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lexorin::win32 {

class TCheckListBox;
class AccessibleAnnotations;

class TmainFrm {
public:
    // Builds the window and its controls with their designed properties, hidden. FormCreate is
    // not run here: the creator runs it once the window exists (see TApplication::CreateForm).
    // FormCreate takes its table from load, the load begun at program entry, when given one;
    // LookUp runs lookUpLines.
    explicit TmainFrm(DictionaryLoad* load = nullptr, LookUpLinesFunction lookUpLines = LookUpLines);
    ~TmainFrm();
    TmainFrm(const TmainFrm&) = delete;
    TmainFrm& operator=(const TmainFrm&) = delete;

    HWND Handle = nullptr;
    // The controls, in the order the window declares them.
    HWND Edit1 = nullptr;
    HWND bodyPn = nullptr;
    HWND Memo1 = nullptr;
    HWND pn = nullptr;
    HWND clbClasses = nullptr;
    HWND cbCaseSense = nullptr;

    // Checks every word class, then loads the dictionary; a load failure passes out.
    void FormCreate(HWND Sender);
    // Replaces the lines of Memo1 with the result lines for the query under the current options.
    void LookUp(std::u16string_view query);
    // The three search events: the search text, a class mark or the switch changed by the user.
    void Edit1Change(HWND Sender);
    // A click on the window's own surface, or its key: shows or hides the options panel. The
    // focus leaves the panel for Edit1 as the panel hides.
    void Button1Click(HWND Sender);
    // After every change of the client size: centres the search box.
    void WMSize();

    // The check list behind clbClasses.
    TCheckListBox& Classes() const;
    // Whether the frame is extended into the client area as glass.
    bool Glass() const { return glass_; }

    // The window class's name, for finding the window from outside.
    static constexpr wchar_t ClassName[] = L"TmainFrm";

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    void DescribeForAssistiveTechnologies();
    void CreateFonts();
    void PlaceFixedControls();
    void AlignBody();
    void ExtendGlassFrame();
    void PaintBackground(HDC dc);
    void DpiChanged(int dpi, const RECT& suggested);
    LRESULT ControlColour(HWND control, HDC dc);
    bool PanelShown() const;
    void FocusSearchBox(FocusCause cause);
    void Activated();

    DictionaryLoad* load_;
    int dpi_ = DesignedDpi;
    bool glass_ = false;
    HFONT windowFont_ = nullptr;
    HFONT memoFont_ = nullptr;
    HWND focused_ = nullptr; // the control that had the focus when the window was deactivated
    SurfaceClick surfaceClick_;
    const LookUpLinesFunction lookUpLines_;
    std::unique_ptr<AccessibleAnnotations> annotations_;
};

// The one main window, set by its creator before FormCreate runs.
extern TmainFrm* mainFrm;

// The text of a window, e.g. Edit1 or Memo1, as UTF-16.
std::u16string WindowText(HWND window);

// The resolution of a window's monitor, from GetDpiForWindow where the system has it.
int WindowDpi(HWND window);

} // namespace lexorin::win32
