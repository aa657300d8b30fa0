#include "uilib/platform/uifonts.h"

#include <QFile>
#include <QFontDatabase>

void registerUiFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // fontconfig does not scan this folder; it also holds look-alikes of other
    // families, so only the two Tahoma files are taken.
    for (const char *path : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
        const QString file = QString::fromLatin1(path);
        if (QFile::exists(file))
            QFontDatabase::addApplicationFont(file);
    }
}
