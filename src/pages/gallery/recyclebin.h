#pragma once

#include <QString>

// Where deleted picture files go: the desktop's recycle bin. Tests put a
// double in its place.
class RecycleBin
{
public:
    virtual ~RecycleBin();

    // The bin in use; the desktop's unless a test set another.
    static RecycleBin *instance();
    // Null gives the desktop's back. The caller keeps ownership.
    static void setInstance(RecycleBin *bin);

    // True when the file went to the bin; else error tells why.
    virtual bool moveToTrash(const QString &path, QString *error);

    // Asks the user, then moves the file to the bin in use; a missing file
    // and a failed move are reported. True when the file went.
    static bool removeAfterConfirmation(const QString &path);
};
