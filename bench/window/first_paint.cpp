// Process start to the first paint of the window, as a whole process that quits right after
// that paint. `first-paint-dicttest` starts exactly as dicttest does (application, title,
// window, FormCreate with the load of en.dat beside it, loop); `first-paint-empty` shows an
// empty Qt window of the same client size, the floor any Qt program pays.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#ifdef LEXORIN_FIRST_PAINT_DICTTEST
#include "Application.h"
#include "mainFrm.h"
#endif

namespace {

// Quits the application once the watched window has painted.
class QuitOnFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool painted_ = false;
};

} // namespace

int main(int, char** argv)
{
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};
    QuitOnFirstPaint quitter;
#ifdef LEXORIN_FIRST_PAINT_DICTTEST
    lexorin::TApplication application(qtArgc, qtArgv);
    application.SetTitle(QStringLiteral("Lexorin"));
    application.CreateForm();
    lexorin::mainFrm->installEventFilter(&quitter);
    application.Run();
    application.ShutDown();
#else
    QApplication application(qtArgc, qtArgv);
    QWidget window;
    window.resize(669, 425);
    window.installEventFilter(&quitter);
    window.show();
    application.exec();
#endif
    return 0;
}
