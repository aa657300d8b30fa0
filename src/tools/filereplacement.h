#pragma once

#include <QScopedPointer>
#include <QString>

class QByteArray;
class QFileDevice;

// A file written anew beside the one it replaces and renamed over it only
// once all of it is on disk, synced: a failed write, or none committed,
// leaves the old file as it was. The new file's name fits beside any
// other, and it takes the old one's permissions.
class FileReplacement
{
public:
    explicit FileReplacement(const QString &path);
    ~FileReplacement();

    bool open();
    // Where the new content goes, once open.
    QFileDevice *device() const;
    // Puts the new file in place; false, with the old file kept and the
    // new one gone, when any of it could not be written.
    bool commit();
    QString errorString() const;

    // Replaces the file at path with content, as above.
    static bool write(const QString &path, const QByteArray &content, QString *errorString = nullptr);

private:
    Q_DISABLE_COPY(FileReplacement)
    struct Private;
    QScopedPointer<Private> d;
};
