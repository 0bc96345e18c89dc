// The start-up and shut-down order that both front ends share (dicttest/Application.h), run over a
// front end that only records its steps: what comes in which order, what a failure in FormCreate
// or in the loop changes, and what the end of the session changes before the window shows.
#include "Application.h"
#include "DictionaryLoad.h"
#include "SessionEnd.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace lexorin {
namespace {

using Steps = std::vector<std::string>;

// A front end that writes down each step; a step may be given something to do as well.
class RecordingApplication final : public Application {
public:
    using Application::Application;

    Steps steps;
    std::function<void()> duringFormCreate = [] {};
    int loopFailures = 0; // how many passes of the loop fail before one returns

    void SetTitle(std::u16string_view title) override
    {
        steps.push_back("title " + std::string(title.begin(), title.end()));
    }
    // The front end's end of the session, as the Qt one hears it from its event loop.
    void EndSessionFromTheLoop() { NoteSessionEnding(); }

private:
    void AwaitBeforeMainForm() override { steps.push_back("await before window"); }
    void MakeMainForm(DictionaryLoad* load) override
    {
        steps.push_back(load ? "make window with load" : "make window");
    }
    void FormCreate() override
    {
        steps.push_back("FormCreate");
        duringFormCreate();
    }
    void ShowMainForm() override { steps.push_back("show"); }
    void RunMessageLoop() override
    {
        steps.push_back("loop");
        if (loopFailures > 0) {
            --loopFailures;
            throw std::runtime_error("loop failed");
        }
    }
    void DestroyMainForm() override { steps.push_back("destroy window"); }
    void Report(const std::exception_ptr& error) override
    {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            steps.push_back(std::string("report ") + e.what());
        }
    }
};

enum class Start {
    Plain,                   // nothing goes wrong
    FormCreateFails,         // FormCreate raises: reported, and the start goes on
    LoopFailsTwice,          // two passes of the loop raise: each reported, the loop runs again
    SignalDuringFormCreate,  // the session ends while FormCreate runs: the window is not shown
    SessionEndsInFormCreate, // the front end heard the end while FormCreate ran (its box's loop)
};

struct StartCase {
    const char* name;
    Start start;
    Steps expected;
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class ApplicationOrder : public ::testing::TestWithParam<StartCase> {};

TEST_P(ApplicationOrder, MainRunsTheStepsInTheirOrder)
{
    const StartCase& c = GetParam();
    testing::TempDir dir; // no en.dat: the load fails, which only FormCreate would see
    SessionEnd session;
    RecordingApplication application(session);
    switch (c.start) {
    case Start::Plain:
        break;
    case Start::FormCreateFails:
        application.duringFormCreate = [] { throw std::runtime_error("FormCreate failed"); };
        break;
    case Start::LoopFailsTwice:
        application.loopFailures = 2;
        break;
    case Start::SignalDuringFormCreate:
        application.duringFormCreate = [] { std::raise(SIGTERM); };
        break;
    case Start::SessionEndsInFormCreate:
        application.duringFormCreate = [&] { application.EndSessionFromTheLoop(); };
        break;
    }
    DictionaryLoad load(ExecutableLocation{0, dir.Path()});
    EXPECT_EQ(application.Main(load), 0);
    EXPECT_EQ(application.steps, c.expected);
    EXPECT_FALSE(session.TakeRequests()); // Run took the signal it saw
}

const Steps Begin = {"title Lexorin", "await before window", "make window with load", "FormCreate"};

Steps Then(Steps steps, const Steps& more)
{
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

INSTANTIATE_TEST_SUITE_P(
    Starts, ApplicationOrder,
    ::testing::Values(
        StartCase{"Plain", Start::Plain, Then(Begin, {"show", "loop", "destroy window"})},
        StartCase{"FormCreateFails", Start::FormCreateFails,
                  Then(Begin, {"report FormCreate failed", "show", "loop", "destroy window"})},
        StartCase{"LoopFailsTwice", Start::LoopFailsTwice,
                  Then(Begin, {"show", "loop", "report loop failed", "loop", "report loop failed", "loop",
                               "destroy window"})},
        StartCase{"SignalDuringFormCreate", Start::SignalDuringFormCreate, Then(Begin, {"destroy window"})},
        StartCase{"SessionEndsInFormCreate", Start::SessionEndsInFormCreate, Then(Begin, {"destroy window"})}),
    [](const ::testing::TestParamInfo<StartCase>& row) { return row.param.name; });

// Without a load begun at entry nothing is awaited before the window: FormCreate loads itself.
TEST(ApplicationOrderWithoutLoad, CreateFormAloneMakesTheWindowAndRunsFormCreate)
{
    SessionEnd session;
    RecordingApplication application(session);
    application.CreateForm();
    application.ShutDown();
    EXPECT_EQ(application.steps, (Steps{"make window", "FormCreate", "destroy window"}));
}

} // namespace
} // namespace lexorin
