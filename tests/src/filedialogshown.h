#pragma once

// File dialogs are real windows that no person answers in a test: the test
// waits for the next one to show and answers it as a user would.

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <functional>

namespace WidgetTest {

// Hands the first shown file dialog to act, once.
class WhenFileDialogShown
{
public:
    explicit WhenFileDialogShown(std::function<void(QFileDialog *)> act)
    {
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [this, act] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QFileDialog *>(widget);
                if (dialog && dialog->isVisible()) {
                    m_poll.stop();
                    act(dialog);
                    return;
                }
            }
        });
        m_poll.start();
    }

private:
    QTimer m_poll;
};

// Picks the file and accepts; an empty path cancels.
inline void pickOrCancel(QFileDialog *dialog, const QString &path)
{
    if (path.isEmpty()) {
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        return;
    }
    dialog->selectFile(path);
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
}

} // namespace WidgetTest
