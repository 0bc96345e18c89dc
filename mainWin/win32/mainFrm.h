// The main window on the Win32 API: the search box, the results area and the options panel
// with the word-class filter and the case-sensitivity switch. What it decides is the shared
// presenter's and its layout the shared rules'; this class builds Windows' own controls, shows
// the presenter their state and forwards its messages.
#pragma once

#include "Dictionary.h"
#include "DictionaryLoad.h"
#include "LookUpCore.h"
#include "rules/WindowPresenter.h"
#include "rules/WindowRules.h"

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

    // The window's handlers, as the presenter carries them out.
    void FormCreate(HWND Sender);
    void LookUp(std::u16string_view query);
    void Edit1Change(HWND Sender);
    void Button1Click(HWND Sender);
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
    bool PanelShown() const;
    void ExtendGlassFrame();
    void PaintBackground(HDC dc);
    void DpiChanged(int dpi, const RECT& suggested);
    LRESULT ControlColour(HWND control, HDC dc);
    void GiveSearchBoxFocus(FocusCause cause);
    void Activated();

    int dpi_ = DesignedDpi;
    bool glass_ = false;
    bool painted_ = false;
    HFONT windowFont_ = nullptr;
    HFONT memoFont_ = nullptr;
    HWND focused_ = nullptr; // the control that had the focus when the window was deactivated
    std::unique_ptr<AccessibleAnnotations> annotations_;
    // The controls' state as the presenter reads and changes it (mainFrm.cpp).
    class View;
    friend class View;
    std::unique_ptr<View> view_;
    WindowPresenter presenter_;
};

// The one main window, set by its creator before FormCreate runs.
extern TmainFrm* mainFrm;

// The text of a window, e.g. Edit1 or Memo1, as UTF-16.
std::u16string WindowText(HWND window);

// The resolution of a window's monitor, from GetDpiForWindow where the system has it.
int WindowDpi(HWND window);

} // namespace lexorin::win32
