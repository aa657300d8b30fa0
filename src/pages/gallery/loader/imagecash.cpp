/*
 * Keeps pictures in a hash that owns them, filled by insert() or, on a miss, from disk in image().
 * Nothing is evicted or reloaded, so returned pointers last as long as the cache.
 */
#include "pages/gallery/loader/imagecash.h"

#include "app/application.h"

#include <QFile>
#include <QHash>
#include <QImage>

class ImageCash::Private
{
public:
    QHash<QString, QImage *> pictures;
    QImage *nullPicture = nullptr;

    ~Private()
    {
        qDeleteAll(pictures);
        delete nullPicture;
    }
};

ImageCash::ImageCash(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
}

ImageCash::~ImageCash() = default;

ImageCash *ImageCash::instance()
{
    Application *application = Application::instance();
    return application ? application->imageCash() : nullptr;
}

QImage *ImageCash::image(const QString &key)
{
    if (QImage *stored = d->pictures.value(key))
        return stored;
    if (QFile::exists(key)) {
        auto *loaded = new QImage(key);
        // A file that cannot be decoded is stored as a null picture, so it is not tried again.
        d->pictures.insert(key, loaded);
        return loaded;
    }
    if (!d->nullPicture)
        d->nullPicture = new QImage;
    return d->nullPicture;
}

void ImageCash::insert(QImage *image, const QString &key)
{
    if (!image)
        return;
    // The first picture under a key stays, as callers may hold its pointer.
    if (QImage *stored = d->pictures.value(key)) {
        // The cache owns what it is given.
        if (stored != image)
            delete image;
        return;
    }
    d->pictures.insert(key, image);
}
