/*
 * Carries out the window's handlers: each reads the controls through the view, asks the shared
 * rules for a decision and writes the answer back through the view. A look-up gathers its options
 * afresh from the controls, so there is no copy here to keep in step. With a load handed in,
 * FormCreate waits on it and each look-up calls TakeDictionary before it uses the shared table;
 * without one, FormCreate loads the table itself.
 */
#include "rules/WindowPresenter.h"

#include "Dictionary.h"
#include "DictionaryLoad.h"

#include <utility>

namespace lexorin {

WindowPresenter::WindowPresenter(WindowView& view, DictionaryLoad* load, LookUpLinesFunction lookUpLines)
    : view_(view), load_(load), lookUpLines_(std::move(lookUpLines))
{
}

void WindowPresenter::FormCreate()
{
    for (int i = 0, n = view_.ClassCount(); i < n; ++i)
        view_.SetClassChecked(i, true);
    if (load_)
        AwaitDictionaryRead(*load_);
    else
        LoadDictionary();
}

void WindowPresenter::WindowPainted()
{
    if (load_)
        load_->CutLinesNow();
}

void WindowPresenter::Edit1Change() { LookUp(view_.SearchText()); }

WordClassList WindowPresenter::Classes() const
{
    return GatherWordClasses(
        view_.ClassCount(), [this](int i) { return view_.ClassName(i); },
        [this](int i) { return view_.ClassChecked(i); });
}

void WindowPresenter::LookUp(std::u16string_view query)
{
    // The area is replaced, not emptied and then filled: one hand-off, one repaint. A look-up
    // that fails leaves it empty, as one that had cleared it first.
    try {
        // Taken inside the try, so that a table that cannot be had empties the area just as a
        // failed scan does.
        if (load_)
            TakeDictionary(*load_);
        const std::vector<std::u16string> lines =
            lookUpLines_(query, view_.CaseSensitive(), Classes(), Dictionary);
        view_.ShowResults(ResultText(lines, view_.LineBreak()));
    } catch (...) {
        view_.ShowResults(ResultText({}, view_.LineBreak()));
        throw;
    }
}

void WindowPresenter::Button1Click()
{
    const PanelToggle toggle = TogglePanel(view_.PanelShown(), view_.FocusInPanel());
    // The focus moves while the panel is still shown; hiding it first would leave the keys with a
    // hidden control for a moment.
    if (toggle.FocusToSearchBox)
        view_.FocusSearchBox();
    view_.SetPanelShown(toggle.Shown);
}

void WindowPresenter::WMSize()
{
    if (view_.Minimised())
        return;
    const Rect box = view_.SearchBoxBounds();
    view_.MoveSearchBox(EditLeft(view_.ClientArea().Width, box.Width));
}

bool WindowPresenter::SurfacePress(Point at, MouseButton button)
{
    if (!OnWindowSurface(at, view_.SearchBoxBounds(), view_.ClientArea().Width, view_.Dpi()))
        return false;
    // A press of another button still counts as the surface's, but it arms no click.
    surfaceClick_.Press(button == MouseButton::Left);
    return true;
}

bool WindowPresenter::SurfaceRelease(Point at, MouseButton button)
{
    return surfaceClick_.Release(button == MouseButton::Left, view_.ClientArea().Contains(at));
}

} // namespace lexorin
