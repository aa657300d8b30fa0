#ifndef UILIB_PLATFORM_CFILEMANAGER_H
#define UILIB_PLATFORM_CFILEMANAGER_H

#include <QString>

// Shows a file selected in the desktop's file manager. The result follows
// the shell convention the callers test: above 32 is success, 32 or less is
// an error code.
class CFileManager
{
public:
    enum Result {
        NoAssociation = 31, // nothing could show the item
        Shown = 42
    };

    // absolutePath names an existing file.
    static int showItem(const QString &absolutePath);
};

#endif
