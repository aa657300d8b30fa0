/*
 * Keeps pixmaps in a list ordered by last use, with a hash that leads from a key to its list node.
 * A hit moves the node to the front, and room is made by dropping nodes from the back. List, hash
 * and running total must change together.
 */
#include "uilib/cache/cresourcecachebase.h"

#include <QHash>

#include <climits>
#include <list>

namespace {

struct Entry
{
    QString key;
    CResourceCacheItem *item;
    int cost;
};

using EntryList = std::list<Entry>;

} // namespace

class CResourceCacheBase::Private
{
public:
    // Front is the most recently used entry.
    EntryList entries;
    // List iterators stay valid while other nodes are added, moved or erased, so they can be
    // stored here.
    QHash<QString, EntryList::iterator> index;
    int maxCost = 10240;
    qint64 totalCost = 0;

    void remove(EntryList::iterator it)
    {
        totalCost -= it->cost;
        // Must precede the erase, which destroys the key being read.
        index.remove(it->key);
        delete it->item;
        entries.erase(it);
    }

    void trimTo(qint64 limit)
    {
        while (!entries.empty() && totalCost > limit)
            remove(std::prev(entries.end()));
    }
};

CResourceCacheBase::CResourceCacheBase(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
}

CResourceCacheBase::~CResourceCacheBase()
{
    for (Entry &e : d->entries)
        delete e.item;
    delete d;
}

int CResourceCacheBase::cost(const QPixmap &pixmap)
{
    // A 256 x 256 picture of 32 bits costs 256; a 1 x 1 picture would come to 0 and is raised to
    // 1.
    const qint64 c = qint64(pixmap.width()) * pixmap.height() * pixmap.depth() / 8192;
    return int(qBound<qint64>(1, c, INT_MAX));
}

// An existing entry goes first, so a failed insert also loses the old picture.
bool CResourceCacheBase::insert(const QString &key, const QPixmap &pixmap, int cost)
{
    const auto found = d->index.constFind(key);
    if (found != d->index.constEnd())
        d->remove(found.value());

    if (cost > d->maxCost)
        return false;

    // With a limit of 100 and a cost of 30, older entries are dropped until at most 70 remain.
    d->trimTo(qint64(d->maxCost) - cost);
    d->entries.push_front(Entry{key, new CResourceCacheItem{pixmap}, cost});
    d->index.insert(key, d->entries.begin());
    d->totalCost += cost;
    return true;
}

bool CResourceCacheBase::find(const QString &key, QPixmap *out)
{
    const auto found = d->index.constFind(key);
    if (found == d->index.constEnd())
        return false;
    const EntryList::iterator it = found.value();
    d->entries.splice(d->entries.begin(), d->entries, it);
    if (out)
        *out = it->item->pixmap;
    return true;
}

void CResourceCacheBase::setMaxCost(int maxCost)
{
    d->maxCost = maxCost;
    d->trimTo(maxCost);
}

int CResourceCacheBase::maxCost() const
{
    return d->maxCost;
}

int CResourceCacheBase::totalCost() const
{
    return int(d->totalCost);
}

int CResourceCacheBase::count() const
{
    return int(d->entries.size());
}
