// The application object: the error box and its text, the guard around every event, start-up
// with and without a data file, and shut-down.
#include "qt/QtApplication.h"
#include "qt/Controls.h"
#include "Dictionary.h"
#include "DictionaryLoad.h"
#include "qt/ErrorReport.h"
#include "Exceptions.h"
#include "qt/FontConfiguration.h"
#include "QtTestSupport.h"
#include "WaitableReady.h"
#include "SessionEnd.h"
#include "qt/mainFrm.h"

#include <QCheckBox>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>

#include <unistd.h>

using namespace lexorin;
using namespace lexorin::qt;
using lexorin::testing::BoxWatcher;

namespace {

using Thrower = std::function<void()>;

// An object whose every event handler fails the way the test says.
class FailingObject : public QObject {
public:
    explicit FailingObject(Thrower thrower) : thrower_(std::move(thrower)) {}
    int handled = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++handled;
        thrower_();
        return true;
    }

private:
    Thrower thrower_;
};

// Throws outer with inner nested in it.
template <typename Outer>
[[noreturn]] void ThrowNested(Outer outer, const Thrower& inner)
{
    try {
        inner();
    } catch (...) {
        std::throw_with_nested(std::move(outer));
    }
    throw std::logic_error("unreachable");
}

// Runs the application's loop, types word into Edit1 as soon as it runs, then closes the main
// window: what Memo1 showed after the typing.
QString TypeOnceRunningThenClose(TApplication* app, const QString& word)
{
    QString shown;
    QTimer::singleShot(0, [&] {
        QTest::keyClicks(mainFrm->Edit1, word);
        shown = mainFrm->Memo1->toPlainText();
        mainFrm->close();
    });
    app->Run();
    return shown;
}

} // namespace

Q_DECLARE_METATYPE(Thrower)

class AppTest : public QObject {
    Q_OBJECT
public:
    explicit AppTest(SessionEnd& session) : session_(session) {}

private slots:
    void cleanup();

    void errorBox();
    void eventGuard_data();
    void eventGuard();
    void startWithoutDataFile();
    void startWithDataFile();
    // dicttest starts reading the data file at entry, beside Qt's own start-up.
    void startWithLoadBegunAtEntry_data();
    void startWithLoadBegunAtEntry();
    // The window's first paint lets that load cut its lines, with no look-up asking for them.
    void firstPaintLetsTheLoadCut();
    void windowIcon();
    void sessionEndSignals_data();
    void sessionEndSignals();
    void waitForWorkWatchesTheSession_data();
    void waitForWorkWatchesTheSession();

private:
    SessionEnd& session_;
};

void AppTest::cleanup()
{
    delete mainFrm;
    mainFrm = nullptr;
    Dictionary.Release();
}

void AppTest::errorBox()
{
    QString copied;
    BoxWatcher watcher([&] {
        QTest::keySequence(QApplication::activeModalWidget(), QKeySequence::Copy);
        copied = QGuiApplication::clipboard()->text();
    });
    ReportException(std::make_exception_ptr(EInOutError(u"File not found", 2)));
    ReportException(std::make_exception_ptr(EAbort(u"not shown")));
    QCOMPARE(watcher.boxes.size(), std::size_t(1));
    const testing::BoxSeen& box = watcher.boxes[0];
    QCOMPARE(box.title, QStringLiteral("Lexorin"));
    QCOMPARE(box.text, QStringLiteral("File not found."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.buttonCount, 1);
    QCOMPARE(box.textFormat, Qt::PlainText); // a message is never read as markup
    QCOMPARE(copied, QStringLiteral("---------------------------\nLexorin\n"
                                    "---------------------------\nFile not found.\n"
                                    "---------------------------\nOK   \n"
                                    "---------------------------\n"));
}

void AppTest::eventGuard_data()
{
    QTest::addColumn<Thrower>("thrower");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("own exception")
        << Thrower([] { throw Exception(u"Handler failed"); }) << QStringList({"Handler failed."});
    QTest::newRow("standard exception")
        << Thrower([] { throw std::bad_alloc(); }) << QStringList({"Out of memory."});
    QTest::newRow("EAbort is silent") << Thrower([] { throw EAbort(u"quiet"); }) << QStringList();
    QTest::newRow("class derived from EAbort is silent") << Thrower([] {
        struct EQuiet : EAbort {
            using EAbort::EAbort;
        };
        throw EQuiet(u"quiet");
    }) << QStringList();
    QTest::newRow("nested exception shows the innermost")
        << Thrower([] { ThrowNested(Exception(u"outer"), [] { throw Exception(u"inner"); }); })
        << QStringList({"inner."});
}

void AppTest::eventGuard()
{
    QFETCH(Thrower, thrower);
    QFETCH(QStringList, boxes);
    FailingObject object(thrower);
    BoxWatcher watcher;
    QEvent first(QEvent::User);
    QVERIFY(QCoreApplication::sendEvent(&object, &first)); // reported, and counted as handled
    QStringList shown;
    for (const testing::BoxSeen& box : watcher.boxes)
        shown << box.text;
    QCOMPARE(shown, boxes);
    // The program goes on: the next event is handled as usual.
    QEvent second(QEvent::User);
    QCoreApplication::sendEvent(&object, &second);
    QCOMPARE(object.handled, 2);
    QCOMPARE(int(watcher.boxes.size()), 2 * int(boxes.size()));
}

void AppTest::startWithoutDataFile()
{
    testing::RemoveDataFile();
    bool hiddenDuringBox = false;
    bool marksSetBeforeBox = false;
    bool restoredAfterMinimise = false;
    Qt::WindowFlags flags;
    BoxWatcher watcher([&] {
        // A dialog of its own with only a close button, which cannot stay minimised.
        QWidget* box = QApplication::activeModalWidget();
        flags = box->windowFlags();
        box->showMinimized();
        QTRY_VERIFY(!box->isMinimized());
        restoredAfterMinimise = box->isVisible() && !box->isMinimized();
        hiddenDuringBox = mainFrm != nullptr && !mainFrm->isVisible();
        marksSetBeforeBox = mainFrm != nullptr;
        for (int i = 0; mainFrm && i < mainFrm->clbClasses->count(); ++i)
            marksSetBeforeBox = marksSetBeforeBox &&
                                mainFrm->clbClasses->item(i)->checkState() == Qt::Checked;
    });
    auto* app = static_cast<TApplication*>(QCoreApplication::instance());
    app->CreateForm();
    QCOMPARE(watcher.boxes.size(), std::size_t(1));
    QCOMPARE(watcher.boxes[0].text, QStringLiteral("File not found."));
    QCOMPARE(watcher.boxes[0].title, QStringLiteral("Lexorin"));
    QVERIFY(hiddenDuringBox);   // mainFrm was set, and the window not shown, when the box came
    QVERIFY(marksSetBeforeBox); // FormCreate had checked every class before loading
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(restoredAfterMinimise);
    QVERIFY(!mainFrm->isVisible());
    QCOMPARE(Dictionary.Words.Length(), DictionaryCapacity);

    // The window then opens as usual; a look-up finds nothing; closing it ends the loop, and
    // shut-down destroys the window before it releases the columns.
    QPointer<TmainFrm> window = mainFrm;
    QStringList seen;
    QTimer::singleShot(0, [&] {
        seen << (window->isVisible() ? "visible" : "hidden");
        QTest::keyClicks(window->Edit1, QStringLiteral("cat"));
        seen << window->Memo1->toPlainText();
        window->close();
    });
    app->Run();
    QCOMPARE(seen, QStringList({"visible", ""}));
    QVERIFY(window); // the loop has ended; the window is destroyed only by shut-down
    app->ShutDown();
    QVERIFY(!window);
    QCOMPARE(mainFrm, nullptr);
    QCOMPARE(Dictionary.Words.Length(), 0);
    QCOMPARE(watcher.boxes.size(), std::size_t(1));
}

void AppTest::startWithDataFile()
{
    testing::WriteDataFile("cat\tNoun\ta small feline\n");
    BoxWatcher watcher;
    auto* app = static_cast<TApplication*>(QCoreApplication::instance());
    app->CreateForm();
    QVERIFY(watcher.boxes.empty());
    QVERIFY(mainFrm->Memo1->toPlainText().isEmpty()); // no look-up before the first search event
    QCOMPARE(Dictionary.Words[0], std::u16string_view(u"cat"));

    QCOMPARE(TypeOnceRunningThenClose(app, QStringLiteral("cat")), QStringLiteral("Noun: a small feline"));
    app->ShutDown();
    QCOMPARE(Dictionary.Words.Length(), 0);
}

void AppTest::startWithLoadBegunAtEntry_data()
{
    QTest::addColumn<bool>("dataFile");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("found");
    QTest::newRow("data file") << true << QStringList() << QStringLiteral("Noun: a small feline");
    QTest::newRow("no data file") << false << QStringList({"File not found."}) << QString();
}

void AppTest::startWithLoadBegunAtEntry()
{
    QFETCH(bool, dataFile);
    QFETCH(QStringList, boxes);
    QFETCH(QString, found);
    if (dataFile)
        testing::WriteDataFile("cat\tNoun\ta small feline\n");
    else
        testing::RemoveDataFile();
    DictionaryLoad load; // as at program entry
    FontConfigurationLoad fonts;
    QCOMPARE(Dictionary.Words.Length(), 0); // nothing shows before FormCreate takes the table

    bool marksSetBeforeBox = false;
    BoxWatcher watcher([&] {
        marksSetBeforeBox = mainFrm != nullptr && !mainFrm->isVisible();
        for (int i = 0; mainFrm && i < mainFrm->clbClasses->count(); ++i)
            marksSetBeforeBox = marksSetBeforeBox &&
                                mainFrm->clbClasses->item(i)->checkState() == Qt::Checked;
    });
    auto* app = static_cast<TApplication*>(QCoreApplication::instance());
    app->CreateForm(load, fonts);
    QStringList seenBoxes;
    for (const testing::BoxSeen& box : watcher.boxes)
        seenBoxes << box.text;
    QCOMPARE(seenBoxes, boxes);
    QCOMPARE(marksSetBeforeBox, !boxes.isEmpty());
    QVERIFY(!mainFrm->isVisible());
    QCOMPARE(Dictionary.Words.Length(), 0); // the first look-up takes the table

    QCOMPARE(TypeOnceRunningThenClose(app, QStringLiteral("cat")), found);
    QCOMPARE(Dictionary.Words.Length(), DictionaryCapacity);
    app->ShutDown();
    QCOMPARE(Dictionary.Words.Length(), 0);
}

void AppTest::firstPaintLetsTheLoadCut()
{
    testing::WriteDataFile("cat\tNoun\ta small feline\n");
    DictionaryLoad load;
    FontConfigurationLoad fonts;
    auto* app = static_cast<TApplication*>(QCoreApplication::instance());
    app->CreateForm(load, fonts);
    QVERIFY(!testing::Ready(load.Finished(), 20)); // nothing painted yet
    bool cut = false;
    int ticks = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        cut = testing::Ready(load.Finished(), 0);
        if (cut || ++ticks == 2000)
            mainFrm->close();
    });
    poll.start(5);
    app->Run();
    QVERIFY(cut);
    QCOMPARE(Dictionary.Words.Length(), 0); // cut, not taken
    app->ShutDown();
}

void AppTest::windowIcon()
{
    const QIcon icon = QApplication::windowIcon();
    for (int size : {16, 32, 48, 128})
        QCOMPARE(icon.pixmap(QSize(size, size)).size(), QSize(size, size));
    QVERIFY(icon.pixmap(QSize(128, 128)).hasAlphaChannel());
}

void AppTest::sessionEndSignals_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("atStartUp");
    for (const auto& [name, number] : {std::pair{"SIGTERM", SIGTERM}, std::pair{"SIGHUP", SIGHUP},
                                       std::pair{"SIGINT", SIGINT}}) {
        QTest::addRow("%s, window open", name) << number << false;
        QTest::addRow("%s, error box at start-up", name) << number << true;
    }
}

// The signals that end a session close the program the normal way: the box that is open is
// dismissed, the main window is closed, the loop ends, and shut-down releases the table.
void AppTest::sessionEndSignals()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, atStartUp);
    auto* app = static_cast<TApplication*>(QCoreApplication::instance());
    bool raised = false;
    bool stuck = false;
    QTimer poll; // raises the signal once the box is up, and leaves the box alone
    connect(&poll, &QTimer::timeout, [&] {
        if (!raised && QApplication::activeModalWidget()) {
            raised = true;
            std::raise(signalNumber);
        }
    });
    QTimer rescue; // should the signal be lost: dismiss whatever is open, and say so
    rescue.setSingleShot(true);
    connect(&rescue, &QTimer::timeout, [&] {
        stuck = true;
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->reject();
        if (mainFrm)
            mainFrm->close();
    });
    rescue.start(5000);

    bool shown = false;
    if (atStartUp) {
        testing::RemoveDataFile();
        poll.start(5);
        app->CreateForm();
        QVERIFY(raised);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    } else {
        testing::WriteDataFile("cat\tNoun\ta small feline\n");
        app->CreateForm();
        QTimer::singleShot(0, [&] {
            shown = mainFrm->isVisible();
            std::raise(signalNumber);
        });
    }
    app->Run();
    QVERIFY(!stuck);
    QCOMPARE(shown, !atStartUp);
    QVERIFY(!mainFrm->isVisible()); // closed, or at start-up never shown
    app->ShutDown();
    QCOMPARE(Dictionary.Words.Length(), 0);
}

void AppTest::waitForWorkWatchesTheSession_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

// The wait for work begun at entry also watches the end of the session: a signal ends it while
// the work is stuck, and without one it lasts until the work has ended.
void AppTest::waitForWorkWatchesTheSession()
{
    QFETCH(int, signalNumber);
    int gate[2];
    QCOMPARE(::pipe(gate), 0);
    {
        BackgroundWork stuck([&] { // until the test lets it go
            char byte;
            [[maybe_unused]] const ssize_t got = ::read(gate[0], &byte, 1);
        });
        QVERIFY(stuck.Started());
        std::thread sender([signalNumber] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ::kill(::getpid(), signalNumber);
        });
        const bool finished = session_.WaitFor(stuck.Finished());
        sender.join();
        QVERIFY(!finished);
        QVERIFY(!session_.TakeRequests()); // the wait took the signal
        QCOMPARE(::write(gate[1], "x", 1), ssize_t(1));
        QVERIFY(session_.WaitFor(stuck.Finished()));
    }
    ::close(gate[0]);
    ::close(gate[1]);
    BackgroundWork none([] {});
    QVERIFY(session_.WaitFor(none.Finished()));
}

int main(int argc, char** argv)
{
    // Whatever started the test, the signals have their default handling, as from a terminal.
    for (int signalNumber : {SIGTERM, SIGHUP, SIGINT})
        std::signal(signalNumber, SIG_DFL);
    SessionEnd session;
    TApplication app(argc, argv, session);
    app.SetTitle(u"Lexorin");
    AppTest test(session);
    // Qt Test's crash handler would take SIGTERM, SIGHUP and SIGINT from the program's own.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    arguments << QStringLiteral("-nocrashhandler");
    return QTest::qExec(&test, arguments);
}

#include "app_test.moc"
