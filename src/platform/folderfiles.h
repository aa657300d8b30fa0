#pragma once

#include <QStringList>

// The files of a folder that QDir::entryList with QDir::Files, QDir::NoDot
// and QDir::NoDotDot finds (regular files and links to them, no hidden dot
// files), each as the folder's path, "/" and its name, in no order. Read
// straight from the system: QDir's file information per entry costs more
// than the reading itself.
class FolderFiles
{
public:
    static QStringList paths(const QString &folder);
};
