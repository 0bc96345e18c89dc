// The application object around the main window: start-up in its fixed order, the guard that
// reports every exception escaping an event, and shut-down.
#pragma once

#include <QApplication>

namespace lexorin::qt {

class TApplication : public QApplication {
    Q_OBJECT
public:
    // The application icon is loaded here, before any window exists.
    TApplication(int& argc, char** argv);

    // The caption of every error box.
    void SetTitle(const QString& title);

    // Makes TmainFrm, stores it in mainFrm, then runs FormCreate under a guard: a failure is
    // reported before the window is ever shown, and the creation goes on. The window stays
    // hidden.
    void CreateForm();

    // Shows the main window and runs the message loop until it has been closed. An exception
    // that escapes one pass of the loop is reported, and the loop goes on.
    void Run();

    // Destroys the main window with its controls, then releases the dictionary's columns.
    void ShutDown();

    // Every event of every object passes here: an exception that escapes its handling is
    // reported, and the event counts as handled.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    // The end of the session (log-out, kill, the terminal closing, Ctrl+C in it) closes the
    // program the normal way: a box that is open is dismissed, the main window is closed, and
    // shut-down follows. A main window that was never shown is not shown any more.
    void EndSession();
    bool sessionEnding_ = false;
};

} // namespace lexorin::qt
