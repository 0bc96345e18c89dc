// Helpers shared by the window and application tests.
#pragma once

#include <QByteArray>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

namespace lexorin::testing {

// Writes the data file where the program looks for it: "en.dat" beside the test executable.
void WriteDataFile(const QByteArray& content);
void RemoveDataFile();

// What one error box showed.
struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    int buttonCount = 0;
    Qt::TextFormat textFormat = Qt::AutoText;
};

// Watches for application-modal message boxes while it lives, records each and presses its
// OK button, so that code which shows a box can run inside a test. onBox runs while the box is
// still open.
class BoxWatcher : public QObject {
    Q_OBJECT
public:
    explicit BoxWatcher(std::function<void()> onBox = {});
    std::vector<BoxSeen> boxes;

private:
    void Poll();
    QTimer timer_;
    std::function<void()> onBox_;
};

} // namespace lexorin::testing
