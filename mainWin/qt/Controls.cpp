#include "qt/Controls.h"

#include "qt/AccessibleControls.h"
#include "rules/WindowRules.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace lexorin::qt {

namespace {
QRect ToQRect(const Rect& r) { return {r.Left, r.Top, r.Width, r.Height}; }
Rect FromQRect(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }
} // namespace

// ---- TPanel ----

TPanel::TPanel(QWidget* parent) : QWidget(parent)
{
    // Qt hands a click that no child took to the parent; a panel is no part of the window's
    // own surface, so its clicks end here.
    setAttribute(Qt::WA_NoMousePropagation);
}

void TPanel::SetAlignedControls(QWidget* top, QWidget* client)
{
    top_ = top;
    client_ = client;
    top->installEventFilter(this);
    AlignControls();
}

void TPanel::AlignControls()
{
    if (!top_ || !client_)
        return;
    top_->setGeometry(ToQRect(PanelBounds(width())));
    client_->setGeometry(ToQRect(MemoBounds(width(), height(), top_->isVisibleTo(this))));
}

void TPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    AlignControls();
}

bool TPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Sent to the child itself whenever it is shown or hidden, also while this panel is not
    // on screen yet, so the layout never lags behind the child's visibility.
    if (watched == top_ &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        AlignControls();
    return QWidget::eventFilter(watched, event);
}

// ---- TEdit ----

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    // A selection kept while the window is in the background is not shown.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Inactive, QPalette::Base));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Inactive, QPalette::Text));
    setPalette(p);
}

namespace {

FocusCause CauseOf(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::MouseFocusReason:
        return FocusCause::Mouse;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::MenuBarFocusReason:
        return FocusCause::Keyboard;
    case Qt::ActiveWindowFocusReason:
        return FocusCause::Activation;
    case Qt::PopupFocusReason: // the box's context menu, the only popup over it
        return FocusCause::OwnPopup;
    default:
        return FocusCause::Program;
    }
}

} // namespace

void TEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (SelectsWholeText(CauseOf(event->reason())))
        selectAll();
}

QString TEdit::FirstLine(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\r' || text[i] == u'\n')
            return text.left(i);
    return text;
}

void TEdit::PasteFirstLine(QClipboard::Mode mode)
{
    // As QLineEdit pastes: an empty clipboard still replaces a selection.
    const QString line = FirstLine(QGuiApplication::clipboard()->text(mode));
    if (!line.isEmpty() || hasSelectedText())
        insert(line); // one edit, one textEdited
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) { // Ctrl+V, Shift+Insert
        PasteFirstLine(QClipboard::Clipboard);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // Where the platform has a selection clipboard, the middle button pastes it at the caret,
    // which its press has placed.
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        PasteFirstLine(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // The menu's Paste is the action that Qt connects to paste(); it is made to paste the
    // first line instead.
    for (QAction* action : menu->actions()) {
        if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
            disconnect(action, &QAction::triggered, this, &QLineEdit::paste))
            connect(action, &QAction::triggered, this,
                    [this] { PasteFirstLine(QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TEdit::dropEvent(QDropEvent* event)
{
    const QMimeData* dropped = event->mimeData();
    const QString text = dropped && dropped->hasText() ? dropped->text() : QString();
    const QString line = FirstLine(text);
    if (line.size() == text.size()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // The same drop, carrying only the first line.
    QMimeData cut;
    cut.setText(line);
    QDropEvent drop(event->position(), event->possibleActions(), &cut, event->buttons(),
                    event->modifiers(), event->type());
    drop.setDropAction(event->dropAction());
    drop.setAccepted(false);
    QLineEdit::dropEvent(&drop);
    event->setDropAction(drop.dropAction());
    event->setAccepted(drop.isAccepted());
}

// ---- TCheckBox ----

TCheckBox::TCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    InstallAccessibleControls();
}

// ---- TCheckListBox ----

TCheckListBox::TCheckListBox(QWidget* parent)
    : QListWidget(parent), delegate_(new TCheckListDelegate(this))
{
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSpacing(0);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(delegate_);
    UpdateGrid();
    InstallAccessibleControls();
    // Assistive technologies hear of every change of a mark, the program's included.
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!QAccessible::isActive())
            return;
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        event.setChild(row(item));
        QAccessible::updateAccessibility(&event);
    });
}

void TCheckListBox::SetColumns(int columns)
{
    columns_ = columns < 1 ? 1 : columns;
    UpdateGrid();
}

void TCheckListBox::SetItemHeight(int height)
{
    itemHeight_ = height;
    UpdateGrid();
}

QRect TCheckListBox::CheckArea(const QRect& itemRect)
{
    return ToQRect(lexorin::CheckArea(FromQRect(itemRect)));
}

void TCheckListBox::UpdateGrid()
{
    // Each column is an equal share of the inner width, rounded down; a column is filled
    // from the top before the next one begins.
    const CheckListGrid grid(viewport()->width(), viewport()->height(), itemHeight_, columns_);
    const QSize cell(grid.ColumnWidth(), itemHeight_);
    delegate_->SetItemSize(cell);
    setGridSize(cell);
}

void TCheckListBox::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    UpdateGrid();
}

void TCheckListBox::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event); // selects the item under the pointer
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    QListWidgetItem* item = itemAt(at);
    if (item && CheckArea(visualItemRect(item)).contains(at))
        ToggleByUser(item);
}

void TCheckListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is a press like the first one.
    mousePressEvent(event);
}

void TCheckListBox::keyPressEvent(QKeyEvent* event)
{
    const auto commandKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event->key() == Qt::Key_Space && !(event->modifiers() & commandKeys)) {
        // Qt would toggle the current item even when nothing is selected.
        if (QListWidgetItem* item = currentItem(); item && item->isSelected())
            ToggleByUser(item);
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

bool TCheckListBox::edit(const QModelIndex&, EditTrigger, QEvent*) { return false; }

void TCheckListBox::ToggleByUser(QListWidgetItem* item)
{
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    emit ClickCheck();
}

// ---- TCheckListDelegate ----

QSize TCheckListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return itemSize_;
}

void TCheckListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    painter->save();
    const QRect area = TCheckListBox::CheckArea(option.rect);
    const QPalette::ColorGroup group =
        (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;

    const QRect box = ToQRect(CheckBoxRect(FromQRect(option.rect)));
    painter->fillRect(box, option.palette.brush(group, QPalette::Base));
    painter->setPen(option.palette.color(group, QPalette::Dark));
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    if (index.data(Qt::CheckStateRole).toInt() == Qt::Checked) {
        QPainterPath tick;
        tick.moveTo(box.left() + 2.5, box.top() + 5.5);
        tick.lineTo(box.left() + 4.5, box.top() + 7.5);
        tick.lineTo(box.left() + 8.5, box.top() + 3.0);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(option.palette.color(group, QPalette::Text), 1.6));
        painter->drawPath(tick);
        painter->setRenderHint(QPainter::Antialiasing, false);
    }

    const QRect textRect = option.rect.adjusted(area.width() + 1, 0, 0, 0);
    QPalette::ColorRole textRole = QPalette::Text;
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(textRect, option.palette.brush(group, QPalette::Highlight));
        textRole = QPalette::HighlightedText;
    }
    painter->setPen(option.palette.color(group, textRole));
    painter->setFont(option.font);
    painter->drawText(textRect.adjusted(2, 0, 0, 0),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = textRect;
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.backgroundColor = option.palette.color(group, QPalette::Highlight);
        const QWidget* widget = option.widget;
        (widget ? widget->style() : QApplication::style())
            ->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

} // namespace lexorin::qt
