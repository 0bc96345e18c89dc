// The application object on Windows: the steps of the start-up and shut-down order
// (Application.h) on the Win32 API, and the message loop with its guard.
#pragma once

#include "Application.h"

namespace lexorin::win32 {

class TApplication final : public lexorin::Application {
public:
    // session is watched from here on, and must outlive the object.
    explicit TApplication(SessionEnd& session) : lexorin::Application(session) {}

    void SetTitle(std::u16string_view title) override;

private:
    void MakeMainForm(DictionaryLoad* load) override;
    void FormCreate() override;
    // In the state the launcher asked for.
    void ShowMainForm() override;
    // Ctrl+C from a console closes the main window the normal way.
    void RunMessageLoop() override;
    void DestroyMainForm() override;
    void Report(const std::exception_ptr& error) override;
};

// How the launcher of the process asked the first window to be shown (STARTUPINFO), as a
// ShowWindow command: maximised, minimised or normal.
int LauncherShowCommand();

} // namespace lexorin::win32
