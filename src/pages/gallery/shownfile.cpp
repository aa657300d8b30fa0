/*
 * Compares the file's identity as it is now with the one recorded, and lets the kind of mismatch
 * choose the message.
 */
#include "pages/gallery/shownfile.h"

#include "app/ui.h"
#include "pages/gallery/fileidentity.h"

namespace ShownFile {

bool isUnchanged(const QString &path, const FileIdentity &shown)
{
    const FileIdentity now = FileIdentity::of(path);
    if (now.isFile() && now == shown)
        return true;
    Ui *ui = Ui::instance();
    // Without a Ui the refusal stands, only untold.
    if (!ui)
        return false;
    if (now.isFolder())
        ui->showFileReplacedByFolder(path);
    else if (!now.isFile())
        ui->showFileNotFound(path);
    else
        ui->showFileChanged(path);
    return false;
}

} // namespace ShownFile
