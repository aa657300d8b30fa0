#pragma once

#include <QObject>
#include <QScopedPointer>
#include <QString>

class QImage;

// The process-wide cache of pictures by key, owned by the application
// object. GUI thread only.
class ImageCash : public QObject
{
    Q_OBJECT
public:
    explicit ImageCash(QObject *parent = nullptr);
    ~ImageCash() override;

    // The application's cache; null without an application object.
    static ImageCash *instance();

    // The picture stored under the key; else the file at the key as a path,
    // loaded and stored; else one shared null picture, not stored. Never
    // null, and owned by the cache.
    QImage *image(const QString &key);
    // Takes ownership of the picture when the key is not stored yet.
    void insert(QImage *image, const QString &key);

private:
    class Private;
    QScopedPointer<Private> d;
};
