#include "Application.h"

#include "Dictionary.h"
#include "DictionaryLoad.h"
#include "qt/ErrorReport.h"
#include "FontConfiguration.h"
#include "SessionEnd.h"
#include "qt/mainFrm.h"

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSocketNotifier>

#include <cstdlib>

namespace lexorin::qt {

namespace {

// The icons are read as PNG by name. QIcon::addFile would let Qt guess each file's format,
// and to guess it Qt loads every image format plugin it has, a few milliseconds of the start.
QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 128}) {
        QImageReader reader(QStringLiteral(":/icons/lexorin-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        if (const QImage image = reader.read(); !image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// The session ended before the main window was shown, while the program waited for work begun
// at entry. Nothing has been shown and nothing is saved, so the process ends here, with exit
// code 0, without its shut-down: the work's thread may be stuck for good in a read that never
// returns (a hung network mount), so it cannot be waited for, and the table it fills must not
// be released under it. _Exit runs no exit handlers and no static destructors, and ends every
// thread with the process.
[[noreturn]] void EndBeforeShown() { std::_Exit(0); }

} // namespace

TApplication::TApplication(int& argc, char** argv, SessionEnd& session)
    : QApplication(argc, argv), session_(session)
{
    if (const int socket = session_.Handle(); socket >= 0) {
        auto* notifier = new QSocketNotifier(qintptr(socket), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            if (session_.TakeSignals())
                EndSession();
        });
    }
    setWindowIcon(ApplicationIcon());
    // The name of the installed lexorin.desktop: X11's WM_CLASS takes its class from the
    // application name, and the desktop matches it against StartupWMClass.
    setApplicationName(QStringLiteral("lexorin"));
    setDesktopFileName(QStringLiteral("lexorin"));
}

void TApplication::EndSession()
{
    sessionEnding_ = true;
    // An error box first, at start-up or at run time: its own loop ends with it.
    for (QWidget* widget : topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            dialog->reject();
    // Then the main window, whose closing ends the message loop.
    if (mainFrm && mainFrm->isVisible())
        mainFrm->close();
}

void TApplication::SetTitle(const QString& title) { setApplicationDisplayName(title); }

void TApplication::CreateForm()
{
    mainFrm = new TmainFrm();
    RunFormCreate();
}

void TApplication::CreateForm(DictionaryLoad& load, FontConfigurationLoad& fonts)
{
    AwaitOrEnd(fonts.Finished());
    fonts.Wait(); // the window lays out text as it is built
    mainFrm = new TmainFrm(&load);
    AwaitOrEnd(load.Finished()); // FormCreate's LoadDictionary then finds the table ready
    RunFormCreate();
}

void TApplication::AwaitOrEnd(platform::Waitable finished)
{
    if (!session_.WaitFor(finished))
        EndBeforeShown();
}

void TApplication::RunFormCreate()
{
    sessionEnding_ = false; // a signal that comes from here on still counts: see Run
    Guarded([] { mainFrm->FormCreate(mainFrm); });
}

void TApplication::Run()
{
    if (session_.TakeSignals()) // arrived while the window was being created
        sessionEnding_ = true;
    if (sessionEnding_)
        return;
    // Linux launchers make no request for the state the first window opens in: it opens in
    // its normal state.
    mainFrm->show();
    while (const std::exception_ptr error = CaughtException([] { exec(); }))
        ReportException(error);
}

void TApplication::ShutDown()
{
    delete mainFrm;
    mainFrm = nullptr;
    Dictionary.Release();
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = true; // an event whose handling failed counts as handled
    Guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace lexorin::qt
