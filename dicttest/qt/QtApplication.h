// The application object on Qt Widgets: the QApplication of the program, with the guard that
// reports every exception escaping an event, and the steps of the start-up and shut-down order
// (Application.h) on Qt's terms.
#pragma once

#include "Application.h"

#include <QApplication>

namespace lexorin::qt {

class FontConfigurationLoad;

class TApplication : public QApplication, public lexorin::Application {
    Q_OBJECT
public:
    // The application icon is loaded here, before any window exists. session is watched from
    // here on, and must outlive the object; so must fonts, fontconfig's configuration read at
    // program entry, which the window waits for before it is built (none: Qt reads it itself).
    TApplication(int& argc, char** argv, SessionEnd& session, FontConfigurationLoad* fonts = nullptr);

    void SetTitle(std::u16string_view title) override;

    using lexorin::Application::CreateForm;
    // CreateForm(load) with the window built once fonts has read fontconfig's configuration.
    void CreateForm(DictionaryLoad& load, FontConfigurationLoad& fonts);

    // Every event of every object passes here: an exception that escapes its handling is
    // reported, and the event counts as handled.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void AwaitBeforeMainForm() override;
    void MakeMainForm(DictionaryLoad* load) override;
    void FormCreate() override;
    // Linux launchers make no request for the state the first window opens in: it opens in its
    // normal state.
    void ShowMainForm() override;
    void RunMessageLoop() override;
    void DestroyMainForm() override;
    void Report(const std::exception_ptr& error) override;

    // The end of the session (log-out, kill, the terminal closing, Ctrl+C in it) closes the
    // program the normal way: a box that is open is dismissed, the main window is closed, and
    // shut-down follows. A main window that was never shown is not shown any more.
    void EndSession();

    FontConfigurationLoad* fonts_;
};

} // namespace lexorin::qt
