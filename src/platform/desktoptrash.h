#pragma once

#include <QString>

// The desktop's trash as the freedesktop.org trash specification lays it
// out: the home trash, made when missing, or the trash of the file's own
// file system.
class DesktopTrash
{
public:
    // True when the file went to the trash; else the file stays where it is
    // and error tells why, in the system's words.
    static bool moveFile(const QString &path, QString *error);
};
