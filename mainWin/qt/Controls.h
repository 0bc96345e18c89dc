// The control kinds the main window is made of, where Qt's own widgets behave differently from
// what the window needs: a check box whose accessible toggle is a click, a panel that aligns its
// children and keeps clicks to itself, an edit box that selects its text when it gets the focus
// other than by the mouse, and a check list that toggles marks on a press of the check box or
// the space bar and tells only those user toggles apart.
#pragma once

#include <QCheckBox>
#include <QClipboard>
#include <QListWidget>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QWidget>

namespace lexorin::qt {

// A plain panel. As the body, it aligns two children by the body's alignment rule: the options
// panel at its top, at full width, and the results area in the rest with a margin on every
// side; both follow every resize of the body and every change of the options panel's
// visibility at once. Clicks that its children leave unhandled stop here instead of reaching
// the window behind it.
class TPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent);

    void SetAlignedControls(QWidget* top, QWidget* client);
    void AlignControls();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* top_ = nullptr;
    QWidget* client_ = nullptr;
};

// A single-line edit box that selects its whole text whenever it gets the focus other than by
// the mouse (SelectsWholeText), and hides its selection while the window is inactive. Text that arrives with line
// breaks (a paste by key or menu, the middle button's paste of the selection, a drop) is taken
// up to its first CR or LF, in one edit.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent);

    // What a single line keeps of inserted text: all that precedes its first CR or LF.
    static QString FirstLine(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void PasteFirstLine(QClipboard::Mode mode);
};

class TCheckListDelegate;
class TCheckListItemAccessible;

// A list of items with a two-state check mark each, laid out in columns filled from top to
// bottom. ClickCheck is emitted after every mark the user toggles, and never for a mark set by
// the program.
class TCheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TCheckListBox(QWidget* parent);

    void SetColumns(int columns);
    void SetItemHeight(int height);

    // The part of an item's rectangle that a press toggles: its check box at the left edge.
    static QRect CheckArea(const QRect& itemRect);

signals:
    void ClickCheck();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Items are never edited in place; this also keeps Qt's delegate from toggling marks on a
    // mouse release, which would make a second, differently timed toggle.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    // A mark toggled by the user: the mouse, the space bar or an assistive technology's toggle
    // action.
    void ToggleByUser(QListWidgetItem* item);
    void UpdateGrid();
    friend class TCheckListItemAccessible;

    TCheckListDelegate* delegate_;
    int columns_ = 1;
    int itemHeight_ = 13;
};

// A two-state check box. For assistive technologies its toggle and press actions are clicks:
// they change the mark and emit clicked, as the mouse and the space bar do.
class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    TCheckBox(const QString& text, QWidget* parent);
};

// Paints a check list item as a flat check box followed by its name.
class TCheckListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Every item takes one cell of the list's grid.
    void SetItemSize(const QSize& size) { itemSize_ = size; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    QSize itemSize_;
};

} // namespace lexorin::qt
