/*
 * Names icon variant files and finds the repository's pixmap cache.
 */
#include "uilib/icons/iconsupport_p.h"

#include "uilib/icons/ciconrepo.h"

QString iconVariantPath(const QString &path, const QString &suffix)
{
    // With no dot there is no place for the suffix, so the path comes back unchanged.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return path;
    return path.left(dot) + suffix + path.mid(dot);
}

CResourceCache *iconCache()
{
    CIconRepo *repo = CIconRepo::instance();
    return repo ? repo->cache() : nullptr;
}
