#include "Application.h"

#include "Dictionary.h"
#include "ErrorReport.h"
#include "mainFrm.h"

#include <QIcon>

#ifdef _WIN32
#include <windows.h>
#endif

namespace lexorin {

namespace {

QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 128})
        icon.addFile(QStringLiteral(":/icons/lexorin-%1.png").arg(size), QSize(size, size));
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

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setWindowIcon(ApplicationIcon());
    // The name of the installed lexorin.desktop: X11's WM_CLASS takes its class from the
    // application name, and the desktop matches it against StartupWMClass.
    setApplicationName(QStringLiteral("lexorin"));
    setDesktopFileName(QStringLiteral("lexorin"));
}

void TApplication::SetTitle(const QString& title) { setApplicationDisplayName(title); }

void TApplication::CreateForm()
{
    mainFrm = new TmainFrm();
    Guarded([] { mainFrm->FormCreate(mainFrm); });
}

void TApplication::Run()
{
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
    for (;;) {
        std::exception_ptr error;
        try {
            exec();
            return;
        } catch (...) {
            error = std::current_exception();
        }
        ReportException(error);
    }
}

void TApplication::ShutDown()
{
    delete mainFrm;
    mainFrm = nullptr;
    Dictionary.Release();
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    std::exception_ptr error;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        error = std::current_exception();
    }
    ReportException(error);
    return true;
}

} // namespace lexorin
