#include "ErrorReport.h"

#include "ErrorBoxText.h"
#include "Exceptions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>

namespace lexorin {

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

bool IsSilent(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

void ReportException(const std::exception_ptr& error)
{
    if (!error || IsSilent(error))
        return;
    const std::u16string text = ErrorBoxText(error);
    // The active window, when there is one, so that the box stays above it and brings it back
    // when dismissed; at start-up there is none yet.
    TErrorBox box(QString::fromUtf16(text.data(), qsizetype(text.size())),
                  QApplication::activeWindow());
    box.exec();
}

} // namespace lexorin
