/*
 * Sends deletions through a replaceable bin, so that removeAfterConfirmation, which asks and
 * reports through Ui, works the same whichever bin is set.
 */
#include "pages/gallery/recyclebin.h"

#include "app/ui.h"
#include "platform/desktoptrash.h"

#include <QFile>

namespace {

RecycleBin *current = nullptr;

} // namespace

RecycleBin::~RecycleBin() = default;

RecycleBin *RecycleBin::instance()
{
    static RecycleBin desktop;
    // The fallback lives until the program exits, so resetting current to null still leaves a bin.
    return current ? current : &desktop;
}

void RecycleBin::setInstance(RecycleBin *bin)
{
    current = bin;
}

bool RecycleBin::moveToTrash(const QString &path, QString *error)
{
    return DesktopTrash::moveFile(path, error);
}

bool RecycleBin::removeAfterConfirmation(const QString &path)
{
    Ui *ui = Ui::instance();
    if (!ui)
        return false;
    // Looked up before the question, so that nobody confirms deleting a file that is gone.
    if (!QFile::exists(path)) {
        ui->showFileNotFound(path);
        return false;
    }
    if (!ui->confirmDeleteFile(path))
        return false;
    QString error;
    if (!instance()->moveToTrash(path, &error)) {
        ui->showDeleteFileError(error);
        return false;
    }
    return true;
}
