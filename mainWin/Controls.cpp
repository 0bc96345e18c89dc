#include "Controls.h"

#include "WindowRules.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace lexorin {

// ---- TPanel ----

TPanel::TPanel(QWidget* parent) : QWidget(parent)
{
    // Qt hands a click that no child took to the parent; a panel is no part of the window's
    // own surface, so its clicks end here.
    setAttribute(Qt::WA_NoMousePropagation);
}

void TPanel::SetTopControl(QWidget* control)
{
    top_ = control;
    control->installEventFilter(this);
    AlignControls();
}

void TPanel::SetClientControl(QWidget* control, int margin)
{
    client_ = control;
    clientMargin_ = margin;
    AlignControls();
}

void TPanel::AlignControls()
{
    QRect free = rect();
    if (top_ && top_->isVisibleTo(this)) {
        top_->setGeometry(free.left(), free.top(), free.width(), top_->height());
        free.setTop(free.top() + top_->height());
    }
    if (client_) {
        const int m = clientMargin_;
        client_->setGeometry(free.left() + m, free.top() + m, free.width() - 2 * m,
                             free.height() - 2 * m);
    }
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

void TEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Qt selects on Tab, Backtab and shortcuts; focus set by the program counts as well. The
    // mouse places the caret, and a window or popup coming back leaves the selection as it was.
    if (event->reason() == Qt::OtherFocusReason)
        selectAll();
}

// ---- TCheckListBox ----

namespace {
QRect ToQRect(const Rect& r) { return {r.Left, r.Top, r.Width, r.Height}; }
Rect FromQRect(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }
} // namespace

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

} // namespace lexorin
