#pragma once

#include <QStringList>

// The names of a folder's files as QDir::entryList with QDir::Files,
// QDir::NoDot and QDir::NoDotDot lists them (regular files and links to
// them, no hidden dot files), in no order, read straight from the system:
// QDir's file information per entry costs more than the reading itself.
class FolderFiles
{
public:
    static QStringList names(const QString &folder);
};
