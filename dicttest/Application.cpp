#include "Application.h"

#include "rules/CaughtException.h"
#include "Dictionary.h"
#include "DictionaryLoad.h"
#include "SessionEnd.h"

#include <cstdlib>

namespace lexorin {

int Application::Main(DictionaryLoad& load)
{
    SetTitle(u"Lexorin");
    CreateForm(load);
    Run();
    ShutDown();
    return 0;
}

void Application::CreateForm()
{
    MakeMainForm(nullptr);
    RunFormCreate();
}

void Application::CreateForm(DictionaryLoad& load)
{
    AwaitBeforeMainForm();
    MakeMainForm(&load);
    AwaitOrEnd(load.Read()); // FormCreate then finds the file read
    RunFormCreate();
}

void Application::AwaitOrEnd(platform::Waitable finished)
{
    // _Exit runs no exit handlers and no static destructors, and ends every thread with the process.
    if (!session_.WaitFor(finished))
        std::_Exit(0);
}

void Application::RunFormCreate()
{
    sessionEnding_ = false; // a request that comes from here on still counts: see Run
    if (const std::exception_ptr error = CaughtException([this] { FormCreate(); }))
        Report(error);
}

void Application::Run()
{
    if (session_.TakeRequests()) // came while the window was being created
        sessionEnding_ = true;
    if (sessionEnding_)
        return;
    ShowMainForm();
    while (const std::exception_ptr error = CaughtException([this] { RunMessageLoop(); }))
        Report(error);
}

void Application::ShutDown()
{
    DestroyMainForm();
    Dictionary.Release();
}

} // namespace lexorin
