/*
 * Reads a picture's size and orientation when it is made, and decodes the picture only when a
 * pixmap is asked for. The last result is kept together with the box and pixel ratio it was made
 * for, and another box or ratio replaces it. registerFor() places such an icon in the shared
 * repository and settles who owns it.
 */
#include "pages/home/picturefileicon.h"

#include <QImageReader>
#include <QPainter>

#include "uilib/icons/ciconrepo.h"

namespace {

// The 90 degree flag is also part of the 270 degree turn and of the mirrored quarter turns, so
// this one test covers them all.
bool swapsSides(QImageIOHandler::Transformations transformation)
{
    return transformation & QImageIOHandler::TransformationRotate90;
}

} // namespace

struct PictureFileIcon::Private
{
    QString path;
    // As stored in the file, before its orientation is applied.
    QSize storedSize;
    QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone;
    // A cache of one entry, mutable because pixmap() is const.
    mutable QPixmap picture;
    mutable QSize pictureBox;
    mutable double pictureRatio = 0;
    mutable QSize decoded;
};

PictureFileIcon::PictureFileIcon(const QString &path)
    : d(new Private)
{
    d->path = path;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // The reader reports the size before turning: 4000 x 3000 with a quarter turn becomes an icon
    // of 3000 x 4000. An unreadable file leaves the size invalid, which is what isValid() tests.
    d->storedSize = reader.size();
    if (!d->storedSize.isValid())
        return;
    d->transformation = reader.transformation();
    setSize(swapsSides(d->transformation) ? d->storedSize.transposed() : d->storedSize);
    setPath(path);
}

PictureFileIcon::~PictureFileIcon() = default;

bool PictureFileIcon::isValid() const
{
    return d->storedSize.isValid();
}

QPixmap PictureFileIcon::pixmap(double devicePixelRatio, const QSize &size, const QColor &, int) const
{
    if (!isValid())
        return QPixmap();
    const QSize logical = size.isValid() ? size : this->size();
    const QSize box(qRound(logical.width() * devicePixelRatio), qRound(logical.height() * devicePixelRatio));
    if (box.isEmpty())
        return QPixmap();

    // The key is stored before decoding, so a failed read is remembered as well and not repeated
    // for the same box.
    if (box != d->pictureBox || devicePixelRatio != d->pictureRatio) {
        d->pictureBox = box;
        d->pictureRatio = devicePixelRatio;
        // Fitted into the box, never enlarged.
        const QSize shown = this->size().scaled(box, Qt::KeepAspectRatio).boundedTo(this->size());
        // An upright 3000 x 4000 picture in a 48 x 48 icon at ratio 2 has a box of 96 x 96 and is
        // shown at 72 x 96. If it is stored on its side, the reader is asked for 96 x 72 and turns
        // the result.
        QImageReader reader(d->path);
        reader.setAutoTransform(true);
        // The scaled size is the stored picture's, before it is turned.
        reader.setScaledSize(swapsSides(d->transformation) ? shown.transposed() : shown);
        const QImage image = reader.read();
        d->decoded = image.size();
        // Cleared first, so that a failed read does not leave the picture of an earlier box.
        d->picture = QPixmap();
        if (!image.isNull()) {
            QPixmap centred(box);
            centred.fill(Qt::transparent);
            QPainter painter(&centred);
            painter.drawImage((box.width() - image.width()) / 2, (box.height() - image.height()) / 2, image);
            painter.end();
            // Set after painting, because the offsets above are in device pixels.
            centred.setDevicePixelRatio(devicePixelRatio);
            d->picture = centred;
        }
    }
    return d->picture;
}

QSize PictureFileIcon::decodedSize() const
{
    return d->decoded;
}

QString PictureFileIcon::registerFor(const QString &path)
{
    CIconRepo *repo = CIconRepo::instance();
    if (!repo)
        return path;
    // Owned here until the repository holds this very pointer; an unreadable picture or a second
    // icon for a known path is deleted again.
    auto *icon = new PictureFileIcon(path);
    if (icon->isValid())
        repo->addIcon(icon);
    // The repository keeps the icon it already had for the path.
    if (!icon->isValid() || repo->icon(path) != icon)
        delete icon;
    return path;
}
