// What the main window decides, once for both front ends: the marks set at creation, the
// look-up's inputs and the text it shows, which presses and releases on the window's surface
// make a click, the options panel's toggle and where the focus goes as the panel hides, and the
// centring of the search box. The presenter reads and writes the controls through WindowView
// and keeps no option of its own: the options live in the controls. Each front end's TmainFrm
// builds its controls, implements WindowView on them, forwards its events here and draws.
#pragma once

#include "LookUpCore.h"
#include "rules/WindowRules.h"

#include <string>
#include <string_view>
#include <vector>

namespace lexorin {

class DictionaryLoad;

enum class MouseButton { Left, Right, Middle };

// The controls' state, as the presenter reads and changes it. Setting a value from here raises
// no search event, as every value the program sets.
class WindowView {
public:
    // The search box.
    virtual std::u16string SearchText() const = 0;
    virtual Rect SearchBoxBounds() const = 0; // in the client area
    virtual void MoveSearchBox(int left) = 0;
    // Gives the search box the focus as the program does (FocusCause::Program): its text is
    // selected.
    virtual void FocusSearchBox() = 0;

    // The word-class check list, in list order, and the case-sensitivity switch.
    virtual int ClassCount() const = 0;
    virtual std::u16string ClassName(int index) const = 0;
    virtual bool ClassChecked(int index) const = 0;
    virtual void SetClassChecked(int index, bool checked) = 0;
    virtual bool CaseSensitive() const = 0;

    // The results area: its own line break, and its whole text replaced in one hand-off.
    virtual std::u16string_view LineBreak() const = 0;
    virtual void ShowResults(const ResultText& text) = 0;

    // The options panel; the body aligns its children again as the panel shows or hides.
    virtual bool PanelShown() const = 0;
    virtual void SetPanelShown(bool shown) = 0;
    virtual bool FocusInPanel() const = 0;

    // The client area, of the restored window while it is minimised, and its resolution.
    virtual Rect ClientArea() const = 0;
    virtual bool Minimised() const = 0;
    virtual int Dpi() const = 0;

protected:
    ~WindowView() = default;
};

// The one presenter of a main window: a passive view's logic. Its methods are the window's
// handlers as the front ends' TmainFrm methods of the same names forward them.
class WindowPresenter {
public:
    // FormCreate takes its table from load, the load begun at program entry, when given one;
    // LookUp runs lookUpLines over the unit's table.
    WindowPresenter(WindowView& view, DictionaryLoad* load, LookUpLinesFunction lookUpLines);

    // Checks every word class without an event, then loads the dictionary; a load failure
    // passes out with the marks already set. With the load begun at entry it waits only for
    // the file to be read: the table is taken by the first look-up (AwaitDictionaryRead).
    void FormCreate();
    // Once the window has painted: the load begun at entry may cut its lines now, while the
    // window waits for its first key.
    void WindowPainted();
    // The three search events: the look-up for the whole current text of the search box.
    void Edit1Change();
    // Replaces the text of the results area with the result lines for the query under the
    // options the controls hold. When the table, the scan or the hand-off fails, the area is
    // left empty and the failure passes out.
    void LookUp(std::u16string_view query);
    // Shows or hides the options panel; the focus leaves a panel that hides for the search box.
    void Button1Click();
    // After every change of the client size: centres the search box. While the window is
    // minimised the box stays where the restored width put it.
    void WMSize();

    // The left button on the window's surface. SurfacePress tells whether the press is the
    // surface's, so that the front end holds the mouse until the release; SurfaceRelease
    // whether the release completes a click, which the front end hands to its Button1Click.
    // The second press of a double click is not passed here: a double click counts once.
    bool SurfacePress(Point at, MouseButton button);
    bool SurfaceRelease(Point at, MouseButton button);
    // The press is lost, e.g. to another window taking the mouse.
    void SurfaceCancel() noexcept { surfaceClick_.Cancel(); }

private:
    WordClassList Classes() const;

    WindowView& view_;
    DictionaryLoad* load_;
    const LookUpLinesFunction lookUpLines_;
    SurfaceClick surfaceClick_;
};

} // namespace lexorin
