#pragma once

#include <QSet>
#include <QString>

// The "hidden" mark of a file, as the desktop's file managers understand it.
class HiddenFileAttribute
{
public:
    static void set(const QString &path, bool hidden);
    static bool isSet(const QString &path);
    // The names of the folder's files that carry the mark, read at once: a
    // listing asks this once instead of isSet per file.
    static QSet<QString> namesIn(const QString &folder);
};
