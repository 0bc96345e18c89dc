/*
 * Puts the program's data file in place for a test and answers the message boxes that the code
 * under test opens. A modal box runs an event loop of its own, so a repeating timer still reaches
 * Poll while the caller is held up by the box.
 */
#include "QtTestSupport.h"

#include "Dictionary.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>

namespace lexorin::testing {

namespace {
QString DataFilePath() { return QString::fromStdString(DictionaryPath().string()); }
} // namespace

void WriteDataFile(const QByteArray& content)
{
    QFile file(DataFilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(DataFilePath()));
}

void RemoveDataFile() { QFile::remove(DataFilePath()); }

BoxWatcher::BoxWatcher(std::function<void()> onBox) : onBox_(std::move(onBox))
{
    connect(&timer_, &QTimer::timeout, this, &BoxWatcher::Poll);
    timer_.start(5);
}

void BoxWatcher::Poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    BoxSeen seen;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.buttons = box->standardButtons();
    seen.buttonCount = int(box->buttons().size());
    seen.textFormat = box->textFormat();
    boxes.push_back(seen);
    // The record is stored before the callback runs, so onBox can read it at the back of boxes.
    if (onBox_)
        onBox_();
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}

} // namespace lexorin::testing
