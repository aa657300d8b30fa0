#include "tools/filereplacement.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the new file's name adds to the target's: a dot and six letters.
constexpr int uniqueTailBytes = 7;

// The file that a path names, through its links, as the replacement must
// keep the links.
QString resolved(const QString &path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < 128 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? path : file.filePath();
}

// The new file's name beside the target: the target's name, cut on a
// character's bound where the tail would take it past the longest name.
QByteArray temporaryName(const QString &target)
{
    const QFileInfo info(target);
    QString name = info.fileName();
    while (!name.isEmpty() && QFile::encodeName(name).size() + uniqueTailBytes > NAME_MAX) {
        name.chop(1);
        if (!name.isEmpty() && QChar(name.back()).isHighSurrogate())
            name.chop(1);
    }
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray tail(".");
    for (int i = 1; i < uniqueTailBytes; ++i)
        tail += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return QFile::encodeName(info.absolutePath()) + '/' + QFile::encodeName(name) + tail;
}

// A file system without sync says so by these; its data is then as safe as
// it can be.
bool syncs(int fd)
{
    return fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP;
}

} // namespace

struct FileReplacement::Private
{
    explicit Private(const QString &path) : path(path) {}
    ~Private() { discard(); }

    QString reason()
    {
        // A write cut short by the disk gives no reason; the next one does.
        if (file.isOpen() && file.error() != QFileDevice::NoError)
            file.flush();
        return file.errorString();
    }

    // The new file goes; the old one stays as it was.
    void discard()
    {
        if (fd < 0)
            return;
        file.close();
        ::close(fd);
        fd = -1;
        unlink(temporary.constData());
    }

    bool fail(const QString &why)
    {
        error = why;
        discard();
        return false;
    }

    QString path;
    QByteArray target;
    QByteArray temporary;
    int fd = -1;
    QFile file;
    QString error;
};

FileReplacement::FileReplacement(const QString &path) : d(new Private(path)) {}

FileReplacement::~FileReplacement() = default;

bool FileReplacement::open()
{
    if (d->fd >= 0)
        return false;
    const QString target = resolved(d->path);
    const QFileInfo existing(target);
    if (existing.isDir()) {
        d->error = QCoreApplication::translate("QSaveFile", "Filename refers to a directory");
        return false;
    }
    if (existing.exists() && !existing.isWritable()) {
        d->error = QCoreApplication::translate("QSaveFile", "Existing file %1 is not writable").arg(target);
        return false;
    }
    d->target = QFile::encodeName(target);
    for (int attempt = 0; attempt < 100 && d->fd < 0; ++attempt) {
        d->temporary = temporaryName(target);
        d->fd = ::open(d->temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (d->fd < 0 && errno != EEXIST)
            break;
    }
    if (d->fd < 0) {
        d->error = qt_error_string(errno);
        return false;
    }
    // The descriptor is closed here, where its result is seen.
    d->file.open(d->fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
    // A file system without modes refuses them, which does not matter.
    struct stat status;
    if (stat(d->target.constData(), &status) == 0)
        fchmod(d->fd, status.st_mode & 0777);
    return true;
}

QFileDevice *FileReplacement::device() const
{
    return &d->file;
}

bool FileReplacement::commit()
{
    if (d->fd < 0)
        return false;
    // The bytes still buffered are written and checked.
    if (!d->file.flush() || d->file.error() != QFileDevice::NoError)
        return d->fail(d->reason());
    // A full disk or a failed write of a network, FUSE or copy-on-write file
    // system may show only at the sync or the close; the old file must stay
    // then.
    if (!syncs(d->fd))
        return d->fail(qt_error_string(errno));
    d->file.close();
    const int fd = d->fd;
    d->fd = -1;
    if (::close(fd) != 0) {
        const int code = errno;
        unlink(d->temporary.constData());
        d->error = qt_error_string(code);
        return false;
    }
    if (rename(d->temporary.constData(), d->target.constData()) != 0) {
        const int code = errno;
        unlink(d->temporary.constData());
        d->error = qt_error_string(code);
        return false;
    }
    return true;
}

QString FileReplacement::errorString() const
{
    return d->error.isEmpty() ? d->reason() : d->error;
}

bool FileReplacement::write(const QString &path, const QByteArray &content, QString *errorString)
{
    FileReplacement replacement(path);
    bool written = replacement.open();
    if (written) {
        // A write past the buffer goes straight to the disk and may stop
        // short without an error; the next one then tells why.
        qint64 done = 0;
        while (done < content.size()) {
            const qint64 step = replacement.device()->write(content.constData() + done, content.size() - done);
            if (step <= 0)
                break;
            done += step;
        }
        // Not committed, the new file goes with the replacement.
        written = done == content.size() && replacement.commit();
    }
    if (!written && errorString)
        *errorString = replacement.errorString();
    return written;
}
