// The main window: the search box, the results area and the options panel with the word-class
// filter and the case-sensitivity switch. What it decides is the shared presenter's; this class
// builds the controls on Qt Widgets, shows the presenter their state and forwards its events.
#pragma once

#include "Dictionary.h"
#include "DictionaryLoad.h"
#include "LookUpCore.h"
#include "rules/WindowPresenter.h"
#include "rules/WindowRules.h"

#include <QWidget>

#include <memory>
#include <string>
#include <string_view>

class QPlainTextEdit;

namespace lexorin::qt {

class TCheckBox;
class TCheckListBox;
class TEdit;
class TPanel;

class TmainFrm : public QWidget {
    Q_OBJECT
public:
    // Builds the window and its controls with their designed properties, hidden. FormCreate is
    // not run here: the creator runs it once the window exists (see TApplication::CreateForm).
    // FormCreate takes its table from load, the load begun at program entry, when given one;
    // LookUp runs lookUpLines.
    explicit TmainFrm(DictionaryLoad* load = nullptr, LookUpLinesFunction lookUpLines = LookUpLines,
                      QWidget* parent = nullptr);
    ~TmainFrm() override;

    // The controls, in the order the window declares them.
    TEdit* Edit1;
    TPanel* bodyPn;
    QPlainTextEdit* Memo1;
    TPanel* pn;
    TCheckListBox* clbClasses;
    TCheckBox* cbCaseSense;

    // The window's handlers, as the presenter carries them out.
    void FormCreate(QObject* Sender);
    void LookUp(const QString& query);
    void Edit1Change(QObject* Sender);
    void Button1Click(QObject* Sender);
    void WMSize();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateControls();
    void SetColours();
    void ConnectEvents();

    // The controls' state as the presenter reads and changes it (mainFrm.cpp).
    class View;
    friend class View;
    std::unique_ptr<View> view_;
    WindowPresenter presenter_;
    bool painted_ = false;
};

// The one main window, set by its creator before FormCreate runs.
extern TmainFrm* mainFrm;

} // namespace lexorin::qt
