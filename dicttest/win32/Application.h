// The application object on Windows: start-up in its fixed order, the message loop with its
// guard, and shut-down.
#pragma once

#include <windows.h>

#include <string>

namespace lexorin::win32 {

class TApplication {
public:
    TApplication();

    // The caption of every error box.
    void SetTitle(const std::wstring& title);

    // Makes TmainFrm, stores it in mainFrm, then runs FormCreate under a guard: a failure is
    // reported before the window is ever shown, and the creation goes on. The window stays
    // hidden.
    void CreateForm();

    // Shows the main window in the state the launcher asked for and runs the message loop
    // until it has been closed. An exception that escapes one pass is reported, and the loop
    // goes on.
    void Run();

    // Destroys the main window with its controls, then releases the dictionary's columns.
    void ShutDown();
};

// How the launcher of the process asked the first window to be shown (STARTUPINFO), as a
// ShowWindow command: maximised, minimised or normal.
int LauncherShowCommand();

} // namespace lexorin::win32
