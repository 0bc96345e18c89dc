#include "Application.h"

#include "Dictionary.h"
#include "ErrorReport.h"
#include "FontConfiguration.h"
#include "mainFrm.h"

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#ifdef _WIN32
#include <windows.h>
#else
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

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

// The state the launcher asked the first window to open in. Linux launchers have no such
// request, so the window opens in its normal state there.
Qt::WindowState LauncherShowState()
{
#ifdef _WIN32
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if (startup.dwFlags & STARTF_USESHOWWINDOW) {
        switch (startup.wShowWindow) {
        case SW_SHOWMAXIMIZED:
            return Qt::WindowMaximized;
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
        case SW_MINIMIZE:
            return Qt::WindowMinimized;
        default:
            break;
        }
    }
#endif
    return Qt::WindowNoState;
}

#ifndef _WIN32

// The signals that end a session: SIGTERM (log-out, kill), SIGHUP (the terminal closed) and
// SIGINT (Ctrl+C in it). Their handler only writes one byte into a socket pair; the event loop
// reads it and closes the program from there, where anything may be done.
int sessionSignalSocket[2] = {-1, -1};

extern "C" void OnSessionSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(sessionSignalSocket[1], &byte, 1);
    errno = saved;
}

// Reads what the handler wrote; true when a signal has arrived.
bool TakeSessionSignals()
{
    if (sessionSignalSocket[0] < 0)
        return false;
    bool any = false;
    char buffer[16];
    while (::read(sessionSignalSocket[0], buffer, sizeof buffer) > 0)
        any = true;
    return any;
}

// Returns the socket to watch, or -1 when the signals keep their defaults.
int InstallSessionSignalHandlers()
{
    if (sessionSignalSocket[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, sessionSignalSocket) != 0)
        return -1;
    for (int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue; // started under nohup or as a background job: it stays ignored
        struct sigaction action {};
        action.sa_handler = &OnSessionSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signalNumber, &action, nullptr);
    }
    return sessionSignalSocket[0];
}

#endif

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
#ifndef _WIN32
    if (const int socket = InstallSessionSignalHandlers(); socket >= 0) {
        auto* notifier = new QSocketNotifier(qintptr(socket), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            if (TakeSessionSignals())
                EndSession();
        });
    }
#endif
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
    sessionEnding_ = false; // a signal that comes from here on still counts: see Run
    FinishLoadingFontConfiguration(); // the window lays out text as it is built
    mainFrm = new TmainFrm();
    Guarded([] { mainFrm->FormCreate(mainFrm); });
}

void TApplication::Run()
{
#ifndef _WIN32
    if (TakeSessionSignals()) // arrived while the window was being created
        sessionEnding_ = true;
#endif
    if (sessionEnding_)
        return;
    switch (LauncherShowState()) {
    case Qt::WindowMaximized:
        mainFrm->showMaximized();
        break;
    case Qt::WindowMinimized:
        mainFrm->showMinimized();
        break;
    default:
        mainFrm->show();
        break;
    }
    while (const std::exception_ptr error = CaughtException([this] { exec(); }))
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
