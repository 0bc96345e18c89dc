// The main window, driven with real key and mouse events on the offscreen platform.
#include "Controls.h"
#include "Dictionary.h"
#include "Exceptions.h"
#include "QtTestSupport.h"
#include "mainFrm.h"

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

const QByteArray SampleData = "cat\tNoun\ta small feline\n"
                              "cat\tVerb\tto hoist an anchor\n"
                              "Cat\tNoun\ta tractor\n"
                              "CAT\tInitialism\tcomputed axial tomography\n"
                              "dog\tNoun\ta canine\n"
                              "\tNoun\tthe entry without a headword\n";

// The classes' rows and columns: filled top to bottom, four rows, three columns.
QRect ItemCell(int index) { return {(index / 4) * 153, (index % 4) * 13, 153, 13}; }

int ClassIndex(const char* name)
{
    for (int i = 0; i < int(WordClassNames.size()); ++i)
        if (WordClassNames[std::size_t(i)] == QString::fromLatin1(name).toStdU16String())
            return i;
    return -1;
}

QStringList Lines(const QPlainTextEdit* memo)
{
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

enum class Failure { None, OwnException, Abort, OutOfMemory };

// WCAG's relative luminance of an sRGB colour and the contrast ratio of two colours.
double Luminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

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
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, Contrast(image.pixel(x, y), ground));
    return best;
}

// The highest contrast between the pixels of two renderings of the same area that differ only
// in a check mark: the mark against what it is drawn on.
double MarkContrast(const QImage& checked, const QImage& unchecked, const QRect& area)
{
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, Contrast(checked.pixel(x, y), unchecked.pixel(x, y)));
    return best;
}

QString U16(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QImage Render(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QPalette DarkPalette()
{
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

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QGuiApplication::setApplicationDisplayName(QStringLiteral("Lexorin")); }
    void init();
    void cleanup();

    void initialState();
    void programChangesRunNoLookUp_data();
    void programChangesRunNoLookUp();
    void layout_data();
    void layout();
    void searchBoxCentring_data();
    void searchBoxCentring();
    void minimiseRestoreMaximise();
    void classColumns();
    void typingLooksUpEachCharacter();
    void editingLooksUpOncePerEdit_data();
    void editingLooksUpOncePerEdit();
    void longPasteArrivesWhole();
    void pasteKeepsTheFirstLine_data();
    void pasteKeepsTheFirstLine();
    void caseSensitivitySwitch_data();
    void caseSensitivitySwitch();
    void classListMouse_data();
    void classListMouse();
    void classListSpaceBar();
    void surfaceClicks_data();
    void surfaceClicks();
    void panelKeepsResults();
    void lookUpFailure_data();
    void lookUpFailure();
    void tabOrderAndSelection();
    void hidingThePanelMovesTheFocus_data();
    void hidingThePanelMovesTheFocus();
    void f2TogglesThePanel();
    void reactivationSelectsTheSearchText();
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
    void DoubleClick(QWidget* target, QPoint at);
    void ShowPanel();
    // Keys as the keyboard sends them: to the window, which hands them to its focus widget
    // (or to a shortcut).
    void TypeAtFocus(const QString& text);
    void PressAtFocus(Qt::Key key);
    QPoint CheckBoxOf(int index) const;
    QPoint NameOf(int index) const;

    std::unique_ptr<TmainFrm> window_;
    int lookUps_ = 0;
    Failure failure_ = Failure::None;
    // What the window's look-up returns instead of LookUpLines' answer, when set.
    LookUpLinesFunction answer_;
};

void WindowTest::init()
{
    testing::WriteDataFile(SampleData);
    lookUps_ = 0;
    failure_ = Failure::None;
    answer_ = nullptr;
    window_ = std::make_unique<TmainFrm>(nullptr, [this](std::u16string_view query, bool caseSensitive,
                                                const WordClassList& classes,
                                                const DictionaryTable& table) {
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
        return answer_ ? answer_(query, caseSensitive, classes, table)
                       : LookUpLines(query, caseSensitive, classes, table);
    });
    mainFrm = window_.get();
    window_->FormCreate(window_.get());
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void WindowTest::cleanup()
{
    mainFrm = nullptr;
    window_.reset();
    Dictionary.Release();
}

void WindowTest::Click(QWidget* target, QPoint at, Qt::MouseButton button)
{
    QTest::mouseClick(window_->windowHandle(), button, {}, target->mapTo(window_.get(), at));
}

void WindowTest::DoubleClick(QWidget* target, QPoint at)
{
    QTest::mouseDClick(window_->windowHandle(), Qt::LeftButton, {},
                       target->mapTo(window_.get(), at));
}

void WindowTest::ShowPanel()
{
    Click(window_.get(), QPoint(20, 15));
    QVERIFY(window_->pn->isVisible());
}

void WindowTest::TypeAtFocus(const QString& text)
{
    for (QChar c : text)
        QTest::keyClick(window_->windowHandle(), c.toLatin1());
}

void WindowTest::PressAtFocus(Qt::Key key) { QTest::keyClick(window_->windowHandle(), key); }

QPoint WindowTest::CheckBoxOf(int index) const
{
    const QRect item = window_->clbClasses->visualItemRect(window_->clbClasses->item(index));
    return TCheckListBox::CheckArea(item).center();
}

QPoint WindowTest::NameOf(int index) const
{
    const QRect item = window_->clbClasses->visualItemRect(window_->clbClasses->item(index));
    return {item.left() + 40, item.center().y()};
}

void WindowTest::initialState()
{
    TmainFrm& w = *window_;
    QCOMPARE(w.windowTitle(), QStringLiteral("Lexorin"));
    QCOMPARE(w.size(), QSize(669, 425));
    QVERIFY(w.Edit1->text().isEmpty());
    QVERIFY(w.Edit1->hasFocus());
    QCOMPARE(w.Edit1->geometry(), QRect(226, 8, 217, 21)); // centred by the first layout
    QCOMPARE(w.Edit1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QVERIFY(w.Memo1->toPlainText().isEmpty());
    QVERIFY(!w.pn->isVisible());
    QVERIFY(w.cbCaseSense->isChecked());
    QCOMPARE(w.cbCaseSense->text(), QStringLiteral("Case-Sensitivity"));
    QCOMPARE(w.clbClasses->count(), 11);
    for (int i = 0; i < 11; ++i) {
        const QListWidgetItem* item = w.clbClasses->item(i);
        QCOMPARE(item->text().toStdU16String(), std::u16string(WordClassNames[std::size_t(i)]));
        QCOMPARE(item->checkState(), Qt::Checked);
    }
    QCOMPARE(lookUps_, 0); // FormCreate's marks ran no look-up
    QCOMPARE(Dictionary.Words.Length(), DictionaryCapacity);

    QVERIFY(w.Memo1->isReadOnly());
    QCOMPARE(w.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(w.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(w.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(w.Memo1->tabChangesFocus());
    QCOMPARE(w.Memo1->font().families().value(0), QStringLiteral("Cambria"));
    QCOMPARE(w.Memo1->font().pixelSize(), 16);
    QCOMPARE(w.font().families().value(0), QStringLiteral("Segoe UI"));
    QCOMPARE(w.font().pixelSize(), 11);
    QCOMPARE(w.Edit1->font().pixelSize(), 11);
    QCOMPARE(w.bodyPn->palette().color(w.bodyPn->backgroundRole()), QColor(Qt::white));
    QCOMPARE(w.cbCaseSense->palette().color(w.cbCaseSense->backgroundRole()), QColor(Qt::white));
    QCOMPARE(w.clbClasses->viewport()->palette().color(w.clbClasses->viewport()->backgroundRole()),
             QColor(Qt::white));
    QCOMPARE(w.bodyPn->focusPolicy(), Qt::NoFocus);
    QCOMPARE(w.pn->focusPolicy(), Qt::NoFocus);
}

void WindowTest::programChangesRunNoLookUp_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("check box set by the program") << 0;
    QTest::newRow("class mark set by the program") << 1;
    QTest::newRow("search text set by the program") << 2;
    QTest::newRow("FormCreate run again") << 3;
}

void WindowTest::programChangesRunNoLookUp()
{
    QFETCH(int, change);
    TmainFrm& w = *window_;
    switch (change) {
    case 0:
        w.cbCaseSense->setChecked(false);
        break;
    case 1:
        w.clbClasses->item(3)->setCheckState(Qt::Unchecked);
        break;
    case 2:
        w.Edit1->setText(QStringLiteral("cat"));
        break;
    case 3:
        w.FormCreate(&w);
        break;
    }
    QCOMPARE(lookUps_, 0);
    QVERIFY(w.Memo1->toPlainText().isEmpty());
}

void WindowTest::layout_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<QRect>("body");
    QTest::addColumn<QRect>("memo");

    QTest::newRow("designed size, panel hidden")
        << QSize(669, 425) << false << QRect(0, 35, 673, 390) << QRect(8, 8, 657, 374);
    QTest::newRow("designed size, panel shown")
        << QSize(669, 425) << true << QRect(0, 35, 673, 390) << QRect(8, 89, 657, 293);
    QTest::newRow("wider and taller, panel shown")
        << QSize(1000, 600) << true << QRect(0, 35, 1004, 565) << QRect(8, 89, 988, 468);
    QTest::newRow("narrow, panel hidden")
        << QSize(300, 200) << false << QRect(0, 35, 304, 165) << QRect(8, 8, 288, 149);
    QTest::newRow("narrow, panel shown")
        << QSize(300, 200) << true << QRect(0, 35, 304, 165) << QRect(8, 89, 288, 68);
}

void WindowTest::layout()
{
    QFETCH(QSize, client);
    QFETCH(bool, panel);
    QFETCH(QRect, body);
    QFETCH(QRect, memo);
    TmainFrm& w = *window_;
    if (panel)
        ShowPanel();
    w.resize(client);
    QTRY_COMPARE(w.size(), client);

    QCOMPARE(w.bodyPn->geometry(), body);
    QCOMPARE(w.Memo1->geometry(), memo);
    // The results area ends 4 px before the client's right edge and 8 px above its bottom.
    QCOMPARE(w.Memo1->mapTo(&w, QPoint(w.Memo1->width(), 0)).x(), client.width() - 4);
    QCOMPARE(w.Memo1->mapTo(&w, QPoint(0, w.Memo1->height())).y(), client.height() - 8);
    QCOMPARE(w.pn->isVisible(), panel);
    if (panel)
        QCOMPARE(w.pn->geometry(), QRect(0, 0, body.width(), 81));
    QCOMPARE(w.clbClasses->geometry(), QRect(8, 11, 465, 64));
    QCOMPARE(w.cbCaseSense->geometry(), QRect(488, 17, 161, 17));
    QCOMPARE(w.Edit1->geometry().size(), QSize(217, 21));
    QCOMPARE(w.Edit1->y(), 8);
}

void WindowTest::searchBoxCentring_data()
{
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<int>("left");
    QTest::newRow("669") << 669 << 226;
    QTest::newRow("670") << 670 << 226;
    QTest::newRow("668") << 668 << 225;
    QTest::newRow("217, as wide as the box") << 217 << 0;
    QTest::newRow("216, rounds toward zero") << 216 << 0;
    QTest::newRow("100, rounds toward zero, not down") << 100 << -58;
    QTest::newRow("1000") << 1000 << 391;
}

void WindowTest::searchBoxCentring()
{
    QFETCH(int, clientWidth);
    QFETCH(int, left);
    window_->resize(clientWidth, 425);
    QTRY_COMPARE(window_->width(), clientWidth);
    QCOMPARE(window_->Edit1->x(), left);
}

void WindowTest::minimiseRestoreMaximise()
{
    TmainFrm& w = *window_;
    w.resize(700, 425);
    QTRY_COMPARE(w.Edit1->x(), 241);
    w.showMinimized();
    QTRY_VERIFY(w.isMinimized());
    QCOMPARE(w.Edit1->x(), 241);
    w.showNormal();
    QTRY_VERIFY(!w.isMinimized());
    QCOMPARE(w.Edit1->x(), 241);
    w.showMaximized();
    QTRY_VERIFY(w.isMaximized());
    QTRY_VERIFY(w.width() != 700);
    QCOMPARE(w.Edit1->x(), (w.width() - 217) / 2);
    QCOMPARE(w.bodyPn->width(), w.width() + 4);
}

void WindowTest::classColumns()
{
    ShowPanel();
    TCheckListBox* list = window_->clbClasses;
    QCOMPARE(list->viewport()->size(), QSize(461, 60));
    for (int i = 0; i < list->count(); ++i)
        QCOMPARE(list->visualItemRect(list->item(i)), ItemCell(i));
}

void WindowTest::typingLooksUpEachCharacter()
{
    TmainFrm& w = *window_;
    QTest::keyClicks(w.Edit1, QStringLiteral("cat"));
    QCOMPARE(lookUps_, 3);
    QCOMPARE(Lines(w.Memo1), QStringList({"Noun: a small feline", "Verb: to hoist an anchor"}));
    QTest::keyClick(w.Edit1, Qt::Key_S);
    QCOMPARE(lookUps_, 4);
    QVERIFY(w.Memo1->toPlainText().isEmpty());
    QVERIFY(w.Memo1->updatesEnabled());
}

void WindowTest::editingLooksUpOncePerEdit_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("textAfter");
    QTest::newRow("backspace") << QKeySequence(Qt::Key_Backspace) << "ca";
    QTest::newRow("cut") << QKeySequence(QKeySequence::Cut) << "";
    QTest::newRow("paste") << QKeySequence(QKeySequence::Paste) << "catdog";
    QTest::newRow("undo") << QKeySequence(QKeySequence::Undo) << "";
}

void WindowTest::editingLooksUpOncePerEdit()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, textAfter);
    TmainFrm& w = *window_;
    QGuiApplication::clipboard()->setText(QStringLiteral("dog"));
    QTest::keyClicks(w.Edit1, QStringLiteral("cat"));
    if (keys == QKeySequence(QKeySequence::Cut))
        w.Edit1->selectAll(); // a selection is no edit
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
    const QString query(100'000, QLatin1Char('x'));
    QGuiApplication::clipboard()->setText(query);
    QTest::keySequence(w.Edit1, QKeySequence::Paste);
    QCOMPARE(w.Edit1->text().size(), query.size());
    QCOMPARE(lookUps_, 1);
    QVERIFY(w.Memo1->toPlainText().isEmpty());
}

void WindowTest::pasteKeepsTheFirstLine_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("before"); // the box's text, the caret after its first character
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("lookUps");
    for (const char* way : {"Ctrl+V", "Shift+Insert", "menu", "drop"}) {
        QTest::addRow("%s, a second line", way) << way << "" << "cat\nsecond line" << "cat" << 1;
        QTest::addRow("%s, CR LF", way) << way << "" << "cat\r\n" << "cat" << 1;
        QTest::addRow("%s, CR", way) << way << "" << "cat\rdog" << "cat" << 1;
        QTest::addRow("%s, into the text", way) << way << "xz" << "y\nw\nv" << "xyz" << 1;
        QTest::addRow("%s, one line", way) << way << "" << "cat" << "cat" << 1;
    }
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
    const int start = lookUps_;
    QGuiApplication::clipboard()->setText(pasted);
    if (way == QLatin1String("Ctrl+V")) {
        QTest::keyClick(w.Edit1, Qt::Key_V, Qt::ControlModifier);
    } else if (way == QLatin1String("Shift+Insert")) {
        QTest::keyClick(w.Edit1, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (way == QLatin1String("menu")) {
        QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(5, 5),
                               w.Edit1->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.Edit1, &open);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* paste = nullptr;
        for (QAction* action : menu->actions())
            if (action->text().startsWith(QLatin1String("&Paste")))
                paste = action;
        QVERIFY(paste);
        paste->trigger();
        menu->close();
    } else {
        QMimeData data;
        data.setText(pasted);
        w.Edit1->repaint(); // where the centred text lies is worked out as it is painted
        // The text is centred: the middle of the box lies between the two characters of "xz".
        QDragEnterEvent enter(w.Edit1->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(w.Edit1, &enter);
        QDropEvent drop(QPointF(w.Edit1->rect().center()), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(w.Edit1, &drop);
        QVERIFY(drop.isAccepted());
    }
    QCOMPARE(w.Edit1->text(), after);
    QCOMPARE(lookUps_ - start, lookUps);
    if (after == QLatin1String("cat"))
        QCOMPARE(Lines(w.Memo1), QStringList({"Noun: a small feline", "Verb: to hoist an anchor"}));
}

void WindowTest::caseSensitivitySwitch_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("bySpaceBar");
    QTest::addColumn<QStringList>("linesOff");
    QTest::newRow("mouse, cat") << "cat" << false
                                << QStringList({"Noun: a small feline", "Verb: to hoist an anchor",
                                                "Noun: a tractor",
                                                "Initialism: computed axial tomography"});
    QTest::newRow("space bar, cAT") << "cAT" << true
                                    << QStringList({"Noun: a small feline",
                                                    "Verb: to hoist an anchor", "Noun: a tractor",
                                                    "Initialism: computed axial tomography"});
    QTest::newRow("mouse, empty query")
        << "" << false << QStringList({"Noun: the entry without a headword"});
}

void WindowTest::caseSensitivitySwitch()
{
    QFETCH(QString, query);
    QFETCH(bool, bySpaceBar);
    QFETCH(QStringList, linesOff);
    TmainFrm& w = *window_;
    QTest::keyClicks(w.Edit1, query);
    ShowPanel();
    const int before = lookUps_;
    const auto toggle = [&] {
        if (bySpaceBar) {
            w.cbCaseSense->setFocus(Qt::TabFocusReason);
            QTest::keyClick(w.cbCaseSense, Qt::Key_Space);
        } else {
            Click(w.cbCaseSense, QPoint(60, 8)); // on the caption
        }
    };
    toggle();
    QVERIFY(!w.cbCaseSense->isChecked());
    QCOMPARE(lookUps_, before + 1);
    QCOMPARE(Lines(w.Memo1), linesOff);
    toggle();
    QVERIFY(w.cbCaseSense->isChecked());
    QCOMPARE(lookUps_, before + 2);
    QCOMPARE(w.Edit1->text(), query); // the box itself is not touched
}

void WindowTest::classListMouse_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("onCheckBox");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<bool>("checkedAfter");
    QTest::addColumn<int>("lookUps");
    QTest::addColumn<QStringList>("lines");
    const QStringList both{"Noun: a small feline", "Verb: to hoist an anchor"};
    QTest::newRow("press on Noun's check box")
        << "Noun" << true << false << false << 1 << QStringList({"Verb: to hoist an anchor"});
    QTest::newRow("press on Verb's check box")
        << "Verb" << true << false << false << 1 << QStringList({"Noun: a small feline"});
    QTest::newRow("press on a class not in the results")
        << "Adverb" << true << false << false << 1 << both;
    QTest::newRow("press on Noun's name only selects")
        << "Noun" << false << false << true << 0 << both;
    // Each press on the check box toggles, the second press of a double click included.
    QTest::newRow("double click on Noun's check box")
        << "Noun" << true << true << true << 2 << both;
}

void WindowTest::classListMouse()
{
    QFETCH(QString, className);
    QFETCH(bool, onCheckBox);
    QFETCH(bool, doubleClick);
    QFETCH(bool, checkedAfter);
    QFETCH(int, lookUps);
    QFETCH(QStringList, lines);
    TmainFrm& w = *window_;
    QTest::keyClicks(w.Edit1, QStringLiteral("cat"));
    ShowPanel();
    const int index = ClassIndex(qPrintable(className));
    QListWidgetItem* item = w.clbClasses->item(index);
    const QPoint at = onCheckBox ? CheckBoxOf(index) : NameOf(index);
    const int before = lookUps_;
    if (doubleClick)
        DoubleClick(w.clbClasses->viewport(), at);
    else
        Click(w.clbClasses->viewport(), at);
    QCOMPARE(item->checkState(), checkedAfter ? Qt::Checked : Qt::Unchecked);
    QCOMPARE(lookUps_ - before, lookUps);
    QVERIFY(item->isSelected());
    QCOMPARE(Lines(w.Memo1), lines);
    QCOMPARE(w.Edit1->text(), QStringLiteral("cat"));

    // A press that meets no item toggles nothing: the twelfth cell is empty.
    Click(w.clbClasses->viewport(), TCheckListBox::CheckArea(ItemCell(11)).center());
    QCOMPARE(lookUps_ - before, lookUps);
}

void WindowTest::classListSpaceBar()
{
    TmainFrm& w = *window_;
    QTest::keyClicks(w.Edit1, QStringLiteral("cat"));
    ShowPanel();
    TCheckListBox* list = w.clbClasses;
    list->setFocus(Qt::TabFocusReason);
    const int before = lookUps_;
    // Focus gives the list a current item, but none is selected yet: space does nothing.
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(lookUps_, before);
    for (int i = 0; i < list->count(); ++i)
        QCOMPARE(list->item(i)->checkState(), Qt::Checked);

    const int verb = ClassIndex("Verb");
    Click(list->viewport(), NameOf(verb));
    QCOMPARE(lookUps_, before);
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(list->item(verb)->checkState(), Qt::Unchecked);
    QCOMPARE(lookUps_, before + 1);
    QCOMPARE(Lines(w.Memo1), QStringList({"Noun: a small feline"}));
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(list->item(verb)->checkState(), Qt::Checked);
    QCOMPARE(lookUps_, before + 2);
    QCOMPARE(Lines(w.Memo1), QStringList({"Noun: a small feline", "Verb: to hoist an anchor"}));

    // Other keys move the selection; space then toggles the newly selected item.
    QTest::keyClick(list, Qt::Key_Up);
    QVERIFY(list->item(verb - 1)->isSelected());
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(list->item(verb - 1)->checkState(), Qt::Unchecked);
    QCOMPARE(list->item(verb)->checkState(), Qt::Checked);
    QCOMPARE(lookUps_, before + 3);
}

void WindowTest::surfaceClicks_data()
{
    QTest::addColumn<bool>("panelFirst");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<bool>("panelAfter");

    QTest::newRow("strip left of the search box")
        << false << "window" << QPoint(20, 15) << Qt::LeftButton << false << true;
    QTest::newRow("strip right of the search box")
        << false << "window" << QPoint(600, 30) << Qt::LeftButton << false << true;
    QTest::newRow("last row of the strip")
        << false << "window" << QPoint(5, 34) << Qt::LeftButton << false << true;
    QTest::newRow("second click hides")
        << true << "window" << QPoint(20, 15) << Qt::LeftButton << false << false;
    QTest::newRow("double click counts once")
        << false << "window" << QPoint(20, 15) << Qt::LeftButton << true << true;
    QTest::newRow("right button")
        << false << "window" << QPoint(20, 15) << Qt::RightButton << false << false;
    QTest::newRow("body margin left of the results")
        << false << "window" << QPoint(4, 200) << Qt::LeftButton << false << false;
    QTest::newRow("body margin below the results")
        << false << "window" << QPoint(300, 421) << Qt::LeftButton << false << false;
    QTest::newRow("body margin above the results, panel shown")
        << true << "window" << QPoint(300, 35 + 84) << Qt::LeftButton << false << true;
    QTest::newRow("panel background") << true << "window" << QPoint(480, 35 + 70)
                                      << Qt::LeftButton << false << true;
    QTest::newRow("check box beside its caption")
        << true << "window" << QPoint(640, 35 + 25) << Qt::LeftButton << false << true;
    QTest::newRow("results area") << false << "window" << QPoint(300, 200) << Qt::LeftButton
                                  << false << false;
    QTest::newRow("search box") << false << "window" << QPoint(300, 15) << Qt::LeftButton << false
                                << false;
}

void WindowTest::surfaceClicks()
{
    QFETCH(bool, panelFirst);
    QFETCH(QPoint, at);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, doubleClick);
    QFETCH(bool, panelAfter);
    TmainFrm& w = *window_;
    QTest::keyClicks(w.Edit1, QStringLiteral("cat"));
    if (panelFirst)
        ShowPanel();
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    const int before = lookUps_;
    const bool checkedBefore = w.cbCaseSense->isChecked();
    if (doubleClick)
        DoubleClick(&w, at);
    else
        Click(&w, at, button);
    QCOMPARE(w.pn->isVisible(), panelAfter);
    QCOMPARE(lookUps_, before);
    QCOMPARE(w.cbCaseSense->isChecked(), checkedBefore);
    QCOMPARE(Lines(w.Memo1), QStringList({"Noun: a small feline", "Verb: to hoist an anchor"}));
}

void WindowTest::panelKeepsResults()
{
    TmainFrm& w = *window_;
    QTest::keyClicks(w.Edit1, QStringLiteral("cat"));
    const QString text = w.Memo1->toPlainText();
    const int before = lookUps_;
    const int width = w.Memo1->width();
    ShowPanel();
    QCOMPARE(w.Memo1->geometry(), QRect(8, 89, width, 293));
    QCOMPARE(w.Memo1->toPlainText(), text);
    Click(&w, QPoint(600, 20));
    QVERIFY(!w.pn->isVisible());
    QCOMPARE(w.Memo1->geometry(), QRect(8, 8, width, 374));
    QCOMPARE(w.Memo1->toPlainText(), text);
    QCOMPARE(lookUps_, before);
}

void WindowTest::lookUpFailure_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("boxText");
    QTest::newRow("own exception") << int(Failure::OwnException) << "Handler failed.";
    QTest::newRow("out of memory") << int(Failure::OutOfMemory) << "Out of memory.";
    QTest::newRow("EAbort is silent") << int(Failure::Abort) << "";
}

void WindowTest::lookUpFailure()
{
    QFETCH(int, failure);
    QFETCH(QString, boxText);
    TmainFrm& w = *window_;
    QTest::keyClicks(w.Edit1, QStringLiteral("ca"));
    failure_ = Failure(failure);
    {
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
    QVERIFY(w.Memo1->updatesEnabled());
    QVERIFY(w.Memo1->toPlainText().isEmpty()); // cleared before the scan failed
    QVERIFY(w.isVisible());
    QCOMPARE(w.Edit1->text(), QStringLiteral("cat"));

    failure_ = Failure::None;
    // The offscreen platform has no window manager to hand the activation back after a box.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    if (!boxText.isEmpty()) // coming back from the box selects
        QCOMPARE(w.Edit1->selectedText(), QStringLiteral("cat"));
    w.Edit1->end(false);
    QTest::keyClick(w.Edit1, Qt::Key_Backspace);
    QTest::keyClick(w.Edit1, Qt::Key_T);
    QCOMPARE(Lines(w.Memo1), QStringList({"Noun: a small feline", "Verb: to hoist an anchor"}));
}

void WindowTest::tabOrderAndSelection()
{
    TmainFrm& w = *window_;
    QTest::keyClicks(w.Edit1, QStringLiteral("cat"));
    QTest::keyClick(&w, Qt::Key_Tab);
    QVERIFY(w.Memo1->hasFocus());
    QTest::keyClick(&w, Qt::Key_Tab);
    QVERIFY(w.Edit1->hasFocus()); // the hidden panel's controls are skipped
    QCOMPARE(w.Edit1->selectedText(), QStringLiteral("cat"));

    ShowPanel();
    const QList<QWidget*> order{w.Memo1, w.clbClasses, w.cbCaseSense, w.Edit1};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QCOMPARE(w.Edit1->selectedText(), QStringLiteral("cat"));
    QCOMPARE(w.Memo1->toPlainText(), QStringLiteral("Noun: a small feline\nVerb: to hoist an anchor"));
    QVERIFY(!w.Memo1->toPlainText().contains(QLatin1Char('\t')));
}

void WindowTest::hidingThePanelMovesTheFocus_data()
{
    QTest::addColumn<bool>("onTheSwitch"); // else a class item's name
    QTest::addColumn<bool>("byKey");       // hidden by F2, else by a click on the surface
    QTest::newRow("class item, click") << false << false;
    QTest::newRow("class item, F2") << false << true;
    QTest::newRow("switch, click") << true << false;
    QTest::newRow("switch, F2") << true << true;
}

// A hidden control must not keep the keys: the space bar would toggle a mark nobody sees.
void WindowTest::hidingThePanelMovesTheFocus()
{
    QFETCH(bool, onTheSwitch);
    QFETCH(bool, byKey);
    TmainFrm& w = *window_;
    QTest::keyClicks(w.Edit1, QStringLiteral("cat"));
    ShowPanel();
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    if (onTheSwitch) {
        w.cbCaseSense->setFocus(Qt::MouseFocusReason); // as a press does; the click would toggle
    } else {
        Click(w.clbClasses->viewport(), NameOf(ClassIndex("Noun")));
        QVERIFY(w.clbClasses->item(ClassIndex("Noun"))->isSelected());
    }
    QVERIFY(w.pn->isAncestorOf(QApplication::focusWidget()));
    const int before = lookUps_;
    if (byKey)
        PressAtFocus(Qt::Key_F2);
    else
        Click(&w, QPoint(20, 15));
    QVERIFY(!w.pn->isVisible());
    QCOMPARE(QApplication::focusWidget(), w.Edit1);
    QCOMPARE(w.Edit1->selectedText(), QStringLiteral("cat"));
    QCOMPARE(lookUps_, before);

    TypeAtFocus(QStringLiteral(" d"));
    QCOMPARE(w.Edit1->text(), QStringLiteral(" d")); // the selected text replaced
    QCOMPARE(lookUps_, before + 2);
    for (int i = 0; i < w.clbClasses->count(); ++i)
        QCOMPARE(w.clbClasses->item(i)->checkState(), Qt::Checked);
    QVERIFY(w.cbCaseSense->isChecked());
}

void WindowTest::f2TogglesThePanel()
{
    TmainFrm& w = *window_;
    QTest::keyClicks(w.Edit1, QStringLiteral("cat"));
    const QString results = w.Memo1->toPlainText();
    const int before = lookUps_;
    PressAtFocus(Qt::Key_F2);
    QVERIFY(w.pn->isVisible());
    QCOMPARE(QApplication::focusWidget(), w.Edit1); // showing leaves the focus where it is
    QCOMPARE(w.Memo1->geometry().top(), 89);
    for (QWidget* focus : {static_cast<QWidget*>(w.Memo1), static_cast<QWidget*>(w.clbClasses),
                           static_cast<QWidget*>(w.cbCaseSense)}) {
        focus->setFocus(Qt::TabFocusReason);
        PressAtFocus(Qt::Key_F2);
        QVERIFY(!w.pn->isVisible());
        PressAtFocus(Qt::Key_F2);
        QVERIFY(w.pn->isVisible());
    }
    QCOMPARE(w.Edit1->text(), QStringLiteral("cat")); // no control takes the key
    QCOMPARE(w.Memo1->toPlainText(), results);
    QCOMPARE(lookUps_, before);
    for (int i = 0; i < w.clbClasses->count(); ++i)
        QCOMPARE(w.clbClasses->item(i)->checkState(), Qt::Checked);
}

// Edit1 selects its whole text when it gets the focus other than by a press of the mouse on it:
// also when the window becomes active again and hands it the focus back.
void WindowTest::reactivationSelectsTheSearchText()
{
    TmainFrm& w = *window_;
    QTest::keyClicks(w.Edit1, QStringLiteral("cat"));
    QVERIFY(!w.Edit1->hasSelectedText());
    {
        QWidget other;
        other.setGeometry(700, 0, 200, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!w.Edit1->hasFocus());
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    QVERIFY(w.Edit1->hasFocus());
    QCOMPARE(w.Edit1->selectedText(), QStringLiteral("cat"));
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
    Click(w.clbClasses->viewport(), CheckBoxOf(noun));
    QVERIFY(!nounState().checked);
}

void WindowTest::accessibleActionsLookUp_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("linesOff");
    QTest::newRow("switch, toggle")
        << "switch" << QAccessibleActionInterface::toggleAction()
        << QStringList({"Noun: a small feline", "Verb: to hoist an anchor", "Noun: a tractor",
                        "Initialism: computed axial tomography"});
    QTest::newRow("switch, press")
        << "switch" << QAccessibleActionInterface::pressAction()
        << QStringList({"Noun: a small feline", "Verb: to hoist an anchor", "Noun: a tractor",
                        "Initialism: computed axial tomography"});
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
    QVERIFY(iface->state().checked);

    const int before = lookUps_;
    actions->doAction(action);
    QVERIFY(!iface->state().checked);
    QCOMPARE(lookUps_, before + 1);
    QCOMPARE(Lines(w.Memo1), linesOff);
    actions->doAction(action);
    QVERIFY(iface->state().checked);
    QCOMPARE(lookUps_, before + 2);
    QCOMPARE(Lines(w.Memo1), QStringList({"Noun: a small feline", "Verb: to hoist an anchor"}));
    QCOMPARE(w.Edit1->text(), QStringLiteral("cat"));
}

void WindowTest::oneLinePerResult_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("shown");
    QTest::newRow("U+2028 line separator") << U16(u"a\u2028b") << U16(u"a\u2424b");
    QTest::newRow("U+2029 paragraph separator") << U16(u"a\u2029b") << U16(u"a\u00B6b");
    QTest::newRow("U+FDD0") << U16(u"a\uFDD0b") << U16(u"a\uFFFDb");
    QTest::newRow("U+FDD1") << U16(u"a\uFDD1b") << U16(u"a\uFFFDb");
    QTest::newRow("NUL") << U16(u"a") + QChar(0) + U16(u"b") << U16(u"a\u2400b");
    QTest::newRow("U+FFFC object replacement") << U16(u"a\uFFFCb") << U16(u"a\uFFFDb");
    QTest::newRow("other controls") << U16(u"a\u0001\u001F\u007Fb")
                                    << U16(u"a\u2401\u241F\u2421b");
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
    answer_ = [&](std::u16string_view, bool, const WordClassList&, const DictionaryTable&) {
        return std::vector<std::u16string>{line, u"Verb: next", line};
    };
    QTest::keyClick(w.Edit1, Qt::Key_X);
    const QStringList expected{"Noun: " + shown, "Verb: next", "Noun: " + shown};
    QTextDocument* document = w.Memo1->document();
    QCOMPARE(document->blockCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const QTextBlock block = document->findBlockByNumber(i);
        QCOMPARE(block.text(), expected[i]);
        QCOMPARE(block.layout()->lineCount(), 1); // the area is wide enough: no wrapping
        // Every character takes room: no glyph is dropped or drawn empty.
        const QTextLine visual = block.layout()->lineAt(0);
        for (int c = 0; c < int(block.text().size()); ++c)
            QVERIFY2(visual.cursorToX(c + 1) > visual.cursorToX(c), qPrintable(QString::number(c)));
    }
    w.Memo1->selectAll();
    w.Memo1->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), expected.join(QLatin1Char('\n')));
}

void WindowTest::readableUnderEveryTheme_data()
{
    QTest::addColumn<QPalette>("desktop");
    QTest::addColumn<QString>("target");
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
    QApplication::setPalette(desktop);
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    TmainFrm& w = *window_;
    QTest::keyClicks(w.Edit1, QStringLiteral("cat"));
    ShowPanel();
    QTest::keyClick(&w, Qt::Key_Tab); // away from the search box: no caret in the picture
    const QColor systemWindow = desktop.color(QPalette::Active, QPalette::Base);

    if (target == QLatin1String("Memo1")) {
        const QImage image = Render(w.Memo1);
        const QPoint empty(image.width() - 2, image.height() - 2);
        QCOMPARE(QColor(image.pixel(empty)), systemWindow);
        const int line = w.Memo1->fontMetrics().height();
        QCOMPARE_GE(TextContrast(image, QRect(0, 0, image.width(), line), empty), 4.5);
    } else if (target == QLatin1String("Edit1")) {
        const QImage image = Render(w.Edit1);
        const QPoint empty(8, image.height() / 2);
        QCOMPARE(QColor(image.pixel(empty)), systemWindow);
        QCOMPARE_GE(TextContrast(image, image.rect().adjusted(60, 3, -60, -3), empty), 4.5);
    } else if (target == QLatin1String("class name")) {
        QWidget* viewport = w.clbClasses->viewport();
        const QImage image = Render(viewport);
        const QPoint empty = ItemCell(11).center(); // the twelfth cell holds no item
        QCOMPARE(QColor(image.pixel(empty)), QColor(Qt::white));
        const QRect name = ItemCell(ClassIndex("Adjective")).adjusted(16, 0, 0, 0);
        QCOMPARE_GE(TextContrast(image, name, empty), 4.5);
    } else if (target == QLatin1String("class mark")) {
        QWidget* viewport = w.clbClasses->viewport();
        const int noun = ClassIndex("Noun");
        const QImage checked = Render(viewport);
        w.clbClasses->item(noun)->setCheckState(Qt::Unchecked);
        const QImage unchecked = Render(viewport);
        QCOMPARE_GE(MarkContrast(checked, unchecked, TCheckListBox::CheckArea(ItemCell(noun))), 3.0);
    } else if (target == QLatin1String("switch caption")) {
        const QImage image = Render(w.cbCaseSense);
        const QPoint empty(image.width() - 2, image.height() / 2);
        QCOMPARE(QColor(image.pixel(empty)), QColor(Qt::white));
        QCOMPARE_GE(TextContrast(image, image.rect().adjusted(20, 0, -40, 0), empty), 4.5);
    } else if (target == QLatin1String("switch mark")) {
        const QImage checked = Render(w.cbCaseSense);
        w.cbCaseSense->setChecked(false);
        const QImage unchecked = Render(w.cbCaseSense);
        QCOMPARE_GE(MarkContrast(checked, unchecked, QRect(0, 0, 18, checked.height())), 3.0);
    }
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
