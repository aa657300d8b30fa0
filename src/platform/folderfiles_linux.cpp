/*
 * Walks the directory stream once and takes an entry's type from readdir where it is given, paying
 * for a stat only on links and entries of unknown type.
 */
#include "platform/folderfiles.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

QStringList FolderFiles::paths(const QString &folder)
{
    QStringList found;
    DIR *dir = opendir(QFile::encodeName(folder).constData());
    // A folder that cannot be opened gives the same empty list as one without files.
    if (!dir)
        return found;
    const int descriptor = dirfd(dir);
    const QString prefix = folder + QLatin1Char('/');
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        bool file = entry->d_type == DT_REG;
        // A link counts by what it points to; some file systems leave the type open.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat status;
            // With flags of 0 fstatat follows links, so a dangling one fails here and is left out.
            file = fstatat(descriptor, entry->d_name, &status, 0) == 0 && S_ISREG(status.st_mode);
        }
        if (!file)
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        QString path;
        path.reserve(prefix.size() + name.size());
        found.append(path.append(prefix).append(name));
    }
    closedir(dir);
    return found;
}
