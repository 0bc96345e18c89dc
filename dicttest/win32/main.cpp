// dicttest on Windows: the program entry. Starts the application in its fixed order and always
// ends with exit code 0. The command line and the environment are not read.
#include "DictionaryLoad.h"
#include "SessionEnd.h"
#include "win32/RunningMark.h"
#include "win32/Win32Application.h"

int main()
{
    // First of all: from here on the end of the session ends the program with exit code 0.
    lexorin::SessionEnd session;
    // Seen by the installer: the program's files are in use.
    const lexorin::win32::RunningMark running;
    // The data file is read on a thread begun here, beside the building of the window;
    // FormCreate takes its table. The thread has ended before the object goes.
    lexorin::DictionaryLoad load;
    // A top-level window without an owner has its own taskbar button: the main window's.
    lexorin::win32::TApplication application(session);
    return application.Main(load);
}
