// The main window, driven with real key and mouse events on the offscreen platform: the table
// of window behaviours, and what Qt adds (editing, the clipboard, painting, accessibility).
#include "Dictionary.h"
#include "Exceptions.h"
#include "QtTestSupport.h"
#include "WindowBehaviours.h"
#include "qt/Controls.h"
#include "qt/mainFrm.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

using namespace lexorin;
using namespace lexorin::qt;
using lexorin::testing::BoxWatcher;

namespace {

// The size is passed explicitly, so the bytes are copied whole even if they contain a NUL.
const QByteArray SampleData(behaviours::SampleData.data(), qsizetype(behaviours::SampleData.size()));

// The classes' rows and columns: filled top to bottom, four rows, three columns.
QRect ItemCell(int index) { return {(index / 4) * 153, (index % 4) * 13, 153, 13}; }

// Converts the Latin-1 name to UTF-16 for the behaviours function of the same name; the qualified
// call keeps this wrapper from calling itself.
int ClassIndex(const char* name) { return behaviours::ClassIndex(QString::fromLatin1(name).toStdU16String()); }

// Gives the memo's lines for comparison with an expected list.
QStringList Lines(const QPlainTextEdit* memo)
{
    const QString text = memo->toPlainText();
    // Splitting an empty string yields one empty string, not an empty list, so an empty memo is
    // handled apart and counts as zero lines.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// What the window's look-up does when it is next called: None lets it answer, each other value
// makes it throw one kind of exception.
enum class Failure { None, OwnException, Abort, OutOfMemory };

// A value the program sets, which raises no search event.
enum class ProgramChange { CaseSwitch, ClassMark, SearchText };

// WCAG's relative luminance of an sRGB colour and the contrast ratio of two colours.
double Luminance(QRgb rgb)
{
    // Undoes the sRGB encoding of one 0-255 channel: a straight line near black, a power curve
    // above it. For example 0 gives 0, 255 gives 1, and 53 (about 0.208) takes the curve and gives
    // about 0.036.
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The three weights add up to 1, so white has luminance 1 and black 0.
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

// The order of the arguments does not matter, because the lighter colour goes on top. White on
// black gives 1.05 / 0.05 = 21, the largest ratio; two equal colours give 1.
double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The highest contrast of any pixel in area against the colour at background: the strokes of
// the text drawn there.
double TextContrast(const QImage& image, const QRect& area, QPoint background)
{
    const QRgb ground = image.pixel(background);
    // 1.0 is the lowest ratio possible, so an area that holds nothing but the background colour
    // returns 1.0 and fails the callers' thresholds.
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, Contrast(image.pixel(x, y), ground));
    // The maximum is used because smoothed glyph edges are blends of text and background; the
    // strokes' cores carry the real text colour.
    return best;
}

// The highest contrast between the pixels of two renderings of the same area that differ only
// in a check mark: the mark against what it is drawn on.
double MarkContrast(const QImage& checked, const QImage& unchecked, const QRect& area)
{
    // Pixels that are the same in both pictures give 1.0, so whatever did not change between them,
    // such as the box's border, has no effect. Both pictures must cover the area.
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, Contrast(checked.pixel(x, y), unchecked.pixel(x, y)));
    return best;
}

// Takes the length from the view, so a character in the middle of the text cannot end it early.
QString U16(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// RGB32 has no transparency: each pixel reads back as an opaque colour, which can be compared
// directly with a QColor.
QImage Render(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QPalette DarkPalette()
{
    // The constructor derives the remaining roles from the button and window colours; the calls
    // that follow replace those that a dark desktop sets itself.
    QPalette p(QColor(53, 53, 53), QColor(53, 53, 53));
    const QColor text(238, 238, 236);
    p.setColor(QPalette::Base, QColor(45, 45, 45));
    p.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, text);
    p.setColor(QPalette::Highlight, QColor(21, 83, 158));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// The table's steps as real input to the window: mouse and keys arrive at the window and Qt
// routes them to what lies under the pointer or has the focus. QTest stamps the events with a
// clock of its own that moves past the double-click interval after each release, so two clicks
// in a row never make a double click and no step waits in real time.
class QtDriver final : public behaviours::WindowDriver {
public:
    // Both arguments are kept as references: they must outlive the driver, and LookUps() reads the
    // fixture's counter as it stands at that moment.
    QtDriver(TmainFrm& window, const int& lookUps) : w_(window), lookUps_(lookUps) {}

    void Type(std::u16string_view text) override
    {
        // Each UTF-16 unit is narrowed to one char for QTest, so the steps can type only
        // characters that fit in a char. Keys go to the window, and Qt hands them to the widget
        // with the focus.
        for (char16_t c : text)
            QTest::keyClick(w_.windowHandle(), char(c));
    }
    void Click(Point at, bool rightButton, bool doubleClick) override { ClickOn(&w_, QPoint(at.X, at.Y), rightButton, doubleClick); }
    void PressClass(int index, bool onBox, bool doubleClick) override
    {
        // The item's rectangle is in the viewport's coordinates, hence the click on the viewport.
        // Without onBox the point lies 40 pixels into the item at mid height, on the name and not
        // on the box.
        const QRect item = w_.clbClasses->visualItemRect(w_.clbClasses->item(index));
        const QPoint at = onBox ? TCheckListBox::CheckArea(item).center() : QPoint(item.left() + 40, item.center().y());
        ClickOn(w_.clbClasses->viewport(), at, false, doubleClick);
    }
    void PressEmptyCell() override
    {
        // Eleven classes fill cells 0 to 10, so cell 11 is the first empty one: column 11 / 4 = 2
        // and row 11 % 4 = 3, at (306, 39). The click lands where a check box would be if the cell
        // had an item.
        ClickOn(w_.clbClasses->viewport(), TCheckListBox::CheckArea(ItemCell(11)).center(), false, false);
    }
    void ClickCaseSwitch() override { ClickOn(w_.cbCaseSense, QPoint(60, 8), false, false); } // its caption
    void KeyDown() override { QTest::keyClick(w_.windowHandle(), Qt::Key_Down); }
    void Tab() override { QTest::keyClick(w_.windowHandle(), Qt::Key_Tab); }
    void PanelKey(bool repeated) override
    {
        // A fresh key press is a plain click. A held key needs the auto-repeat flag, which
        // keyClick cannot set, so press and release are then simulated one by one with the flag as
        // last argument.
        if (!repeated) {
            QTest::keyClick(w_.windowHandle(), Qt::Key_F2);
            return;
        }
        QTest::simulateEvent(w_.windowHandle(), true, Qt::Key_F2, {}, {}, true);
        QTest::simulateEvent(w_.windowHandle(), false, Qt::Key_F2, {}, {}, true);
    }
    // The reason matters: QLineEdit selects its whole text when the focus comes by Tab, but not
    // when it comes by the mouse.
    void Focus(behaviours::Control control) override { behaviours::ControlOf<QWidget*>(w_, control)->setFocus(Qt::MouseFocusReason); }
    void Reactivate() override
    {
        // A second window takes the activation and gives it back, so the main window gets a real
        // deactivation and activation. The helper closes itself when it goes out of scope.
        QWidget other;
        other.setGeometry(700, 0, 200, 100);
        other.show();
        other.activateWindow();
        // A failed QVERIFY leaves only this method, not the test that plays the steps;
        // tableOfBehaviours therefore asks afterwards whether the test has failed. The same holds
        // for the other waits in this class.
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w_.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w_));
    }
    void Resize(int width, int height) override
    {
        w_.resize(width, height);
        // Window changes arrive as events, so the step ends only once the new size is in effect;
        // reading the geometry earlier could give the old layout.
        QVERIFY(QTest::qWaitFor([&] { return w_.size() == QSize(width, height); }));
    }
    void Minimise() override
    {
        w_.showMinimized();
        QVERIFY(QTest::qWaitFor([&] { return w_.isMinimized(); }));
    }
    void Restore() override
    {
        w_.showNormal();
        QVERIFY(QTest::qWaitFor([&] { return !w_.isMinimized(); }));
    }
    void Maximise() override
    {
        // The width is noted first because the maximised state can be reported before the new size
        // has arrived; waiting for both ensures the layout has been redone. The step needs a
        // window that is not already as wide as the screen.
        const int width = w_.width();
        w_.showMaximized();
        QVERIFY(QTest::qWaitFor([&] { return w_.isMaximized() && w_.width() != width; }));
    }
    // WindowTest::init has already called FormCreate once, so this step runs it a second time on
    // the same window.
    void FormCreate() override { w_.FormCreate(&w_); }

    std::vector<std::u16string> Lines() override
    {
        std::vector<std::u16string> lines;
        // Inside the class the method's own name hides the free function, so the global qualifier
        // is needed to reach it.
        for (const QString& line : ::Lines(w_.Memo1))
            lines.push_back(line.toStdU16String());
        return lines;
    }
    int LookUps() override { return lookUps_; }
    bool PanelShown() override { return w_.pn->isVisible(); }
    behaviours::Control Focused() override
    {
        using behaviours::Control;
        // The focus widget is compared with the four controls the table knows; focus on another
        // widget, or on none, is reported as None.
        for (Control c : {Control::SearchBox, Control::Results, Control::ClassList, Control::CaseSwitch})
            if (QApplication::focusWidget() == behaviours::ControlOf<QWidget*>(w_, c))
                return c;
        return Control::None;
    }
    std::u16string SearchText() override { return w_.Edit1->text().toStdU16String(); }
    std::u16string SearchSelection() override { return w_.Edit1->selectedText().toStdU16String(); }
    bool Checked(int index) override { return w_.clbClasses->item(index)->checkState() == Qt::Checked; }
    int SelectedClass() override
    {
        // No selection is reported as -1. If several items were selected, the first one in the
        // list would be reported.
        const QList<QListWidgetItem*> selected = w_.clbClasses->selectedItems();
        return selected.isEmpty() ? -1 : w_.clbClasses->row(selected.front());
    }
    bool CaseSensitive() override { return w_.cbCaseSense->isChecked(); }
    // geometry() is relative to the parent widget, here and in Body() and Memo(), so a rectangle
    // is in window coordinates only for a direct child of the window.
    Rect SearchBox() override { return FromQRect(w_.Edit1->geometry()); }
    // QWidget::width() leaves out the window frame, so it is the width of the client area.
    int ClientWidth() override { return w_.width(); }
    Rect Body() override { return FromQRect(w_.bodyPn->geometry()); }
    Rect Memo() override { return FromQRect(w_.Memo1->geometry()); }

private:
    static Rect FromQRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
    void ClickOn(QWidget* target, QPoint at, bool rightButton, bool doubleClick)
    {
        // The point is converted from the target's to the window's coordinates and the event is
        // sent to the window, so a widget lying over the target would get the click instead. A
        // double click always uses the left button, whatever rightButton says.
        const QPoint inWindow = target->mapTo(&w_, at);
        if (doubleClick)
            QTest::mouseDClick(w_.windowHandle(), Qt::LeftButton, {}, inWindow);
        else
            QTest::mouseClick(w_.windowHandle(), rightButton ? Qt::RightButton : Qt::LeftButton, {}, inWindow);
    }

    TmainFrm& w_;
    const int& lookUps_;
};

} // namespace

// Lets these types be used as columns of test data. The macro has to stand outside any namespace,
// which is why these lines follow the closing brace of the unnamed one.
Q_DECLARE_METATYPE(const lexorin::behaviours::Behaviour*)
Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(ProgramChange)

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test; the name belongs to the application and so holds for every
    // window the tests make.
    void initTestCase() { QGuiApplication::setApplicationDisplayName(QStringLiteral("Lexorin")); }
    // Qt Test calls init before and cleanup after each test function, and for each row of a test
    // with data, so every row starts with a new window and a counter at zero.
    void init();
    void cleanup();

    // Qt Test pairs a function with the slot of the same name ending in _data: that slot fills the
    // table, then the test runs once per row and reads its values with QFETCH.
    void tableOfBehaviours_data();
    void tableOfBehaviours();
    void initialState();
    void clickBesideTheSwitchsCaption();
    void programChangesRunNoLookUp_data();
    void programChangesRunNoLookUp();
    void classColumns();
    void editingLooksUpOncePerEdit_data();
    void editingLooksUpOncePerEdit();
    void longPasteArrivesWhole();
    void pasteKeepsTheFirstLine_data();
    void pasteKeepsTheFirstLine();
    void lookUpFailure_data();
    void lookUpFailure();
    void accessibility();
    void accessibleActionsLookUp_data();
    void accessibleActionsLookUp();
    void oneLinePerResult_data();
    void oneLinePerResult();
    void readableUnderEveryTheme_data();
    void readableUnderEveryTheme();

private:
    // Mouse input arrives at the window and Qt routes it to whatever lies under the pointer,
    // as with a real mouse; a point is given in target's coordinates.
    void Click(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton);
    // Opens the options panel by a click on the window; the tests that click in the panel or
    // render it call this first.
    void ShowPanel();
    // The centre of a class's check box, in the coordinates of the list's viewport, so it must be
    // passed to Click together with the viewport.
    QPoint CheckBoxOf(int index) const;

    std::unique_ptr<TmainFrm> window_;
    // Counts calls of the window's look-up, including those that then throw.
    int lookUps_ = 0;
    Failure failure_ = Failure::None;
    // What the window's look-up returns instead of LookUpLines' answer, when set.
    LookUpLinesFunction answer_;
};

void WindowTest::init()
{
    // The data file is written before the window is made and FormCreate runs, so whatever reads it
    // from then on finds the sample data.
    testing::WriteDataFile(SampleData);
    // One WindowTest object serves all tests, so what an earlier test left in these members has to
    // be cleared here.
    lookUps_ = 0;
    failure_ = Failure::None;
    answer_ = nullptr;
    // The window gets this function in place of the plain look-up. It captures the fixture, so a
    // test can set failure_ or answer_ after the window exists and the next look-up follows it.
    window_ = std::make_unique<TmainFrm>(nullptr, [this](std::u16string_view query, bool caseSensitive,
                                                const WordClassList& classes,
                                                const DictionaryTable& table) {
        // Counted before the switch, so a look-up that throws is counted too.
        ++lookUps_;
        switch (failure_) {
        case Failure::OwnException:
            throw Exception(u"Handler failed");
        case Failure::Abort:
            throw EAbort(u"silent");
        case Failure::OutOfMemory:
            throw std::bad_alloc();
        case Failure::None:
            break;
        }
        // A test's own answer takes precedence; otherwise the real LookUpLines searches the table,
        // so most tests check true results.
        return answer_ ? answer_(query, caseSensitive, classes, table)
                       : LookUpLines(query, caseSensitive, classes, table);
    });
    // The global pointer is set before FormCreate, so code reached from there already finds the
    // window through it.
    mainFrm = window_.get();
    window_->FormCreate(window_.get());
    window_->show();
    // Without an active window no widget has the focus, and keys sent to the window would reach
    // none. If this fails, Qt Test skips the test function.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void WindowTest::cleanup()
{
    // Order matters: the global pointer is cleared before the window it points to is destroyed,
    // and the dictionary is released only when no window is left to use it.
    mainFrm = nullptr;
    window_.reset();
    Dictionary.Release();
}

void WindowTest::Click(QWidget* target, QPoint at, Qt::MouseButton button)
{
    QTest::mouseClick(window_->windowHandle(), button, {}, target->mapTo(window_.get(), at));
}

void WindowTest::ShowPanel()
{
    Click(window_.get(), QPoint(20, 15));
    // A failure here is recorded but returns only from ShowPanel; the calling test runs on.
    QVERIFY(window_->pn->isVisible());
}

QPoint WindowTest::CheckBoxOf(int index) const
{
    const QRect item = window_->clbClasses->visualItemRect(window_->clbClasses->item(index));
    return TCheckListBox::CheckArea(item).center();
}

// What the table leaves to the toolkit: the frame, the captions, the fonts, the colours.
void WindowTest::initialState()
{
    TmainFrm& w = *window_;
    QCOMPARE(w.windowTitle(), QStringLiteral("Lexorin"));
    QCOMPARE(w.size(), QSize(669, 425));
    // alignment() also holds the vertical flag, so the mask leaves only the horizontal part to
    // compare.
    QCOMPARE(w.Edit1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(w.cbCaseSense->text(), QStringLiteral("Case-Sensitivity"));
    // The count is checked before the loop, which uses the same eleven indexes for the list and
    // for WordClassNames.
    QCOMPARE(w.clbClasses->count(), 11);
    for (int i = 0; i < 11; ++i)
        QCOMPARE(w.clbClasses->item(i)->text().toStdU16String(), std::u16string(WordClassNames[std::size_t(i)]));
    QCOMPARE(Dictionary.Words.Length(), DictionaryCapacity);

    QVERIFY(w.Memo1->isReadOnly());
    QCOMPARE(w.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(w.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(w.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(w.Memo1->tabChangesFocus());
    // This is the family asked for, not the one found on the machine, so the check holds where the
    // font is not installed. value(0) gives an empty string for an empty list instead of failing.
    QCOMPARE(w.Memo1->font().families().value(0), QStringLiteral("Cambria"));
    QCOMPARE(w.Memo1->font().pixelSize(), 16);
    QCOMPARE(w.font().families().value(0), QStringLiteral("Segoe UI"));
    QCOMPARE(w.font().pixelSize(), 11);
    QCOMPARE(w.Edit1->font().pixelSize(), 11);
    QCOMPARE(w.bodyPn->palette().color(w.bodyPn->backgroundRole()), QColor(Qt::white));
    QCOMPARE(w.cbCaseSense->palette().color(w.cbCaseSense->backgroundRole()), QColor(Qt::white));
    // A list view paints its items on its viewport, so the surface's colour is read there and not
    // from the list itself.
    QCOMPARE(w.clbClasses->viewport()->palette().color(w.clbClasses->viewport()->backgroundRole()),
             QColor(Qt::white));
    QCOMPARE(w.bodyPn->focusPolicy(), Qt::NoFocus);
    QCOMPARE(w.pn->focusPolicy(), Qt::NoFocus);
}

void WindowTest::tableOfBehaviours_data()
{
    QTest::addColumn<const behaviours::Behaviour*>("behaviour");
    // Rows hold the address of each entry, not a copy, so the collection that Behaviours() returns
    // has to live until the last row has run.
    for (const behaviours::Behaviour& b : behaviours::Behaviours())
        QTest::newRow(b.name) << &b;
}

void WindowTest::tableOfBehaviours()
{
    QFETCH(const behaviours::Behaviour*, behaviour);
    QtDriver driver(*window_, lookUps_);
    // Run plays the steps through the driver and returns one text per difference; an empty result
    // means the window did what the table says. The differences are joined below so that a single
    // failure message shows them all.
    const std::vector<std::string> differences = behaviours::Run(*behaviour, driver);
    QVERIFY(!QTest::currentTestFailed()); // a step that could not be played
    QStringList lines;
    for (const std::string& d : differences)
        lines << QString::fromStdString(d);
    QVERIFY2(differences.empty(), qPrintable(lines.join(QStringLiteral("; "))));
}

// Qt's check box takes a click only on its box and its caption; the rest of its rectangle is
// the panel's background.
void WindowTest::clickBesideTheSwitchsCaption()
{
    TmainFrm& w = *window_;
    QTest::keyClicks(w.Edit1, QStringLiteral("cat"));
    ShowPanel();
    // Typing has already caused look-ups, so the count is taken just before the click and any
    // later increase comes from the click alone.
    const int before = lookUps_;
    Click(&w, QPoint(640, 35 + 25));
    QVERIFY(w.pn->isVisible());
    QVERIFY(w.cbCaseSense->isChecked());
    QCOMPARE(lookUps_, before);
}

void WindowTest::programChangesRunNoLookUp_data()
{
    QTest::addColumn<ProgramChange>("change");
    QTest::newRow("check box set by the program") << ProgramChange::CaseSwitch;
    QTest::newRow("class mark set by the program") << ProgramChange::ClassMark;
    QTest::newRow("search text set by the program") << ProgramChange::SearchText;
}

void WindowTest::programChangesRunNoLookUp()
{
    QFETCH(ProgramChange, change);
    TmainFrm& w = *window_;
    switch (change) {
    case ProgramChange::CaseSwitch:
        // The switch starts checked, so this is a real change and Qt does send its change signal;
        // setting the value it already has would prove nothing.
        w.cbCaseSense->setChecked(false);
        break;
    case ProgramChange::ClassMark:
        w.clbClasses->item(3)->setCheckState(Qt::Unchecked);
        break;
    case ProgramChange::SearchText:
        // QLineEdit::setText emits textChanged but not textEdited, which is kept for edits by the
        // user.
        w.Edit1->setText(QStringLiteral("cat"));
        break;
    }
    // Nothing has been typed in this test, so the count can be compared with zero itself.
    QCOMPARE(lookUps_, 0);
    QVERIFY(w.Memo1->toPlainText().isEmpty());
}

void WindowTest::classColumns()
{
    ShowPanel();
    TCheckListBox* list = window_->clbClasses;
    // Three columns of 153 take 459 of the 461 pixels, and four rows of 13 take 52 of the 60. A
    // fifth row would need 65, so the list must begin a new column after every fourth item.
    QCOMPARE(list->viewport()->size(), QSize(461, 60));
    for (int i = 0; i < list->count(); ++i)
        QCOMPARE(list->visualItemRect(list->item(i)), ItemCell(i));
}

void WindowTest::editingLooksUpOncePerEdit_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("textAfter");
    QTest::newRow("backspace") << QKeySequence(Qt::Key_Backspace) << "ca";
    // The whole text is selected before this row's keys are sent, so the cut empties the box.
    QTest::newRow("cut") << QKeySequence(QKeySequence::Cut) << "";
    QTest::newRow("paste") << QKeySequence(QKeySequence::Paste) << "catdog";
    // Undo takes back the three typed letters as one step, not just the last one.
    QTest::newRow("undo") << QKeySequence(QKeySequence::Undo) << "";
}

void WindowTest::editingLooksUpOncePerEdit()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, textAfter);
    TmainFrm& w = *window_;
    // Set for every row, though only the paste row reads it.
    QGuiApplication::clipboard()->setText(QStringLiteral("dog"));
    QTest::keyClicks(w.Edit1, QStringLiteral("cat"));
    if (keys == QKeySequence(QKeySequence::Cut))
        w.Edit1->selectAll(); // a selection is no edit
    // Taken after the typing and the selection, so the final comparison demands exactly one
    // look-up for the edit itself.
    const int before = lookUps_;
    QTest::keySequence(w.Edit1, keys);
    QCOMPARE(w.Edit1->text(), textAfter);
    QCOMPARE(lookUps_, before + 1);
}

// Regression: Qt's line edit cuts text at 32767 characters unless told otherwise, and the
// query has no length limit.
void WindowTest::longPasteArrivesWhole()
{
    TmainFrm& w = *window_;
    // 100,000 characters are well beyond the 32,767 at which QLineEdit cuts text by default.
    const QString query(100'000, QLatin1Char('x'));
    QGuiApplication::clipboard()->setText(query);
    QTest::keySequence(w.Edit1, QKeySequence::Paste);
    QCOMPARE(w.Edit1->text().size(), query.size());
    QCOMPARE(lookUps_, 1);
    // No entry matches the long query, so the one look-up leaves no lines.
    QVERIFY(w.Memo1->toPlainText().isEmpty());
}

void WindowTest::pasteKeepsTheFirstLine_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("before"); // the box's text, the caret after its first character
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("lookUps");
    // Five texts for each of the four ways make 20 rows; the row after the loop is the 21st.
    for (const char* way : {"Ctrl+V", "Shift+Insert", "menu", "drop"}) {
        QTest::addRow("%s, a second line", way) << way << "" << "cat\nsecond line" << "cat" << 1;
        QTest::addRow("%s, CR LF", way) << way << "" << "cat\r\n" << "cat" << 1;
        QTest::addRow("%s, CR", way) << way << "" << "cat\rdog" << "cat" << 1;
        // The caret stands between x and z. Of the pasted text only y precedes the first break, so
        // the result is xyz, and w and v are dropped.
        QTest::addRow("%s, into the text", way) << way << "xz" << "y\nw\nv" << "xyz" << 1;
        QTest::addRow("%s, one line", way) << way << "" << "cat" << "cat" << 1;
    }
    // With the break at the very start nothing is left to insert: the text stays as it was, and no
    // look-up may run.
    QTest::newRow("Ctrl+V, nothing before the break") << "Ctrl+V" << "" << "\ncat" << "" << 0;
}

// A single-line box keeps what precedes the first line break of inserted text, and the
// insertion is one edit: one look-up.
void WindowTest::pasteKeepsTheFirstLine()
{
    QFETCH(QString, way);
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    QFETCH(int, lookUps);
    TmainFrm& w = *window_;
    QTest::keyClicks(w.Edit1, before);
    w.Edit1->setCursorPosition(before.isEmpty() ? 0 : 1);
    // Typing the starting text runs look-ups of its own, so the count starts after it.
    const int start = lookUps_;
    QGuiApplication::clipboard()->setText(pasted);
    if (way == QLatin1String("Ctrl+V")) {
        QTest::keyClick(w.Edit1, Qt::Key_V, Qt::ControlModifier);
    } else if (way == QLatin1String("Shift+Insert")) {
        QTest::keyClick(w.Edit1, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (way == QLatin1String("menu")) {
        // The event is sent straight to the box, and the menu it opens is then found as the active
        // popup.
        QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(5, 5),
                               w.Edit1->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.Edit1, &open);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* paste = nullptr;
        // Only the start of the text is compared because Qt puts the shortcut after the name in
        // the same string.
        for (QAction* action : menu->actions())
            if (action->text().startsWith(QLatin1String("&Paste")))
                paste = action;
        QVERIFY(paste);
        paste->trigger();
        menu->close();
    } else {
        // The drop carries its own data, which must stay alive until both events have been
        // delivered.
        QMimeData data;
        data.setText(pasted);
        w.Edit1->repaint(); // where the centred text lies is worked out as it is painted
        // The text is centred: the middle of the box lies between the two characters of "xz".
        QDragEnterEvent enter(w.Edit1->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, {});
        // A drop is preceded by a drag entering the widget, so that event is sent first, as in a
        // real drag.
        QApplication::sendEvent(w.Edit1, &enter);
        QDropEvent drop(QPointF(w.Edit1->rect().center()), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(w.Edit1, &drop);
        QVERIFY(drop.isAccepted());
    }
    QCOMPARE(w.Edit1->text(), after);
    QCOMPARE(lookUps_ - start, lookUps);
    // Where the box ends up holding "cat", the results must be those of typing the word by hand.
    if (after == QLatin1String("cat"))
        QCOMPARE(Lines(w.Memo1), QStringList({"Noun: a small feline", "Verb: to hoist an anchor"}));
}

void WindowTest::lookUpFailure_data()
{
    // An empty boxText means that no message box may appear. The box shows the exception's message
    // with a full stop added: "Handler failed" becomes "Handler failed.".
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("boxText");
    QTest::newRow("own exception") << Failure::OwnException << "Handler failed.";
    QTest::newRow("out of memory") << Failure::OutOfMemory << "Out of memory.";
    QTest::newRow("EAbort is silent") << Failure::Abort << "";
}

void WindowTest::lookUpFailure()
{
    QFETCH(Failure, failure);
    QFETCH(QString, boxText);
    TmainFrm& w = *window_;
    // The first two letters are looked up normally; the failure is set only then, so the third
    // letter's look-up is the one that throws.
    QTest::keyClicks(w.Edit1, QStringLiteral("ca"));
    failure_ = failure;
    {
        // The watcher must exist before the key press that raises the box, and the block ends its
        // life before the recovery steps below.
        BoxWatcher watcher;
        QTest::keyClick(w.Edit1, Qt::Key_T);
        if (boxText.isEmpty()) {
            QCOMPARE(watcher.boxes.size(), std::size_t(0));
        } else {
            QCOMPARE(watcher.boxes.size(), std::size_t(1));
            QCOMPARE(watcher.boxes[0].text, boxText);
            QCOMPARE(watcher.boxes[0].title, QStringLiteral("Lexorin"));
            QCOMPARE(watcher.boxes[0].icon, QMessageBox::Critical);
        }
    }
    // An exception must not leave the memo with its painting switched off, or later results would
    // not be drawn.
    QVERIFY(w.Memo1->updatesEnabled());
    QVERIFY(w.Memo1->toPlainText().isEmpty()); // cleared before the scan failed
    QVERIFY(w.isVisible());
    QCOMPARE(w.Edit1->text(), QStringLiteral("cat"));

    // From here on the look-up works again, and the rest of the test shows that the window is
    // still usable after the failure.
    failure_ = Failure::None;
    // The offscreen platform has no window manager to hand the activation back after a box.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    if (!boxText.isEmpty()) // coming back from the box selects
        QCOMPARE(w.Edit1->selectedText(), QStringLiteral("cat"));
    // Removes the selection and puts the caret at the end. With "cat" still selected, Backspace
    // would delete all of it and the next key would leave just "t"; this way the text goes from
    // "cat" to "ca" and back to "cat".
    w.Edit1->end(false);
    QTest::keyClick(w.Edit1, Qt::Key_Backspace);
    QTest::keyClick(w.Edit1, Qt::Key_T);
    QCOMPARE(Lines(w.Memo1), QStringList({"Noun: a small feline", "Verb: to hoist an anchor"}));
}

void WindowTest::accessibility()
{
    TmainFrm& w = *window_;
    ShowPanel();
    QCOMPARE(QAccessible::queryAccessibleInterface(w.Edit1)->text(QAccessible::Name),
             QStringLiteral("Search"));
    QCOMPARE(QAccessible::queryAccessibleInterface(w.Memo1)->text(QAccessible::Name),
             QStringLiteral("Results"));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(w.clbClasses);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Word classes"));
    QCOMPARE(QAccessible::queryAccessibleInterface(w.cbCaseSense)->text(QAccessible::Name),
             QStringLiteral("Case-Sensitivity"));
    // The window tells how to reach the options without the mouse.
    QVERIFY(QAccessible::queryAccessibleInterface(&w)->text(QAccessible::Description).contains(
        QStringLiteral("F2")));

    const int noun = ClassIndex("Noun");
    // Searches the list's children by name on each call and so reports the state at that moment.
    // If the item is not found, the default state has neither flag set and the checks for
    // checkable and checked fail.
    const auto nounState = [&] {
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* child = list->child(i);
            if (child && child->text(QAccessible::Name) == QStringLiteral("Noun"))
                return child->state();
        }
        return QAccessible::State();
    };
    QVERIFY(nounState().checkable);
    QVERIFY(nounState().checked);
    // The mark is changed with the mouse, and the accessible state has to follow it.
    Click(w.clbClasses->viewport(), CheckBoxOf(noun));
    QVERIFY(!nounState().checked);
}

void WindowTest::accessibleActionsLookUp_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("action");
    // The lines expected once the mark has been switched off; the test then switches it on again
    // and expects the usual two.
    QTest::addColumn<QStringList>("linesOff");
    // Without case sensitivity "cat" also finds entries written with capitals, so two lines become
    // four. Toggle and press must have the same effect on the switch.
    QTest::newRow("switch, toggle")
        << "switch" << QAccessibleActionInterface::toggleAction()
        << QStringList({"Noun: a small feline", "Verb: to hoist an anchor", "Noun: a tractor",
                        "Initialism: computed axial tomography"});
    QTest::newRow("switch, press")
        << "switch" << QAccessibleActionInterface::pressAction()
        << QStringList({"Noun: a small feline", "Verb: to hoist an anchor", "Noun: a tractor",
                        "Initialism: computed axial tomography"});
    // Switching off a class removes its lines, so only the verb remains here and only the noun in
    // the next row.
    QTest::newRow("class Noun, toggle") << "Noun" << QAccessibleActionInterface::toggleAction()
                                        << QStringList({"Verb: to hoist an anchor"});
    QTest::newRow("class Verb, toggle") << "Verb" << QAccessibleActionInterface::toggleAction()
                                        << QStringList({"Noun: a small feline"});
}

// A mark changed through an assistive technology's action is a change by the user: it runs
// the look-up, as the mouse and the keyboard do.
void WindowTest::accessibleActionsLookUp()
{
    QFETCH(QString, target);
    QFETCH(QString, action);
    QFETCH(QStringList, linesOff);
    TmainFrm& w = *window_;
    QTest::keyClicks(w.Edit1, QStringLiteral("cat"));
    ShowPanel();
    QAccessibleInterface* iface = nullptr;
    if (target == QLatin1String("switch")) {
        iface = QAccessible::queryAccessibleInterface(w.cbCaseSense);
    } else {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(w.clbClasses);
        // The list's accessible children are in the order of the classes, so the class index is
        // also the child index; the check of indexOfChild confirms the reverse direction.
        iface = list->child(ClassIndex(qPrintable(target)));
        QCOMPARE(iface->role(), QAccessible::ListItem);
        QCOMPARE(list->indexOfChild(iface), ClassIndex(qPrintable(target)));
    }
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), target == QLatin1String("switch")
                                                 ? QStringLiteral("Case-Sensitivity")
                                                 : target);
    QAccessibleActionInterface* actions = iface->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(action));
    QVERIFY(iface->state().checkable);
    // Both kinds of target start checked, so the first action switches off and the second switches
    // on.
    QVERIFY(iface->state().checked);

    // Each action must add exactly one look-up: before + 1 after the first and before + 2 after
    // the second.
    const int before = lookUps_;
    actions->doAction(action);
    QVERIFY(!iface->state().checked);
    QCOMPARE(lookUps_, before + 1);
    QCOMPARE(Lines(w.Memo1), linesOff);
    actions->doAction(action);
    QVERIFY(iface->state().checked);
    QCOMPARE(lookUps_, before + 2);
    QCOMPARE(Lines(w.Memo1), QStringList({"Noun: a small feline", "Verb: to hoist an anchor"}));
    // The actions change marks only; the search text must be untouched.
    QCOMPARE(w.Edit1->text(), QStringLiteral("cat"));
}

void WindowTest::oneLinePerResult_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("shown");
    // Unreplaced, this character would start a new visual line inside the same block, and the next
    // row's would start a new block.
    QTest::newRow("U+2028 line separator") << U16(u"a\u2028b") << U16(u"a\u2424b");
    QTest::newRow("U+2029 paragraph separator") << U16(u"a\u2029b") << U16(u"a\u00B6b");
    // QTextDocument uses U+FDD0 and U+FDD1 internally to mark frames and gives them back as line
    // breaks in plain text, so they have to be replaced as well.
    QTest::newRow("U+FDD0") << U16(u"a\uFDD0b") << U16(u"a\uFFFDb");
    QTest::newRow("U+FDD1") << U16(u"a\uFDD1b") << U16(u"a\uFFFDb");
    // The NUL is joined on as a QChar because a literal turned into a string view ends at its
    // first NUL, which would lose the b.
    QTest::newRow("NUL") << U16(u"a") + QChar(0) + U16(u"b") << U16(u"a\u2400b");
    QTest::newRow("U+FFFC object replacement") << U16(u"a\uFFFCb") << U16(u"a\uFFFDb");
    // Control characters are shown by their Unicode pictures, at 0x2400 plus the code: U+0001
    // becomes U+2401 and U+001F becomes U+241F. U+007F lies outside that run and has its own
    // picture, U+2421.
    QTest::newRow("other controls") << U16(u"a\u0001\u001F\u007Fb")
                                    << U16(u"a\u2401\u241F\u2421b");
    // The characters used as replacements must themselves pass through unchanged when they occur
    // in a definition.
    QTest::newRow("plain text is untouched") << U16(u"caf\u00E9 \u00B6 \uFFFD")
                                             << U16(u"caf\u00E9 \u00B6 \uFFFD");
}

// Each result line is one line of Memo1, and every character of it shows; copying gives the
// text as shown.
void WindowTest::oneLinePerResult()
{
    QFETCH(QString, definition);
    QFETCH(QString, shown);
    TmainFrm& w = *window_;
    const std::u16string line = u"Noun: " + definition.toStdU16String();
    // Ignores the query and returns fixed lines. The special line comes first and last, so the
    // replacement is tested both before another line and at the end of the text.
    answer_ = [&](std::u16string_view, bool, const WordClassList&, const DictionaryTable&) {
        return std::vector<std::u16string>{line, u"Verb: next", line};
    };
    // One key press runs the look-up that fills the memo with the three lines.
    QTest::keyClick(w.Edit1, Qt::Key_X);
    const QStringList expected{"Noun: " + shown, "Verb: next", "Noun: " + shown};
    QTextDocument* document = w.Memo1->document();
    // One block per result: a paragraph separator left in the text would make more than three.
    QCOMPARE(document->blockCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const QTextBlock block = document->findBlockByNumber(i);
        QCOMPARE(block.text(), expected[i]);
        QCOMPARE(block.layout()->lineCount(), 1); // the area is wide enough: no wrapping
        // Every character takes room: no glyph is dropped or drawn empty.
        const QTextLine visual = block.layout()->lineAt(0);
        // The caret's position must grow with each character; two equal positions mean that a
        // character takes no width and cannot be seen.
        for (int c = 0; c < int(block.text().size()); ++c)
            QVERIFY2(visual.cursorToX(c + 1) > visual.cursorToX(c), qPrintable(QString::number(c)));
    }
    // Copying has to give the replaced characters and plain line breaks, not the original
    // definition.
    w.Memo1->selectAll();
    w.Memo1->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), expected.join(QLatin1Char('\n')));
}

void WindowTest::readableUnderEveryTheme_data()
{
    QTest::addColumn<QPalette>("desktop");
    QTest::addColumn<QString>("target");
    // Four palettes with six targets each make 24 rows. The last two palettes are built from black
    // or white alone, and Qt derives a contrasting text colour from it.
    const QList<QPair<const char*, QPalette>> desktops{
        {"light", QApplication::style()->standardPalette()},
        {"dark", DarkPalette()},
        {"white on black", QPalette(Qt::black, Qt::black)},
        {"black on white", QPalette(Qt::white, Qt::white)},
    };
    for (const auto& [name, palette] : desktops)
        for (const char* target : {"Memo1", "class name", "class mark", "switch caption",
                                   "switch mark", "Edit1"})
            QTest::addRow("%s, %s", name, target) << palette << QString::fromLatin1(target);
}

// The results and the search box take the desktop's window colour and window-text colour; the
// white surfaces of the options panel keep dark text and marks, whatever the desktop's theme.
void WindowTest::readableUnderEveryTheme()
{
    QFETCH(QPalette, desktop);
    QFETCH(QString, target);
    const QPalette before = QApplication::palette();
    // The window already exists, as init has made it, so this also tests that an open window
    // follows a change of theme.
    QApplication::setPalette(desktop);
    // QCOMPARE leaves the function when it fails; the guard puts the old palette back in that case
    // too, so later tests are not affected.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    TmainFrm& w = *window_;
    QTest::keyClicks(w.Edit1, QStringLiteral("cat"));
    ShowPanel();
    QTest::keyClick(&w, Qt::Key_Tab); // away from the search box: no caret in the picture
    const QColor systemWindow = desktop.color(QPalette::Active, QPalette::Base);

    if (target == QLatin1String("Memo1")) {
        const QImage image = Render(w.Memo1);
        const QPoint empty(image.width() - 2, image.height() - 2);
        // The background is checked before the contrast, because the pixel at this point is the
        // colour the text is measured against.
        QCOMPARE(QColor(image.pixel(empty)), systemWindow);
        const int line = w.Memo1->fontMetrics().height();
        // 4.5 is the least contrast WCAG asks for normal text; only the first line's height is
        // searched.
        QCOMPARE_GE(TextContrast(image, QRect(0, 0, image.width(), line), empty), 4.5);
    } else if (target == QLatin1String("Edit1")) {
        const QImage image = Render(w.Edit1);
        // The text is centred, so a point near the left edge shows plain background.
        const QPoint empty(8, image.height() / 2);
        QCOMPARE(QColor(image.pixel(empty)), systemWindow);
        // The margins keep the box's frame out of the area; otherwise its colour could pass for
        // that of the text.
        QCOMPARE_GE(TextContrast(image, image.rect().adjusted(60, 3, -60, -3), empty), 4.5);
    } else if (target == QLatin1String("class name")) {
        QWidget* viewport = w.clbClasses->viewport();
        const QImage image = Render(viewport);
        const QPoint empty = ItemCell(11).center(); // the twelfth cell holds no item
        QCOMPARE(QColor(image.pixel(empty)), QColor(Qt::white));
        // The left 16 pixels are cut off so that the check box cannot count as text.
        const QRect name = ItemCell(ClassIndex("Adjective")).adjusted(16, 0, 0, 0);
        QCOMPARE_GE(TextContrast(image, name, empty), 4.5);
    } else if (target == QLatin1String("class mark")) {
        QWidget* viewport = w.clbClasses->viewport();
        const int noun = ClassIndex("Noun");
        const QImage checked = Render(viewport);
        // The two pictures differ only in this mark, so any contrast between them comes from it.
        w.clbClasses->item(noun)->setCheckState(Qt::Unchecked);
        const QImage unchecked = Render(viewport);
        // 3.0 is WCAG's lower limit for graphics such as a check mark, as opposed to text.
        QCOMPARE_GE(MarkContrast(checked, unchecked, TCheckListBox::CheckArea(ItemCell(noun))), 3.0);
    } else if (target == QLatin1String("switch caption")) {
        const QImage image = Render(w.cbCaseSense);
        const QPoint empty(image.width() - 2, image.height() / 2);
        QCOMPARE(QColor(image.pixel(empty)), QColor(Qt::white));
        // The margins leave out the check box on the left and the empty end on the right.
        QCOMPARE_GE(TextContrast(image, image.rect().adjusted(20, 0, -40, 0), empty), 4.5);
    } else if (target == QLatin1String("switch mark")) {
        const QImage checked = Render(w.cbCaseSense);
        w.cbCaseSense->setChecked(false);
        const QImage unchecked = Render(w.cbCaseSense);
        // The strip 18 pixels wide at the left edge holds the box, so the caption stays out of the
        // measurement.
        QCOMPARE_GE(MarkContrast(checked, unchecked, QRect(0, 0, 18, checked.height())), 3.0);
    }
}

// Supplies main() with a QApplication, which the widgets need. The class with Q_OBJECT is declared
// in a source file, so the generated moc file has to be included after it.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
