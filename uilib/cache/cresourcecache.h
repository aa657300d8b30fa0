#ifndef UILIB_CACHE_CRESOURCECACHE_H
#define UILIB_CACHE_CRESOURCECACHE_H

#include <QObject>
#include <QPixmap>
#include <QString>

class CResourceCacheBase;

// A private pixmap cache with its own limit; it does not touch QPixmapCache.
class CResourceCache : public QObject
{
    Q_OBJECT
public:
    explicit CResourceCache(QObject *parent = nullptr);
    ~CResourceCache() override;

    bool insert(const QString &key, const QPixmap &pixmap);
    bool find(const QString &key, QPixmap *out);
    // n counts MiB of pixel data.
    void setCacheLimit(int n);

    CResourceCacheBase *base() const;

private:
    class Private;
    Private *d;
};

#endif
