// dicttest on Windows: the program entry. Starts the application in its fixed order and always
// ends with exit code 0. The command line and the environment are not read.
#include "Application.h"

int main()
{
    lexorin::win32::TApplication application;
    // A top-level window without an owner has its own taskbar button: the main window's.
    application.SetTitle(L"Lexorin"); // before the window, so a box at start has it
    application.CreateForm();
    application.Run();
    application.ShutDown();
    return 0;
}
