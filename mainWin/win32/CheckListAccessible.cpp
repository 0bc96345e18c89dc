/*
 * Answers accessibility clients for the check list. WM_GETOBJECT leads to CheckListGetObject,
 * which hands out a COM object, and the announce functions raise events whose child ids a client
 * can bring back to such an object. The object keeps the window's handle, not the list, and looks
 * the list up again on each call that needs it, so a client that outlives the control gets an
 * error rather than a dead pointer. Where an answer depends on a child id, Resolve turns it into
 * an index, with -1 for the list itself. A default action goes back to the control as a posted
 * message.
 */
#include "win32/CheckListAccessible.h"

#include "win32/Controls.h"

#include <oleacc.h>

#include <new>
#include <string_view>
#include <utility>

// The interface ids come from __uuidof: mingw-w64's liboleacc resolves IID_IAccessible to an
// import thunk, not to the id itself.
namespace lexorin::win32 {

namespace {

VARIANT EmptyVariant()
{
    // A VARIANT starts with indeterminate contents; VariantInit makes it VT_EMPTY, which the
    // methods below hand back when they have nothing to name.
    VARIANT v;
    VariantInit(&v);
    return v;
}

// Wraps roles and state bits as well as child ids, since MSAA passes all of them as VT_I4.
VARIANT ChildVariant(LONG child)
{
    VARIANT v = EmptyVariant();
    v.vt = VT_I4;
    v.lVal = child;
    return v;
}

// Ids start at 1 because 0 is CHILDID_SELF, the list itself: item 0 travels as id 1, and Resolve
// takes the 1 off again.
LONG ChildId(int index) { return LONG(index) + 1; }

// Nothing here allocates but the BSTRs: no C++ exception may reach a COM caller.
HRESULT ReturnText(std::wstring_view text, BSTR* out)
{
    *out = SysAllocStringLen(text.data(), UINT(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT ReturnWindowText(HWND hwnd, BSTR* out)
{
    const int length = GetWindowTextLengthW(hwnd);
    *out = SysAllocStringLen(nullptr, UINT(length));
    if (!*out)
        return E_OUTOFMEMORY;
    // SysAllocStringLen reserves one unit beyond the length for the terminator, so length + 1 is
    // the true size of the buffer.
    const int copied = GetWindowTextW(hwnd, *out, length + 1);
    (*out)[copied] = L'\0';
    return S_OK;
}

// S_FALSE with a null string is a success code: the child exists but has no such text, unlike the
// errors for an unknown child or a lost list.
HRESULT ReturnNoText(BSTR* out)
{
    *out = nullptr;
    return S_FALSE;
}

// The items are check boxes: MSAA has no "checkable" state, so a list item without
// STATE_SYSTEM_CHECKED could not be told from one that has no mark at all, while a check box
// reads as "not checked".
class CheckListAccessible final : public IAccessible {
public:
    explicit CheckListAccessible(HWND list) : handle_(list) {}
    // Runs from Release as the count reaches zero. The standard object is there only if
    // accNavigate has needed it.
    ~CheckListAccessible()
    {
        if (standard_)
            standard_->Release();
    }
    // A copy would hold the same standard object without a reference of its own and release it a
    // second time.
    CheckListAccessible(const CheckListAccessible&) = delete;
    CheckListAccessible& operator=(const CheckListAccessible&) = delete;

    // ---- IUnknown ----
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        // All three ids get the same pointer, which also keeps to COM's rule that asking for
        // IUnknown gives one identity for the object.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The result of the decrement is kept in a local because the member is gone after the
        // delete, and because another thread may change the count in between.
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return ULONG(left);
    }

    // ---- IDispatch: clients call the IAccessible methods directly ----
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    // GetTypeInfoCount has reported no type information, so this and the two name-based calls
    // below are refused.
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        return E_NOTIMPL;
    }

    // ---- IAccessible ----
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        if (!parent)
            return E_POINTER;
        *parent = nullptr;
        // The parent has been cleared already, so a client that ignores the error finds null.
        if (!List())
            return CO_E_OBJNOTCONNECTED;
        // A window's client object is the child of the window's own object.
        return AccessibleObjectFromWindow(handle_, DWORD(OBJID_WINDOW), __uuidof(IDispatch),
                                          reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override
    {
        if (!count)
            return E_POINTER;
        const TCheckListBox* list = List();
        *count = list ? list->Count() : 0;
        return list ? S_OK : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        // The cast gives the null its type: ForChild deduces Out from both arguments, and a plain
        // nullptr would not match. For an item, S_FALSE tells the client to go on using this
        // object with the child id.
        return ForChild(child, object, static_cast<IDispatch*>(nullptr), [](TCheckListBox&, int index) {
            return index < 0 ? E_INVALIDARG : S_FALSE; // the items are simple elements
        });
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        // The list is named by its window text, so that text is what a screen reader has to say
        // for the list as a whole.
        return ForChild(child, name, BSTR{}, [&](TCheckListBox& list, int index) {
            return index < 0 ? ReturnWindowText(handle_, name) : ReturnText(list.Item(index), name);
        });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        // Neither the list nor an item has a value, but going through ForChild still clears the
        // output and reports a bad id or a lost list first.
        return ForChild(child, value, BSTR{}, [](TCheckListBox&, int) { return DISP_E_MEMBERNOTFOUND; });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        return NoTextFor(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        return ForChild(child, role, EmptyVariant(), [&](TCheckListBox&, int index) {
            *role = ChildVariant(index < 0 ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_CHECKBUTTON);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return ForChild(child, state, EmptyVariant(), [&](TCheckListBox& list, int index) {
            *state = ChildVariant(LONG(index < 0 ? ListState() : ItemState(list, index)));
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return NoTextFor(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override
    {
        // Either pointer may be null; the ones given are cleared before the call is refused.
        if (file)
            *file = nullptr;
        if (topic)
            *topic = 0;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return NoTextFor(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override
    {
        if (!focus)
            return E_POINTER;
        *focus = EmptyVariant();
        const TCheckListBox* list = List();
        if (!list)
            return CO_E_OBJNOTCONNECTED;
        // The focus belongs to the window, so an item has it by being the selected one. With
        // nothing selected, the list itself is named instead.
        if (GetFocus() != handle_)
            return S_FALSE;
        *focus = ChildVariant(list->Selected() < 0 ? CHILDID_SELF : ChildId(list->Selected()));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override
    {
        if (!selection)
            return E_POINTER;
        *selection = EmptyVariant();
        const TCheckListBox* list = List();
        if (!list)
            return CO_E_OBJNOTCONNECTED;
        // Unlike the focus, a missing selection does not fall back to the list: the variant stays
        // empty.
        if (list->Selected() < 0)
            return S_FALSE;
        *selection = ChildVariant(ChildId(list->Selected()));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return ForChild(child, action, BSTR{}, [&](TCheckListBox& list, int index) {
            // The word names what the action would do next, so a checked item answers "Uncheck".
            // The list itself has no action.
            return index < 0 ? S_FALSE : ReturnText(list.Checked(index) ? L"Uncheck" : L"Check", action);
        });
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override
    {
        TCheckListBox* list;
        int index;
        if (const HRESULT hr = Resolve(child, list, index); FAILED(hr))
            return hr;
        // One item at most is selected: adding, extending or removing a selection has no meaning.
        if (flags & ~(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION) ||
            (index < 0 && flags & SELFLAG_TAKESELECTION))
            return E_INVALIDARG;
        // A refused focus ends the call here, so a request for both flags then selects nothing
        // either.
        if (flags & SELFLAG_TAKEFOCUS) {
            // A hidden or disabled list takes no keystrokes, as for the mouse.
            if (!IsWindowVisible(handle_) || !IsWindowEnabled(handle_))
                return S_FALSE;
            SetFocus(handle_);
        }
        // The index is an item's here, because selecting the list itself was turned away above.
        if (flags & SELFLAG_TAKESELECTION)
            list->Select(index);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override
    {
        if (!left || !top || !width || !height)
            return E_POINTER;
        *left = *top = *width = *height = 0;
        TCheckListBox* list;
        int index;
        if (const HRESULT hr = Resolve(child, list, index); FAILED(hr))
            return hr;
        RECT r;
        if (index < 0)
            GetClientRect(handle_, &r);
        else
            r = list->ItemBounds(index);
        // Both corners go in one call: given two points, MapWindowPoints treats them as a
        // rectangle and keeps left and right in order for a mirrored window. The edges then become
        // a corner and a size, as the caller expects.
        MapWindowPoints(handle_, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
        *left = r.left;
        *top = r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override
    {
        if (!end)
            return E_POINTER;
        *end = EmptyVariant();
        TCheckListBox* list;
        int index;
        if (const HRESULT hr = Resolve(start, list, index); FAILED(hr))
            return hr;
        // From the list itself, first and last child lead inwards and are answered here; other
        // directions lead out of the list.
        if (index < 0) {
            if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
                // An empty list has no child to name. Otherwise the last id equals the count, as
                // ids start at 1: five items answer 1 and 5.
                if (list->Count() == 0)
                    return S_FALSE;
                *end = ChildVariant(direction == NAVDIR_FIRSTCHILD ? 1 : list->Count());
                return S_OK;
            }
            // The list's siblings are the window's business.
            IAccessible* standard = Standard();
            // The start is CHILDID_SELF here, which means the same list to the standard object.
            // Without that object the answer is that there is no neighbour.
            return standard ? standard->accNavigate(direction, start, end) : S_FALSE;
        }
        const int next = Neighbour(*list, index, direction);
        // This test must come before the next one: InvalidDirection is negative too, and would
        // otherwise pass for a missing neighbour.
        if (next == InvalidDirection)
            return E_INVALIDARG;
        if (next < 0)
            return S_FALSE;
        *end = ChildVariant(ChildId(next));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override
    {
        if (!child)
            return E_POINTER;
        *child = EmptyVariant();
        const TCheckListBox* list = List();
        if (!list)
            return CO_E_OBJNOTCONNECTED;
        // The client gives screen coordinates, while ItemAt and the rectangle work in the list's
        // own.
        POINT p{x, y};
        ScreenToClient(handle_, &p);
        RECT client;
        GetClientRect(handle_, &client);
        if (!PtInRect(&client, p))
            return S_FALSE;
        // A point inside the list but on no item hits the list itself; S_FALSE is kept for points
        // outside.
        const int index = list->ItemAt(p);
        *child = ChildVariant(index < 0 ? CHILDID_SELF : ChildId(index));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        TCheckListBox* list;
        int index;
        if (const HRESULT hr = Resolve(child, list, index); FAILED(hr))
            return hr;
        // Matches get_accDefaultAction, which names no action for the list itself.
        if (index < 0)
            return DISP_E_MEMBERNOTFOUND;
        if (!IsWindowEnabled(handle_))
            return E_FAIL;
        // Posted rather than sent, so the client's call returns without waiting for the toggle and
        // whatever follows from it. S_OK therefore means that the message is queued, not that the
        // mark has changed.
        return PostMessageW(handle_, CheckListToggleItem, WPARAM(index), 0) ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Differs from -1, Neighbour's answer for no item there, so that accNavigate can tell a bad
    // direction from the edge of the list.
    static constexpr int InvalidDirection = -2;

    // The list while its window lives: a client may hold this object longer than the control,
    // and a handle may come back for another window.
    TCheckListBox* List() const
    {
        // The class name is compared before From is asked, so a handle that now belongs to a
        // window of another class ends as null.
        wchar_t name[64] = {};
        if (!IsWindow(handle_) || !GetClassNameW(handle_, name, 64) ||
            std::wstring_view(name) != CheckListClassName)
            return nullptr;
        return TCheckListBox::From(handle_);
    }

    // The list and the item that a child id names; index -1 for the list itself.
    HRESULT Resolve(const VARIANT& child, TCheckListBox*& list, int& index) const
    {
        // Both outputs are set before the first return, but the list may be null after a failure:
        // callers must test the result before using it.
        list = List();
        index = -1;
        if (!list)
            return CO_E_OBJNOTCONNECTED;
        // Child ids are accepted as VT_I4 alone; even an empty variant is refused rather than read
        // as the list.
        if (child.vt != VT_I4)
            return E_INVALIDARG;
        if (child.lVal == CHILDID_SELF)
            return S_OK;
        // The count is the present one, so an id kept from a longer list is refused. With five
        // items, ids 1 to 5 become 0 to 4, while 6 and -1 fail.
        if (child.lVal < 1 || child.lVal > list->Count())
            return E_INVALIDARG;
        index = int(child.lVal) - 1;
        return S_OK;
    }

    // Answers about the list (index -1) or the item a child id names, once `out` has been
    // cleared: a null `out`, a list whose window has gone and an unknown child end here.
    template <typename Out, typename Answer>
    HRESULT ForChild(const VARIANT& child, Out* out, Out cleared, Answer&& answer) const
    {
        if (!out)
            return E_POINTER;
        *out = cleared;
        TCheckListBox* list;
        int index;
        if (const HRESULT hr = Resolve(child, list, index); FAILED(hr))
            return hr;
        // The answer runs before this returns, so the callers' lambdas may capture their
        // parameters by reference. The list is not null here, as Resolve has succeeded.
        return std::forward<Answer>(answer)(*list, index);
    }

    HRESULT NoTextFor(const VARIANT& child, BSTR* text) const
    {
        return ForChild(child, text, BSTR{}, [&](TCheckListBox&, int) { return ReturnNoText(text); });
    }

    // What the list and every item share: hidden and disabled with the list's window.
    DWORD WindowState() const
    {
        DWORD state = STATE_SYSTEM_FOCUSABLE;
        if (!IsWindowVisible(handle_))
            state |= STATE_SYSTEM_INVISIBLE;
        if (!IsWindowEnabled(handle_))
            state |= STATE_SYSTEM_UNAVAILABLE;
        return state;
    }

    DWORD ListState() const
    {
        // The list counts as focused whenever its window has the focus, even while the selected
        // item reports the same state.
        return WindowState() | (GetFocus() == handle_ ? STATE_SYSTEM_FOCUSED : 0);
    }

    DWORD ItemState(const TCheckListBox& list, int index) const
    {
        DWORD state = WindowState() | STATE_SYSTEM_SELECTABLE;
        if (list.Checked(index))
            state |= STATE_SYSTEM_CHECKED;
        // The focused state is nested in the selected one to agree with get_accFocus, which names
        // the selected item.
        if (list.Selected() == index) {
            state |= STATE_SYSTEM_SELECTED;
            if (GetFocus() == handle_)
                state |= STATE_SYSTEM_FOCUSED;
        }
        return state;
    }

    // The item beside `index` in a direction: -1 for none, InvalidDirection for a direction
    // that an item has no neighbour in. Up, down, left and right go by the items' cells.
    static int Neighbour(const TCheckListBox& list, int index, LONG direction)
    {
        const RECT cell = list.ItemBounds(index);
        // Stepping one whole cell from the middle lands in the middle of the next cell, clear of
        // its edges. For a cell from 13 to 26 the middle is 19, and one step down gives 32, inside
        // the cell from 26 to 39.
        const POINT middle{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
        const LONG width = cell.right - cell.left, height = cell.bottom - cell.top;
        switch (direction) {
        // Next and previous go by list order, so unlike down and up they can pass from one column
        // to another.
        case NAVDIR_NEXT: return index + 1 < list.Count() ? index + 1 : -1;
        // Needs no test: the index is at least 0, so the lowest result is -1, which already means
        // none.
        case NAVDIR_PREVIOUS: return index - 1;
        case NAVDIR_UP: return list.ItemAt({middle.x, middle.y - height});
        case NAVDIR_DOWN: return list.ItemAt({middle.x, middle.y + height});
        case NAVDIR_LEFT: return list.ItemAt({middle.x - width, middle.y});
        case NAVDIR_RIGHT: return list.ItemAt({middle.x + width, middle.y});
        default: return InvalidDirection;
        }
    }

    // Windows' own object for the list's client area, for what only the window tree knows.
    IAccessible* Standard()
    {
        // Created on first need and kept until the destructor. A failure leaves null, so the next
        // call tries again and there is nothing to release.
        if (!standard_ &&
            FAILED(CreateStdAccessibleObject(handle_, OBJID_CLIENT, __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&standard_))))
            standard_ = nullptr;
        return standard_;
    }

    // Starts at 1 for the creator, which gives that reference up at the end of CheckListGetObject.
    LONG references_ = 1;
    HWND handle_;
    IAccessible* standard_ = nullptr;
};

} // namespace

LRESULT CheckListGetObject(HWND list, WPARAM wParam, LPARAM lParam)
{
    // The object id is a DWORD: on 64-bit Windows lParam may come sign-extended or not.
    if (DWORD(lParam) != DWORD(OBJID_CLIENT))
        return DefWindowProcW(list, WM_GETOBJECT, wParam, lParam);
    // Out of memory gives null instead of an exception, and Windows' default answer then stands in
    // for this object.
    auto* object = new (std::nothrow) CheckListAccessible(list);
    if (!object)
        return DefWindowProcW(list, WM_GETOBJECT, wParam, lParam);
    // If this fails, the result carries the error and the creator's reference is the last one, so
    // the Release below destroys the object.
    const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
    object->Release(); // LresultFromObject holds its own reference
    return result;
}

// The index must be an item's: -1 would turn into id 0 and announce a change of the list itself.
void AnnounceMarkToggled(HWND list, int index)
{
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, list, OBJID_CLIENT, ChildId(index));
}

void AnnounceSelection(HWND list, int index)
{
    if (index < 0)
        return;
    NotifyWinEvent(EVENT_OBJECT_SELECTION, list, OBJID_CLIENT, ChildId(index));
    // As get_accFocus names the selected item, a new selection in a focused list moves the focus
    // too. Without this second event, a client that follows the focus would stay on the old item.
    if (GetFocus() == list)
        AnnounceFocus(list, index);
}

void AnnounceFocus(HWND list, int index)
{
    // With no item selected the list itself has the focus, and Windows raises that event when a
    // window gains it.
    if (index >= 0)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, list, OBJID_CLIENT, ChildId(index));
}

} // namespace lexorin::win32
