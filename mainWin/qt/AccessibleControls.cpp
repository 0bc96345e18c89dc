/*
 * Describes the check box and the check list to assistive technologies through Qt's accessibility
 * interfaces. Once the factory is installed, Qt calls it with a class name and an object and gets
 * back the matching wrapper. The list's wrapper creates an interface for an item when it is first
 * asked for, keeps its id by row, and deletes the interfaces it registered when it is itself
 * destroyed. Actions go through the same controls' click and toggle methods, so that a change made
 * by a screen reader takes the user's path.
 */
#include "qt/AccessibleControls.h"

#include "qt/Controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <cstddef>
#include <vector>

namespace lexorin::qt {

namespace {

// In a control's text "&" marks the shortcut letter and is not shown, so it must not turn up in
// the spoken name.
QString WithoutMnemonic(QString text) { return text.remove(u'&'); }

// The check box as assistive technologies see it. Qt's own toggle action would set the mark
// without a click, so the look-up would not run.
class TCheckBoxAccessible : public QAccessibleWidget {
public:
    explicit TCheckBoxAccessible(TCheckBox* box) : QAccessibleWidget(box, QAccessible::CheckBox) {}

    QString text(QAccessible::Text t) const override
    {
        // A name set explicitly on the widget takes precedence; the caption serves only when there
        // is none.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return WithoutMnemonic(Box()->text());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = Box()->isChecked();
        return s;
    }
    QStringList actionNames() const override
    {
        return QStringList{toggleAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        // Both names end in the same click. They are handled here and never passed on, so a
        // disabled box ignores them instead of falling back to the base class's action.
        if (action == toggleAction() || action == pressAction()) {
            if (Box()->isEnabled())
                Box()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    TCheckBox* Box() const { return static_cast<TCheckBox*>(widget()); }
};

} // namespace

// One item of a check list: a list item with a two-state mark and a toggle action that toggles
// the mark as the user does.
class TCheckListItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Holds the row and not the item, so the interface speaks for whatever item stands at that row
    // now. It turns invalid when the list gets shorter than that, or when the list is destroyed
    // and the QPointer becomes null.
    TCheckListItemAccessible(TCheckListBox* list, int row) : list_(list), row_(row) {}

    bool isValid() const override { return list_ && row_ < list_->count(); }
    // A list item is no QObject, so Qt cannot find this interface through an object; it is reached
    // by its registered id instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return list_ ? list_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(list_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? Item()->text() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The item's rectangle is relative to the viewport, while assistive technologies expect
        // screen coordinates; only the corner needs mapping, as the size stays the same.
        const QRect r = list_->visualItemRect(Item());
        return {list_->viewport()->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        const QListWidgetItem* item = Item();
        s.selectable = true;
        s.selected = item->isSelected();
        s.focusable = true;
        // The keyboard focus belongs to the list widget, so an item counts as focused only while
        // it is the current one and the list has the focus.
        s.focused = list_->hasFocus() && list_->currentItem() == item;
        s.checkable = true;
        s.checked = item->checkState() == Qt::Checked;
        s.invisible = !list_->isVisible();
        // Scrolled out of view is reported apart from hidden: the item still exists and can be
        // reached by scrolling.
        s.offscreen = !list_->viewport()->rect().intersects(list_->visualItemRect(item));
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: with two base classes the action part lies at another address than the
        // object's start, and the void pointer returned must point to that part.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString& action) override
    {
        // The interface may outlive its row or be used while the list is disabled; in both cases
        // the action does nothing.
        if (action == toggleAction() && isValid() && list_->isEnabled())
            list_->ToggleByUser(Item());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QListWidgetItem* Item() const { return list_->item(row_); }

    QPointer<TCheckListBox> list_;
    int row_;
};

namespace {

// The check list as assistive technologies see it: a list whose children are its items.
class TCheckListBoxAccessible : public QAccessibleWidget {
public:
    explicit TCheckListBoxAccessible(TCheckListBox* list) : QAccessibleWidget(list, QAccessible::List)
    {
    }
    ~TCheckListBoxAccessible() override
    {
        // Registered interfaces stay in Qt's cache until they are deleted by id. An id of 0 marks
        // a row nobody has asked about.
        for (QAccessible::Id id : items_)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }
    TCheckListBoxAccessible(const TCheckListBoxAccessible&) = delete;
    TCheckListBoxAccessible& operator=(const TCheckListBoxAccessible&) = delete;

    int childCount() const override { return List()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= List()->count())
            return nullptr;
        // Rows added since the last call get empty slots. The vector is not cut when the list
        // shrinks; the slots beyond the end stay unreachable through the range check above and are
        // freed in the destructor.
        if (items_.size() < std::size_t(List()->count()))
            items_.resize(std::size_t(List()->count()), 0);
        QAccessible::Id& id = items_[std::size_t(index)];
        // Created once per row, so that repeated queries return the same interface and
        // indexOfChild can compare pointers.
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new TCheckListItemAccessible(List(), index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Searches only the interfaces already handed out; a child that was never created cannot
        // be the one asked about.
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i] && QAccessible::accessibleInterface(items_[i]) == child)
                return int(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The position comes in screen coordinates and itemAt wants those of the viewport. A point
        // below the last item hits nothing and gives null.
        const QPoint at = List()->viewport()->mapFromGlobal(QPoint(x, y));
        const QListWidgetItem* item = List()->itemAt(at);
        return item ? child(List()->row(item)) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        if (List()->hasFocus() && List()->currentItem())
            return child(List()->currentRow());
        return nullptr;
    }

private:
    TCheckListBox* List() const { return static_cast<TCheckListBox*>(widget()); }
    // Indexed by row, 0 where no interface exists yet; mutable because the const child() fills it
    // on demand.
    mutable std::vector<QAccessible::Id> items_;
};

// Qt asks with the object's own class name first and then with those of its base classes, so a
// class derived from either control is served too. Null means "not mine" and leaves the object to
// other factories or to Qt's own wrappers. The casts rely on the name matching the object's class
// or a base of it.
QAccessibleInterface* AccessibleControl(const QString& className, QObject* object)
{
    if (className == QLatin1String(TCheckListBox::staticMetaObject.className()))
        return new TCheckListBoxAccessible(static_cast<TCheckListBox*>(object));
    if (className == QLatin1String(TCheckBox::staticMetaObject.className()))
        return new TCheckBoxAccessible(static_cast<TCheckBox*>(object));
    return nullptr;
}

} // namespace

void InstallAccessibleControls()
{
    // A local static is initialised once, so further calls do not install the factory again; the
    // comma expression only supplies a value to initialise it with.
    static const bool installed = (QAccessible::installFactory(&AccessibleControl), true);
    (void)installed;
}


} // namespace lexorin::qt
