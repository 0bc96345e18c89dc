#include "qt/mainFrm.h"

#include "qt/Controls.h"
#include "qt/ErrorReport.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTimer>

#include <cstddef>
#include <limits>
#include <utility>

namespace lexorin::qt {

TmainFrm* mainFrm = nullptr;

namespace {

// The layout is designed at 96 pixels per inch (rules/WindowRules.h); Qt's device-independent
// pixels are those pixels, and Qt scales them, fonts included, to the screen.
QRect ToQRect(const Rect& r) { return {r.Left, r.Top, r.Width, r.Height}; }

QString ToQString(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

std::u16string_view Utf16(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

QFont DesignedFont(std::u16string_view family, int pixelHeight)
{
    QFont font;
    font.setFamilies({ToQString(family)}); // fontconfig substitutes where missing
    font.setPixelSize(pixelHeight);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    return font;
}

Qt::Key QtKey(Key key) { return key == Key::F2 ? Qt::Key_F2 : Qt::Key_unknown; }

MouseButton ButtonOf(const QMouseEvent* event)
{
    switch (event->button()) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    default:
        return MouseButton::Middle;
    }
}

Point PointOf(const QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    return {at.x(), at.y()};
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

} // namespace

// ---- The controls' state, for the presenter ----

class TmainFrm::View final : public WindowView {
public:
    explicit View(TmainFrm& window) : w_(window) {}

    std::u16string SearchText() const override { return w_.Edit1->text().toStdU16String(); }
    Rect SearchBoxBounds() const override
    {
        const QRect r = w_.Edit1->geometry();
        return {r.x(), r.y(), r.width(), r.height()};
    }
    void MoveSearchBox(int left) override { w_.Edit1->move(left, w_.Edit1->y()); }
    void FocusSearchBox() override { w_.Edit1->setFocus(Qt::OtherFocusReason); } // TEdit selects

    int ClassCount() const override { return w_.clbClasses->count(); }
    std::u16string ClassName(int index) const override { return w_.clbClasses->item(index)->text().toStdU16String(); }
    bool ClassChecked(int index) const override { return w_.clbClasses->item(index)->checkState() == Qt::Checked; }
    void SetClassChecked(int index, bool checked) override
    {
        w_.clbClasses->item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    bool CaseSensitive() const override { return w_.cbCaseSense->isChecked(); }

    // A text document's own line break: one block a line.
    std::u16string_view LineBreak() const override { return u"\n"; }
    void ShowResults(const ResultText& text) override
    {
        QString shown(qsizetype(text.Size()), Qt::Uninitialized);
        text.WriteTo(reinterpret_cast<char16_t*>(shown.data()));
        w_.Memo1->setPlainText(shown);
    }

    bool PanelShown() const override { return w_.pn->isVisibleTo(w_.bodyPn); }
    void SetPanelShown(bool shown) override { w_.pn->setVisible(shown); } // the body re-aligns Memo1 at once
    bool FocusInPanel() const override
    {
        const QWidget* focus = w_.focusWidget(); // also while another window is active
        return focus && w_.pn->isAncestorOf(focus);
    }

    Rect ClientArea() const override { return {0, 0, w_.width(), w_.height()}; }
    // width() stays the restored client width while the window is minimised.
    bool Minimised() const override { return w_.isMinimized(); }
    int Dpi() const override { return DesignedDpi; }

private:
    TmainFrm& w_;
};

TmainFrm::TmainFrm(DictionaryLoad* load, LookUpLinesFunction lookUpLines, QWidget* parent)
    : QWidget(parent), view_(std::make_unique<View>(*this)), presenter_(*view_, load, std::move(lookUpLines))
{
    CreateControls();
    SetColours();
    ConnectEvents();
}

TmainFrm::~TmainFrm() = default;

// The controls with their designed places, fonts and behaviour, in tab order.
void TmainFrm::CreateControls()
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

    bodyPn->SetAlignedControls(pn, Memo1);

    setTabOrder(Edit1, Memo1);
    setTabOrder(Memo1, clbClasses);
    setTabOrder(clbClasses, cbCaseSense);
}

// The white body and the white surfaces of the options panel, whatever the desktop's theme.
void TmainFrm::SetColours()
{
    // Only the body's own background and text: Memo1 inside it keeps the desktop's window
    // colour and window-text colour.
    constexpr QPalette::ColorRole BodyRoles[] = {QPalette::Window, QPalette::WindowText};
    PinWhite(bodyPn, BodyRoles);
    PinWhite(clbClasses, SurfaceRoles);
    PinWhite(cbCaseSense, SurfaceRoles);
}

// The user's changes to the three search controls, and the options panel's key.
void TmainFrm::ConnectEvents()
{
    // Only the user's changes: textEdited, ClickCheck and clicked stay silent when the program
    // sets the text, a mark or the switch. The mouse, the keyboard and the toggle action of an
    // assistive technology all raise them.
    connect(Edit1, &QLineEdit::textEdited, this, [this] { Guarded([this] { Edit1Change(Edit1); }); });
    connect(clbClasses, &TCheckListBox::ClickCheck, this,
            [this] { Guarded([this] { Edit1Change(clbClasses); }); });
    connect(cbCaseSense, &QCheckBox::clicked, this,
            [this] { Guarded([this] { Edit1Change(cbCaseSense); }); });

    // The options panel's key, wherever the focus is in the window: a shortcut of the key
    // alone, which Qt matches without modifiers, and not repeated while the key is held down
    // (TogglesPanel).
    auto* panelKey = new QShortcut(QKeySequence(QtKey(PanelToggleKey)), this);
    panelKey->setAutoRepeat(false);
    connect(panelKey, &QShortcut::activated, this, [this] { Guarded([this] { Button1Click(this); }); });
}

void TmainFrm::FormCreate(QObject*) { presenter_.FormCreate(); }

void TmainFrm::Edit1Change(QObject*) { presenter_.Edit1Change(); }

void TmainFrm::LookUp(const QString& query) { presenter_.LookUp(Utf16(query)); }

void TmainFrm::Button1Click(QObject*) { presenter_.Button1Click(); }

void TmainFrm::WMSize() { presenter_.WMSize(); }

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
    presenter_.SurfacePress(PointOf(event), ButtonOf(event));
    event->accept();
}

void TmainFrm::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is no new click: the first one already counted.
    event->accept();
}

void TmainFrm::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Told once this first pass of painting has reached the screen, not in the middle of it.
    if (!painted_) {
        painted_ = true;
        QTimer::singleShot(0, this, [this] { presenter_.WindowPainted(); });
    }
}

void TmainFrm::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (presenter_.SurfaceRelease(PointOf(event), ButtonOf(event)))
        Guarded([this] { Button1Click(this); });
}

} // namespace lexorin::qt
