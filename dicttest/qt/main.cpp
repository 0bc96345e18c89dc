// dicttest: the program entry. Starts the application in its fixed order and always ends with
// exit code 0.
#include "DictionaryLoad.h"
#include "SessionEnd.h"
#include "qt/FontConfiguration.h"
#include "qt/QtApplication.h"

int main(int, char** argv)
{
    // First of all: from here on the end of the session ends the program with exit code 0.
    lexorin::SessionEnd session;
    // Two threads begun here run beside Qt's start-up: one reads the data file, whose table
    // FormCreate takes; one reads fontconfig's configuration, which the window waits for before
    // it is built. Both end before these objects go.
    lexorin::DictionaryLoad load;
    lexorin::qt::FontConfigurationLoad fonts;

    // The program reads no command line; Qt is handed none either, so none of its options
    // (-style, -platform, ...) can change the window.
    static char fallbackName[] = "dicttest";
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0] ? argv[0] : fallbackName, nullptr};
    // The main window owns its taskbar button without further ado: Qt gives every top-level
    // window one, and the error box, parented to the active window, gets none of its own.
    lexorin::qt::TApplication application(qtArgc, qtArgv, session, &fonts);
    return application.Main(load);
}
