#include "mainFrm.h"

#include "Controls.h"
#include "ErrorReport.h"
#include "WindowRules.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShortcut>

#include <cstddef>
#include <limits>
#include <utility>

namespace lexorin::qt {

TmainFrm* mainFrm = nullptr;

namespace {

// The layout is designed at 96 pixels per inch (WindowRules.h); Qt's device-independent pixels
// are those pixels, and Qt scales them, fonts included, to the screen.
QRect ToQRect(const Rect& r) { return {r.Left, r.Top, r.Width, r.Height}; }

QString ToQString(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

QFont DesignedFont(std::u16string_view family, int pixelHeight)
{
    QFont font;
    font.setFamilies({ToQString(family)}); // fontconfig substitutes where missing
    font.setPixelSize(pixelHeight);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    return font;
}

// The colour roles of a surface and of what is drawn on it: text, check marks, frames.
constexpr QPalette::ColorRole SurfaceRoles[] = {
    QPalette::Window, QPalette::WindowText, QPalette::Base,     QPalette::Text,
    QPalette::Button, QPalette::ButtonText, QPalette::Light,    QPalette::Midlight,
    QPalette::Dark,   QPalette::Mid,        QPalette::Shadow,   QPalette::BrightText,
    QPalette::AlternateBase,
};

// Pins a widget's background to white. The given roles, drawn on that white, take the colours
// of a light theme along with it, so text and marks stay dark on white under a dark or
// high-contrast desktop theme; every role not given keeps following the desktop. The selection
// keeps the desktop's own highlight pair, which reads on its own.
template <std::size_t N>
void PinWhite(QWidget* widget, const QPalette::ColorRole (&roles)[N])
{
    const QPalette light(Qt::white, Qt::white); // black text and grey shades on white
    QPalette p = widget->palette();
    for (QPalette::ColorRole role : roles)
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(group, role, light.color(group, role));
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

std::u16string_view View(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

// Suspends the repainting of a widget for its lifetime; on every way out the widget repaints
// once.
class UpdatesSuspended {
public:
    explicit UpdatesSuspended(QWidget* widget) : widget_(widget) { widget_->setUpdatesEnabled(false); }
    ~UpdatesSuspended() { widget_->setUpdatesEnabled(true); }
    UpdatesSuspended(const UpdatesSuspended&) = delete;
    UpdatesSuspended& operator=(const UpdatesSuspended&) = delete;

private:
    QWidget* widget_;
};

} // namespace

TmainFrm::TmainFrm(DictionaryLoad* load, LookUpLinesFunction lookUpLines, QWidget* parent)
    : QWidget(parent), load_(load), lookUpLines_(std::move(lookUpLines))
{
    setWindowTitle(ToQString(WindowCaption));
    setAccessibleDescription(ToQString(WindowDescription));
    setFont(DesignedFont(WindowFontFamily, WindowFontHeight));
    resize(ClientWidth, ClientHeight);

    Edit1 = new TEdit(this);
    Edit1->setGeometry(ToQRect(Edit1Bounds));
    Edit1->setAlignment(Qt::AlignCenter);
    // A query has no length limit; Qt would otherwise cut a paste at 32767 characters.
    Edit1->setMaxLength(std::numeric_limits<int>::max());
    Edit1->setAccessibleName(QStringLiteral("Search"));

    bodyPn = new TPanel(this);
    bodyPn->setGeometry(ToQRect(BodyBounds(ClientWidth, ClientHeight)));
    // Only the body's own background and text: Memo1 inside it keeps the desktop's window
    // colour and window-text colour.
    constexpr QPalette::ColorRole BodyRoles[] = {QPalette::Window, QPalette::WindowText};
    PinWhite(bodyPn, BodyRoles);

    Memo1 = new QPlainTextEdit(bodyPn);
    Memo1->setGeometry(ToQRect(Memo1Bounds));
    Memo1->setFont(DesignedFont(MemoFontFamily, MemoFontHeight));
    Memo1->setReadOnly(true);
    // Read-only still lets the user move through the text and select it with the keyboard.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setFrameStyle(QFrame::NoFrame);
    Memo1->setTabChangesFocus(true);
    Memo1->setFocusPolicy(Qt::StrongFocus);
    Memo1->setAccessibleName(QStringLiteral("Results"));

    pn = new TPanel(bodyPn);
    pn->setGeometry(ToQRect(PanelBounds(ClientWidth + BodyOverhang)));
    pn->hide();

    clbClasses = new TCheckListBox(pn);
    clbClasses->setGeometry(ToQRect(clbClassesBounds));
    clbClasses->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    PinWhite(clbClasses, SurfaceRoles);
    clbClasses->SetColumns(CheckListColumns);
    clbClasses->SetItemHeight(CheckListItemHeight);
    clbClasses->setAccessibleName(QStringLiteral("Word classes"));
    for (std::u16string_view name : WordClassNames) {
        auto* item = new QListWidgetItem(ToQString(name), clbClasses);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked); // the layout stores no marks
    }

    cbCaseSense = new TCheckBox(ToQString(CaseSenseCaption), pn);
    cbCaseSense->setGeometry(ToQRect(cbCaseSenseBounds));
    cbCaseSense->setChecked(true);
    PinWhite(cbCaseSense, SurfaceRoles);

    bodyPn->SetAlignedControls(pn, Memo1);

    setTabOrder(Edit1, Memo1);
    setTabOrder(Memo1, clbClasses);
    setTabOrder(clbClasses, cbCaseSense);

    // Only the user's changes: textEdited, ClickCheck and clicked stay silent when the program
    // sets the text, a mark or the switch. The mouse, the keyboard and the toggle action of an
    // assistive technology all raise them.
    connect(Edit1, &QLineEdit::textEdited, this, [this] { Guarded([this] { Edit1Change(Edit1); }); });
    connect(clbClasses, &TCheckListBox::ClickCheck, this,
            [this] { Guarded([this] { Edit1Change(clbClasses); }); });
    connect(cbCaseSense, &QCheckBox::clicked, this,
            [this] { Guarded([this] { Edit1Change(cbCaseSense); }); });

    // The options panel's key, wherever the focus is in the window.
    auto* panelKey = new QShortcut(QKeySequence(Qt::Key_F2), this);
    static_assert(PanelToggleKeyName == u"F2");
    connect(panelKey, &QShortcut::activated, this, [this] { Guarded([this] { Button1Click(this); }); });
}

void TmainFrm::FormCreate(QObject*)
{
    for (int i = 0, n = clbClasses->count(); i < n; ++i)
        clbClasses->item(i)->setCheckState(Qt::Checked);
    if (load_)
        LoadDictionary(*load_);
    else
        LoadDictionary();
}

void TmainFrm::Edit1Change(QObject*) { LookUp(Edit1->text()); }

WordClassList TmainFrm::CheckedClasses() const
{
    return GatherWordClasses(
        clbClasses->count(), [this](int i) { return clbClasses->item(i)->text().toStdU16String(); },
        [this](int i) { return clbClasses->item(i)->checkState() == Qt::Checked; });
}

void TmainFrm::LookUp(const QString& query)
{
    UpdatesSuspended suspended(Memo1);
    Memo1->clear();
    // A text document's own line break: each result becomes one block.
    Memo1->setPlainText(ToQString(LookUpText(lookUpLines_, View(query), cbCaseSense->isChecked(),
                                             CheckedClasses(), Dictionary, u"\n")));
}

void TmainFrm::Button1Click(QObject*)
{
    const QWidget* focus = focusWidget(); // also while another window is active
    const PanelToggle toggle = TogglePanel(pn->isVisibleTo(bodyPn), focus && pn->isAncestorOf(focus));
    if (toggle.FocusToSearchBox)
        Edit1->setFocus(Qt::OtherFocusReason);
    pn->setVisible(toggle.Shown); // the body re-aligns Memo1 at once
}

void TmainFrm::WMSize()
{
    // width() is the restored client width while the window is minimised, so the box stays.
    Edit1->move(EditLeft(width(), Edit1->width()), Edit1->y());
}

void TmainFrm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The body is anchored on all four sides to the designed client area.
    bodyPn->setGeometry(ToQRect(BodyBounds(width(), height())));
    Guarded([this] { WMSize(); });
}

void TmainFrm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Guarded([this] { WMSize(); });
}

void TmainFrm::mousePressEvent(QMouseEvent* event)
{
    // Only the window's own surface gets here: every control takes or stops its own clicks.
    surfaceClick_.Press(event->button() == Qt::LeftButton);
    event->accept();
}

void TmainFrm::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is no new click: the first one already counted.
    event->accept();
}

void TmainFrm::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (surfaceClick_.Release(event->button() == Qt::LeftButton,
                              rect().contains(event->position().toPoint())))
        Guarded([this] { Button1Click(this); });
}

} // namespace lexorin::qt
