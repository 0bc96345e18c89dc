#include "qt/ErrorReport.h"

#include "ErrorBoxText.h"
#include "Exceptions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

namespace lexorin::qt {

namespace {

// The error box. Ctrl+C copies the caption, the text and the buttons as plain text, in the
// layout that the message boxes of Windows use, on every platform.
class TErrorBox : public QMessageBox {
public:
    TErrorBox(const QString& text, QWidget* parent)
        : QMessageBox(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text,
                      QMessageBox::Ok, parent)
    {
        setTextFormat(Qt::PlainText);
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QMessageBox::changeEvent(event);
        // An ownerless box is the program's only window: minimised, it would leave nothing to
        // come back to, so it comes back at once, whatever the window manager allows.
        if (event->type() == QEvent::WindowStateChange && !parentWidget() &&
            (windowState() & Qt::WindowMinimized))
            QTimer::singleShot(0, this, [this] {
                setWindowState(windowState() & ~Qt::WindowMinimized);
                raise();
                activateWindow();
            });
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (!event->matches(QKeySequence::Copy)) {
            QMessageBox::keyPressEvent(event);
            return;
        }
        const QString rule = QStringLiteral("---------------------------\n");
        QString copy = rule + windowTitle() + u'\n' + rule + text() + u'\n' + rule;
        for (const QAbstractButton* button : buttons())
            copy += QString(button->text()).remove(u'&') + QStringLiteral("   ");
        copy += u'\n' + rule;
        QGuiApplication::clipboard()->setText(copy);
        event->accept();
    }
};

} // namespace

void ReportException(const std::exception_ptr& error)
{
    if (!error || IsSilent(error))
        return;
    const std::u16string text = ErrorBoxText(error);
    // The active window, when there is one, so that the box stays above it and brings it back
    // when dismissed; at start-up there is none yet.
    QWidget* owner = QApplication::activeWindow();
    TErrorBox box(QString::fromUtf16(text.data(), qsizetype(text.size())), owner);
    if (!owner) {
        // Without an owner the box is a top-level dialog of its own, as an ownerless message
        // box is on Windows: it keeps its task-bar entry, so it cannot be lost behind other
        // windows, but it has only a close button and a fixed size, so it can be neither
        // minimised (which would leave the program with no visible window) nor maximised.
        box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    }
    box.exec();
}

} // namespace lexorin::qt
