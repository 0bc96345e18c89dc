// Process start to the first paint of the window, as a whole process that quits right after
// that paint. At the paint it prints the wall-clock time (nanoseconds since the epoch), so that
// the caller can tell the start-up from the shut-down, and the CPU time so far of the main thread
// and of the whole process: on a busy machine the CPU times still show what each thread costs.
// `first-paint-dicttest` starts exactly as dicttest does (the load of en.dat beside it begun at
// entry, application, title, window, FormCreate taking the table, loop);
// `first-paint-dicttest-serial` is the same with the whole load inside FormCreate;
// `first-paint-empty` shows an empty Qt window of the same client size, the floor any Qt program
// pays.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <ctime>

#ifdef LEXORIN_FIRST_PAINT_DICTTEST
#include "qt/QtApplication.h"
#include "DictionaryLoad.h"
#include "qt/FontConfiguration.h"
#include "SessionEnd.h"
#include "qt/mainFrm.h"
#endif

namespace {

long long CpuNanoseconds(clockid_t clock)
{
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

// Quits the application once the watched window has painted.
class QuitOnFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::printf("%lld %lld %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()),
                        CpuNanoseconds(CLOCK_THREAD_CPUTIME_ID), CpuNanoseconds(CLOCK_PROCESS_CPUTIME_ID));
            std::fflush(stdout);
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
    lexorin::SessionEnd session;
#ifndef LEXORIN_FIRST_PAINT_SERIAL
    lexorin::DictionaryLoad load;
#endif
    lexorin::qt::FontConfigurationLoad fonts;
    lexorin::qt::TApplication application(qtArgc, qtArgv, session);
    application.SetTitle(u"Lexorin");
#ifndef LEXORIN_FIRST_PAINT_SERIAL
    application.CreateForm(load, fonts);
#else
    fonts.Wait();
    application.CreateForm();
#endif
    lexorin::qt::mainFrm->installEventFilter(&quitter);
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
