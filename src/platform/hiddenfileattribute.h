#pragma once

#include <QString>

// The "hidden" mark of a file, as the desktop's file managers understand it.
class HiddenFileAttribute
{
public:
    static void set(const QString &path, bool hidden);
    static bool isSet(const QString &path);
};
