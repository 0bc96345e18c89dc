#include "ErrorReport.h"

#include "ErrorBoxText.h"
#include "Exceptions.h"

#include <QApplication>
#include <QMessageBox>

namespace lexorin {

namespace {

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
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                    QString::fromUtf16(text.data(), qsizetype(text.size())), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace lexorin
