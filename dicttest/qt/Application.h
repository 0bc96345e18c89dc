// The application object around the main window: start-up in its fixed order, the guard that
// reports every exception escaping an event, and shut-down.
#pragma once

#include "BackgroundWork.h"

#include <QApplication>

namespace lexorin {
class DictionaryLoad;
}

namespace lexorin::qt {

class FontConfigurationLoad;
class SessionEnd;

class TApplication : public QApplication {
    Q_OBJECT
public:
    // The application icon is loaded here, before any window exists. session is watched from
    // here on, and must outlive the object.
    TApplication(int& argc, char** argv, SessionEnd& session);

    // The caption of every error box.
    void SetTitle(const QString& title);

    // Makes TmainFrm, stores it in mainFrm, then runs FormCreate under a guard: a failure is
    // reported before the window is ever shown, and the creation goes on. The window stays
    // hidden. FormCreate loads the data file itself.
    void CreateForm();
    // The same with the work begun at program entry: the window is built once fonts has read
    // fontconfig's configuration, and FormCreate takes the table of load. While it waits for
    // either, the end of the session ends the program at once (see EndBeforeShown).
    void CreateForm(DictionaryLoad& load, FontConfigurationLoad& fonts);

    // Shows the main window and runs the message loop until it has been closed. An exception
    // that escapes one pass of the loop is reported, and the loop goes on.
    void Run();

    // Destroys the main window with its controls, then releases the dictionary's columns.
    void ShutDown();

    // Every event of every object passes here: an exception that escapes its handling is
    // reported, and the event counts as handled.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    // Waits until finished is ready; when the session ends first, ends the program.
    void AwaitOrEnd(platform::Waitable finished);
    void RunFormCreate();

    // The end of the session (log-out, kill, the terminal closing, Ctrl+C in it) closes the
    // program the normal way: a box that is open is dismissed, the main window is closed, and
    // shut-down follows. A main window that was never shown is not shown any more.
    void EndSession();
    SessionEnd& session_;
    bool sessionEnding_ = false;
};

} // namespace lexorin::qt
