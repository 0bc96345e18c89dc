// The main window: the search box, the results area and the options panel with the word-class
// filter and the case-sensitivity switch.
#pragma once

#include "Dictionary.h"
#include "DictionaryLoad.h"
#include "LookUpCore.h"
#include "WindowRules.h"

#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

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

    // The controls, in the order the window declares them.
    TEdit* Edit1;
    TPanel* bodyPn;
    QPlainTextEdit* Memo1;
    TPanel* pn;
    TCheckListBox* clbClasses;
    TCheckBox* cbCaseSense;

    // Checks every word class, then loads the dictionary; a load failure passes out.
    void FormCreate(QObject* Sender);
    // Replaces the lines of Memo1 with the result lines for the query under the current options.
    void LookUp(const QString& query);
    // The three search events: the search text, a class mark or the switch changed by the user.
    void Edit1Change(QObject* Sender);
    // A click on the window's own surface, or its key: shows or hides the options panel. The
    // focus leaves the panel for Edit1 as the panel hides.
    void Button1Click(QObject* Sender);
    // After every change of the client size: centres the search box.
    void WMSize();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    WordClassList CheckedClasses() const;

    DictionaryLoad* load_;

    // A left press that began on the surface; its release there is the click.
    SurfaceClick surfaceClick_;

    const LookUpLinesFunction lookUpLines_;
};

// The one main window, set by its creator before FormCreate runs.
extern TmainFrm* mainFrm;

} // namespace lexorin::qt
