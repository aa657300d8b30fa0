/*
 * Runs the program's file dialogs modally, all through one helper that sets up a QFileDialog,
 * waits for it and returns the chosen paths. An empty result means that the user cancelled or that
 * the dialog was destroyed while open. The single-choice functions take the first path of the
 * list, or an empty string when there is none.
 */
#include "uilib/services/cfiledialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QPointer>

namespace {

QStringList run(QWidget *parent, const QString &title, const QString &path, const QString &filter,
                QFileDialog::FileMode mode, QFileDialog::AcceptMode accept, QFileDialog::Options options)
{
    // Destroyed with its parent while open, the dialog must not be deleted
    // a second time here.
    QPointer<QFileDialog> dialog = new QFileDialog(parent, title, path, filter);
    // Only Qt's own dialog works through the file system model that is made read-only below.
    dialog->setOptions(options | QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(mode);
    dialog->setAcceptMode(accept);
    // A path that is not an existing folder is taken as a file to propose, so its name is filled
    // in.
    if (!path.isEmpty() && !QFileInfo(path).isDir())
        dialog->selectFile(path);
    // The dialog's own read-only option would also take its "new folder".
    if (auto *model = dialog->findChild<QFileSystemModel *>())
        model->setReadOnly(true);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // exec runs an event loop in which the parent may die; the pointer is null then.
    if (!dialog)
        return {};
    // The paths are copied out before the dialog that holds them is deleted.
    const QStringList chosen = accepted ? dialog->selectedFiles() : QStringList();
    delete dialog;
    return chosen;
}

} // namespace

QString CFileDialog::getExistingDirectory(QWidget *parent, const QString &title, const QString &folder)
{
    return run(parent, title, folder, QString(), QFileDialog::Directory, QFileDialog::AcceptOpen,
               QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks)
        .value(0);
}

QString CFileDialog::getOpenFileName(QWidget *parent, const QString &title, const QString &folder,
                                     const QString &filter)
{
    return run(parent, title, folder, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen, {}).value(0);
}

QStringList CFileDialog::getOpenFileNames(QWidget *parent, const QString &title, const QString &folder,
                                          const QString &filter)
{
    return run(parent, title, folder, filter, QFileDialog::ExistingFiles, QFileDialog::AcceptOpen, {});
}

QString CFileDialog::getSaveFileName(QWidget *parent, const QString &title, const QString &proposed,
                                     const QString &filter)
{
    // AnyFile also accepts a name that does not exist yet.
    return run(parent, title, proposed, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave, {}).value(0);
}
