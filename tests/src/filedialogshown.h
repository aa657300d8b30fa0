#pragma once

// File dialogs are real windows that no person answers in a test: the test
// waits for the next one to show and answers it as a user would.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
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

// Picks the file or folder and accepts; an empty path cancels. The name is
// typed into the name field in the path's folder, as a user would: selectFile
// leaves the field as it was once the field has the focus, which it gets
// whenever the window system activates the dialog, before or after this runs.
inline void pickOrCancel(QFileDialog *dialog, const QString &path)
{
    if (path.isEmpty()) {
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        return;
    }
    const QFileInfo picked(QDir::cleanPath(path));
    dialog->setDirectory(picked.absolutePath());
    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(picked.fileName());
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.size() != 1 || QDir::cleanPath(chosen.first()) != QDir::cleanPath(picked.absoluteFilePath())) {
        // A dialog that refuses the name opens a box nobody answers: fail instead.
        qWarning("The file dialog would not take %s: it holds %s", qPrintable(path), qPrintable(chosen.join(", ")));
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        return;
    }
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
}

} // namespace WidgetTest
