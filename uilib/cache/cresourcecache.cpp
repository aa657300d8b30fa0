/*
 * Puts a limit in MiB and automatic pricing in front of the base cache, which does the storing and
 * evicting.
 */
#include "uilib/cache/cresourcecache.h"

#include "uilib/cache/cresourcecachebase.h"

#include <climits>

class CResourceCache::Private
{
public:
    CResourceCacheBase *base = nullptr;
};

CResourceCache::CResourceCache(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    // Freed as a child object, so the destructor deletes only the holder.
    d->base = new CResourceCacheBase(this);
}

CResourceCache::~CResourceCache()
{
    delete d;
}

bool CResourceCache::insert(const QString &key, const QPixmap &pixmap)
{
    return d->base->insert(key, pixmap, CResourceCacheBase::cost(pixmap));
}

bool CResourceCache::find(const QString &key, QPixmap *out)
{
    return d->base->find(key, out);
}

void CResourceCache::setCacheLimit(int n)
{
    // 64-bit arithmetic avoids overflow: 10 gives 10240 KiB, 3000000 is capped at INT_MAX, and
    // negatives become 0.
    d->base->setMaxCost(int(qBound<qint64>(0, qint64(n) * 1024, INT_MAX)));
}

CResourceCacheBase *CResourceCache::base() const
{
    return d->base;
}
