#include "qt/QtApplication.h"

#include "SessionEnd.h"
#include "qt/ErrorReport.h"
#include "qt/FontConfiguration.h"
#include "qt/mainFrm.h"

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSocketNotifier>

#include <utility>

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

} // namespace

TApplication::TApplication(int& argc, char** argv, SessionEnd& session, FontConfigurationLoad* fonts)
    : QApplication(argc, argv), lexorin::Application(session), fonts_(fonts)
{
    if (const platform::Waitable socket = Session().Handle(); socket != platform::NoWaitable) {
        auto* notifier = new QSocketNotifier(qintptr(socket), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            if (Session().TakeRequests())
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
    NoteSessionEnding();
    // An error box first, at start-up or at run time: its own loop ends with it.
    for (QWidget* widget : topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            dialog->reject();
    // Then the main window, whose closing ends the message loop.
    if (mainFrm && mainFrm->isVisible())
        mainFrm->close();
}

void TApplication::SetTitle(std::u16string_view title)
{
    setApplicationDisplayName(QString::fromUtf16(title.data(), qsizetype(title.size())));
}

void TApplication::CreateForm(DictionaryLoad& load, FontConfigurationLoad& fonts)
{
    FontConfigurationLoad* const given = std::exchange(fonts_, &fonts); // for this creation only
    lexorin::Application::CreateForm(load);
    fonts_ = given;
}

void TApplication::AwaitBeforeMainForm()
{
    if (!fonts_)
        return;
    AwaitOrEnd(fonts_->Finished());
    fonts_->Wait(); // the window lays out text as it is built
}

void TApplication::MakeMainForm(DictionaryLoad* load) { mainFrm = new TmainFrm(load); }

void TApplication::FormCreate() { mainFrm->FormCreate(mainFrm); }

void TApplication::ShowMainForm() { mainFrm->show(); }

void TApplication::RunMessageLoop() { exec(); }

void TApplication::DestroyMainForm()
{
    delete mainFrm;
    mainFrm = nullptr;
}

void TApplication::Report(const std::exception_ptr& error) { ReportException(error); }

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = true; // an event whose handling failed counts as handled
    Guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace lexorin::qt
