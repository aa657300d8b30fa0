#include "tools/filereplacement.h"

#include <QByteArray>
#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The owner's, group's and others' bits alone: the "user" ones say what
// this process may do, and as root they would make a read-only file
// writable.
constexpr QFile::Permissions modeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                        | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                        | QFile::WriteOther | QFile::ExeOther;

} // namespace

struct FileReplacement::Private
{
    explicit Private(const QString &path) : file(path) {}

    QString reason()
    {
        // A write cut short by the disk gives no reason; the next one does.
        if (file.isOpen() && file.error() != QFileDevice::NoError)
            file.flush();
        return file.errorString();
    }

    QSaveFile file;
    QString error;
};

FileReplacement::FileReplacement(const QString &path) : d(new Private(path)) {}

FileReplacement::~FileReplacement() = default;

bool FileReplacement::open()
{
    if (!d->file.open(QIODevice::WriteOnly)) {
        d->error = d->file.errorString();
        return false;
    }
    const QFileInfo target(d->file.fileName());
    if (target.exists())
        d->file.setPermissions(target.permissions() & modeBits);
    return true;
}

QFileDevice *FileReplacement::device() const
{
    return &d->file;
}

bool FileReplacement::commit()
{
    if (!d->file.isOpen())
        return false;
    // QSaveFile::commit() closes the file without looking at how the last
    // flush of its buffer went: a file cut short by a full disk would be put
    // in place. The bytes still buffered are written and checked here. A
    // file system without modes refuses the permissions, which is no reason
    // to keep the old content.
    const bool flushed = d->file.flush();
    const QFileDevice::FileError error = d->file.error();
    if (!flushed || (error != QFileDevice::NoError && error != QFileDevice::PermissionsError)) {
        d->error = d->reason();
        d->file.cancelWriting();
        d->file.commit(); // Removes the new file.
        return false;
    }
    if (!d->file.commit()) {
        d->error = d->file.errorString();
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
