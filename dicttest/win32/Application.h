// The application object on Windows: start-up in its fixed order, the message loop with its
// guard, and shut-down.
#pragma once

#include "BackgroundWork.h"

#include <windows.h>

#include <string>

namespace lexorin {
class DictionaryLoad;
}

namespace lexorin::win32 {

class SessionEnd;

class TApplication {
public:
    // session is watched from here on, and must outlive the object.
    explicit TApplication(SessionEnd& session);

    // The caption of every error box.
    void SetTitle(const std::wstring& title);

    // Makes TmainFrm, stores it in mainFrm, then runs FormCreate under a guard: a failure is
    // reported before the window is ever shown, and the creation goes on. The window stays
    // hidden. FormCreate loads the data file itself.
    void CreateForm();
    // The same with the load begun at program entry, whose table FormCreate takes. While it
    // waits for the load, the end of the session ends the program at once.
    void CreateForm(DictionaryLoad& load);

    // Shows the main window in the state the launcher asked for and runs the message loop
    // until it has been closed. An exception that escapes one pass is reported, and the loop
    // goes on. Ctrl+C from a console closes the main window; when it came before, the window is
    // not shown.
    void Run();

    // Destroys the main window with its controls, then releases the dictionary's columns.
    void ShutDown();

private:
    void RunFormCreate();
    SessionEnd& session_;
};

// How the launcher of the process asked the first window to be shown (STARTUPINFO), as a
// ShowWindow command: maximised, minimised or normal.
int LauncherShowCommand();

} // namespace lexorin::win32
