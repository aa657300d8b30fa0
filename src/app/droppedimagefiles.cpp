/*
 * Expands a drop's addresses into picture paths in drop order, judging files by suffix alone and
 * never opening them; repeated paths are kept.
 */
#include "app/droppedimagefiles.h"

#include "app/application.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

bool isReadable(const QFileInfo &file, const QStringList &formats)
{
    // Only the last suffix counts, in any case: "a.b.PNG" is tested as "PNG".
    return formats.contains(file.suffix(), Qt::CaseInsensitive);
}

} // namespace

QStringList imageFilesFromMime(const QMimeData *mime)
{
    QStringList files;
    if (!mime)
        return files;
    const QStringList formats = Application::readableImageFormats();
    const QList<QUrl> urls = mime->urls();
    for (const QUrl &url : urls) {
        const QString path = url.toLocalFile();
        // Addresses that are not local files, such as web links, give an empty path.
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        if (info.isFile()) {
            if (isReadable(info, formats))
                files.append(path);
        } else if (info.isDir()) {
            // Without the Subdirectories flag the iterator stays in this one folder.
            QDirIterator it(path, QDir::Files);
            while (it.hasNext()) {
                it.next();
                if (isReadable(it.fileInfo(), formats))
                    files.append(it.filePath());
            }
        }
    }
    return files;
}
