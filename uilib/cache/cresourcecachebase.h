#ifndef UILIB_CACHE_CRESOURCECACHEBASE_H
#define UILIB_CACHE_CRESOURCECACHEBASE_H

#include <QObject>
#include <QPixmap>
#include <QString>

// One cached pixmap: an implicitly shared copy of what was inserted.
struct CResourceCacheItem
{
    QPixmap pixmap;
};

// Least-recently-used store of pixmaps, bounded by the sum of their costs.
class CResourceCacheBase : public QObject
{
    Q_OBJECT
public:
    explicit CResourceCacheBase(QObject *parent = nullptr);
    ~CResourceCacheBase() override;

    // Cost of a pixmap in KiB of pixel data, at least 1, at most INT_MAX.
    static int cost(const QPixmap &pixmap);

    bool insert(const QString &key, const QPixmap &pixmap, int cost);
    bool find(const QString &key, QPixmap *out);
    void setMaxCost(int maxCost);

    int maxCost() const;
    int totalCost() const;
    int count() const;

private:
    class Private;
    Private *d;
};

#endif
