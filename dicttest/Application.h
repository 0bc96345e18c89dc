// The application object's part that no toolkit changes: start-up in its fixed order, the guard
// around window creation and the message loop, and shut-down. Each front end derives from it and
// says how its toolkit makes, shows and destroys the main window and runs the loop.
#pragma once

#include "BackgroundWork.h"

#include <exception>
#include <string_view>

namespace lexorin {

class DictionaryLoad;
class SessionEnd;

class Application {
public:
    // session is watched from here on, and must outlive the object.
    explicit Application(SessionEnd& session) : session_(session) {}
    virtual ~Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The program after its entry: the title, the main window with FormCreate taking the table
    // of load, the message loop, shut-down. Returns the exit code, always 0.
    int Main(DictionaryLoad& load);

    // The caption of every error box; set before the window, so that a box at start has it.
    virtual void SetTitle(std::u16string_view title) = 0;

    // Makes TmainFrm, stores it in mainFrm, then runs FormCreate under a guard: a failure is
    // reported before the window is ever shown, and the creation goes on. The window stays
    // hidden. FormCreate loads the data file itself.
    void CreateForm();
    // The same with the load begun at program entry: the window is built once what it needs has
    // been read (AwaitBeforeMainForm), and FormCreate runs once load has read the file; the
    // window's first look-up takes the table. While it waits, the end of the session ends the
    // program at once (see AwaitOrEnd).
    void CreateForm(DictionaryLoad& load);

    // Shows the main window and runs the message loop until it has been closed. An exception that
    // escapes one pass of the loop is reported, and the loop goes on. When the session has ended
    // since the window was made, the window is not shown.
    void Run();

    // Destroys the main window with its controls, then releases the dictionary's columns.
    void ShutDown();

protected:
    SessionEnd& Session() const { return session_; }

    // Waits until finished is ready. When the session ends first, the process ends here, with
    // exit code 0, without its shut-down: nothing has been shown and nothing is saved, the
    // work's thread may be stuck for good in a read that never returns (a hung network mount),
    // so it cannot be waited for, and the table it fills must not be released under it.
    void AwaitOrEnd(platform::Waitable finished);

    // The session has ended while the program runs: the front end closes what is open, and Run
    // shows nothing more.
    void NoteSessionEnding() { sessionEnding_ = true; }

private:
    // What the toolkit waits for before the window is built; nothing unless the front end says.
    virtual void AwaitBeforeMainForm() {}
    // Makes TmainFrm (with the load begun at entry, or none) and stores it in mainFrm, hidden.
    virtual void MakeMainForm(DictionaryLoad* load) = 0;
    // Runs mainFrm's FormCreate; what escapes it is reported by RunFormCreate.
    virtual void FormCreate() = 0;
    // Shows mainFrm in the state the launcher asked for.
    virtual void ShowMainForm() = 0;
    // Runs the toolkit's message loop until the main window has been closed.
    virtual void RunMessageLoop() = 0;
    // Destroys mainFrm and sets it to null.
    virtual void DestroyMainForm() = 0;
    // The error box for an exception that escaped the program's own code.
    virtual void Report(const std::exception_ptr& error) = 0;

    void RunFormCreate();

    SessionEnd& session_;
    bool sessionEnding_ = false;
};

} // namespace lexorin
