#include "platform/desktoptrash.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// GLib's headers name members "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace {

// The longest name a folder takes: the trash's info file adds its suffix to
// the name in files/.
constexpr int maxNameBytes = NAME_MAX;
const QByteArray infoSuffix = QByteArrayLiteral(".trashinfo");
// The longest name GIO trashes well: its info file is written through a
// temporary one of 7 more bytes, and a name taken adds a number of up to
// five digits.
constexpr int maxGioNameBytes = NAME_MAX - 10 - 7 - 6;

QString systemReason(int code)
{
    return QString::fromUtf8(g_strerror(code));
}

// Why no file of that folder can be moved, when the folder itself refuses:
// asked first, since the trash's own errors would name another cause (the
// trash folder it could not make, a move across file systems).
bool folderRefuses(const QByteArray &folder, QString *reason)
{
    if (access(folder.constData(), W_OK | X_OK) == 0)
        return false;
    const int code = errno;
    if (code != EROFS && code != EACCES && code != EPERM)
        return false;
    *reason = systemReason(code);
    return true;
}

bool isOwnFolder(const QByteArray &path)
{
    struct stat status;
    return lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid();
}

// The top folder of the file system that holds folder.
QByteArray topFolder(const QByteArray &folder, dev_t device)
{
    QByteArray top = folder;
    while (top.size() > 1) {
        const int slash = top.lastIndexOf('/');
        const QByteArray parent = slash > 0 ? top.left(slash) : QByteArrayLiteral("/");
        struct stat status;
        if (stat(parent.constData(), &status) != 0 || status.st_dev != device)
            break;
        top = parent;
    }
    return top;
}

bool makeOwnFolder(const QByteArray &path)
{
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return isOwnFolder(path);
}

// The trash for a file in folder, made when missing as GIO would make it,
// and the file's path as its info file gives it: absolute in the home
// trash, from the top folder in a file system's own.
bool trashFor(const QByteArray &file, const QByteArray &folder, QByteArray *trash, QByteArray *recorded)
{
    struct stat folderStatus;
    struct stat homeStatus;
    if (stat(folder.constData(), &folderStatus) != 0 || stat(g_get_home_dir(), &homeStatus) != 0)
        return false;
    if (folderStatus.st_dev == homeStatus.st_dev) {
        *trash = QByteArray(g_get_user_data_dir()) + "/Trash";
        *recorded = file;
        if (g_mkdir_with_parents(trash->constData(), 0700) != 0 || !isOwnFolder(*trash))
            return false;
    } else {
        const QByteArray top = topFolder(folder, folderStatus.st_dev);
        const QByteArray uid = QByteArray::number(geteuid());
        const QByteArray base = top == "/" ? QByteArray() : top;
        *recorded = file.mid(base.size() + 1);
        // The shared trash counts only as a real, sticky folder.
        struct stat shared;
        const QByteArray sharedTrash = base + "/.Trash";
        const bool sharedUsable = lstat(sharedTrash.constData(), &shared) == 0 && S_ISDIR(shared.st_mode)
                                  && (shared.st_mode & S_ISVTX);
        *trash = sharedTrash + '/' + uid;
        if (!sharedUsable || !makeOwnFolder(*trash)) {
            *trash = base + "/.Trash-" + uid;
            if (!makeOwnFolder(*trash))
                return false;
        }
    }
    return makeOwnFolder(*trash + "/files") && makeOwnFolder(*trash + "/info");
}

// A path as a URL's path, as the info file's Path= takes it.
QByteArray escapedPath(const QByteArray &path)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray escaped;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
            || byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/') {
            escaped += c;
        } else {
            escaped += '%';
            escaped += hex[byte >> 4];
            escaped += hex[byte & 15];
        }
    }
    return escaped;
}

// The name in files/ for the n-th try: the original name cut, on a
// character's bound, so that its info file's name fits, and numbered past
// the first try; the extension stays.
QByteArray shortName(const QString &name, int n)
{
    const QFileInfo info(name);
    QString extension = info.suffix();
    if (QFile::encodeName(extension).size() > 16 || extension == name)
        extension.clear();
    QString stem = extension.isEmpty() ? name : name.left(name.size() - extension.size() - 1);
    QString tail = n > 1 ? QLatin1Char('.') + QString::number(n) : QString();
    if (!extension.isEmpty())
        tail += QLatin1Char('.') + extension;
    const int room = maxNameBytes - infoSuffix.size();
    while (!stem.isEmpty() && QFile::encodeName(stem + tail).size() > room) {
        stem.chop(1);
        if (!stem.isEmpty() && QChar(stem.back()).isHighSurrogate())
            stem.chop(1);
    }
    return QFile::encodeName(stem + tail);
}

bool writeAll(int fd, const QByteArray &content)
{
    qint64 done = 0;
    while (done < content.size()) {
        const ssize_t step = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return false;
        done += step;
    }
    return true;
}

// GIO keeps the file's name in the trash: it refuses a name that leaves no
// room for its info file's suffix, and one a little shorter gets an empty
// info file, its temporary name being longer still. The specification
// allows any unique name in files/, so such a file goes there under a
// shorter one.
bool moveUnderShortName(const QString &path, QString *error)
{
    const QByteArray file = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    QByteArray trash;
    QByteArray recorded;
    errno = 0;
    if (!trashFor(file, folder, &trash, &recorded)) {
        *error = systemReason(errno ? errno : ENOTDIR);
        return false;
    }
    const QByteArray info = QByteArrayLiteral("[Trash Info]\nPath=") + escapedPath(recorded) + "\nDeletionDate="
                            + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toLatin1() + '\n';
    const QString name = QFileInfo(path).fileName();
    for (int n = 1; n < 10000; ++n) {
        const QByteArray trashName = shortName(name, n);
        const QByteArray infoPath = trash + "/info/" + trashName + infoSuffix;
        const QByteArray trashedPath = trash + "/files/" + trashName;
        // The info file, made only if new, claims the name.
        const int fd = open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            *error = systemReason(errno);
            return false;
        }
        const bool written = writeAll(fd, info);
        const int writeError = errno;
        ::close(fd);
        struct stat status;
        if (written && lstat(trashedPath.constData(), &status) == 0) {
            unlink(infoPath.constData());
            continue;
        }
        if (!written || rename(file.constData(), trashedPath.constData()) != 0) {
            *error = systemReason(written ? errno : writeError);
            unlink(infoPath.constData());
            return false;
        }
        return true;
    }
    *error = systemReason(EEXIST);
    return false;
}

} // namespace

bool DesktopTrash::moveFile(const QString &path, QString *error)
{
    QString reason;
    if (folderRefuses(QFile::encodeName(QFileInfo(path).absolutePath()), &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    if (QFile::encodeName(QFileInfo(path).fileName()).size() > maxGioNameBytes)
        return moveUnderShortName(path, error ? error : &reason);
    GFile *file = g_file_new_for_path(QFile::encodeName(path).constData());
    GError *failure = nullptr;
    const bool trashed = g_file_trash(file, nullptr, &failure);
    g_object_unref(file);
    if (trashed)
        return true;
    const bool tooLong = g_error_matches(failure, G_IO_ERROR, G_IO_ERROR_FILENAME_TOO_LONG);
    reason = QString::fromUtf8(failure->message);
    g_error_free(failure);
    if (tooLong)
        return moveUnderShortName(path, error ? error : &reason);
    if (error)
        *error = reason;
    return false;
}
