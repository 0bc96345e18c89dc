// dicttest: the program entry. Starts the application in its fixed order and always ends with
// exit code 0.
#include "Application.h"
#include "Dictionary.h"
#include "FontConfiguration.h"

int main(int, char** argv)
{
    // The program reads no command line; Qt is handed none either, so none of its options
    // (-style, -platform, ...) can change the window.
    static char fallbackName[] = "dicttest";
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0] ? argv[0] : fallbackName, nullptr};

    // The data file is read on a second thread while Qt starts; FormCreate takes the table.
    // fontconfig reads its configuration on a third; the window waits for it before it is built.
    lexorin::StartLoadingDictionary();
    lexorin::qt::StartLoadingFontConfiguration();
    lexorin::qt::TApplication application(qtArgc, qtArgv);
    // The main window owns its taskbar button without further ado: Qt gives every top-level
    // window one, and the error box, parented to the active window, gets none of its own.
    application.SetTitle(QStringLiteral("Lexorin")); // before the window, so a box at start has it
    application.CreateForm();
    application.Run();
    application.ShutDown();
    return 0;
}
