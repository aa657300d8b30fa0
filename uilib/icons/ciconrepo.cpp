#include "uilib/icons/ciconrepo.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QVector>

#include "uilib/application/capplicaiton.h"
#include "uilib/cache/cresourcecache.h"
#include "uilib/icons/ciconcustom.h"
#include "uilib/icons/ciconnone.h"
#include "uilib/icons/ciconstandard.h"

struct CIconRepo::Private
{
    QHash<QString, CIcon *> icons;
    // Every icon owned, registered or not, so that none goes while widgets may hold it.
    QVector<CIcon *> owned;
    CIcon *none = nullptr;
    CResourceCache *cache = nullptr;
};

CIconRepo::CIconRepo(QObject *parent)
    : QObject(parent), d(new Private)
{
    d->cache = new CResourceCache(this);
    d->cache->setCacheLimit(50);
}

CIconRepo::~CIconRepo()
{
    qDeleteAll(d->owned);
    delete d->none;
}

CIconRepo *CIconRepo::instance()
{
    auto *app = dynamic_cast<CApplicaiton *>(QCoreApplication::instance());
    return app ? app->iconRepo() : nullptr;
}

CIcon *CIconRepo::icon(const QString &path)
{
    if (CIcon *known = d->icons.value(path))
        return known;
    if (!QFile::exists(path)) {
        if (!d->none)
            d->none = new CIconNone;
        return d->none;
    }
    CIcon *icon = nullptr;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        icon = new CIconCustom(path);
    else
        icon = new CIconStandard(path);
    d->owned.append(icon);
    // A file that failed to load keeps its invalid icon under the requested
    // path (its own path is empty), so the empty path still gives the none icon.
    d->icons.insert(path, icon);
    return icon;
}

CIcon *CIconRepo::iconUtf8(const char *path)
{
    return icon(QString::fromUtf8(path));
}

void CIconRepo::addIcon(CIcon *icon)
{
    if (!icon || d->icons.contains(icon->path()))
        return;
    d->icons.insert(icon->path(), icon);
    d->owned.append(icon);
}

CResourceCache *CIconRepo::cache() const
{
    return d->cache;
}
