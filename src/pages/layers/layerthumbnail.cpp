/*
 * Shows either an icon or a reduced copy of a picture. paintEvent chooses by whether the stored
 * pixmap is null: the base class draws icons, this class draws pictures. The icon size of the base
 * class serves both, holding the logical size that covers the box, from which painting works out
 * what to cut.
 */
#include "pages/layers/layerthumbnail.h"

#include "uilib/helpers/recthelpers.h"
#include "uilib/paint/cpainter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// A large picture is first sampled down to this many times the box, so the
// smooth pass that follows reads a few thousand pixels instead of millions.
constexpr int roughFactor = 4;

// The aspect ratio is ignored because the caller's size already carries it. For a size of 160x80
// the rough pass gives 640x320; it is skipped unless the picture exceeds that both ways, so it
// never enlarges.
QImage reduced(const QImage &picture, const QSize &size)
{
    QImage source = picture;
    const QSize rough = size * roughFactor;
    if (source.width() > rough.width() && source.height() > rough.height())
        source = source.scaled(rough, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

class LayerThumbnail::Private
{
public:
    QPixmap picture;
};

LayerThumbnail::LayerThumbnail(QWidget *parent)
    : CWidgetIcon(parent)
    , d(new Private)
{
}

LayerThumbnail::~LayerThumbnail() = default;

void LayerThumbnail::showIcon(const QString &path)
{
    d->picture = QPixmap();
    setIconName(path);
    setIconSize(QSize());
    setIconSize(sizeHint().scaled(size(), Qt::KeepAspectRatioByExpanding));
    update();
}

void LayerThumbnail::showPicture(const QImage &picture)
{
    setIcon("");
    if (picture.isNull()) {
        d->picture = QPixmap();
        setIconSize(QSize());
        update();
        return;
    }
    // A 4000x2000 picture in a 40x40 box covers it at 80x40; with a device ratio of 2 the copy has
    // 160x80 pixels.
    const QSize cover = picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    const double ratio = devicePixelRatioF();
    const QSize pixels(qMax(1, qRound(cover.width() * ratio)), qMax(1, qRound(cover.height() * ratio)));
    d->picture = QPixmap::fromImage(reduced(picture, pixels));
    d->picture.setDevicePixelRatio(ratio);
    setIconSize(cover);
    update();
}

bool LayerThumbnail::hasPicture() const
{
    return !d->picture.isNull();
}

void LayerThumbnail::paintEvent(QPaintEvent *event)
{
    if (d->picture.isNull()) {
        CWidgetIcon::paintEvent(event);
        return;
    }
    CPainter context(this);
    QPainter *painter = context.painter();
    if (!isEnabled())
        painter->setOpacity(0.7);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Centred and cut to the box, not squeezed into it.
    const QRect target = alignedRect(alignment(), contentsRect(), iconSize(), false);
    // Clipping to the overlap rounds the corners of the visible part, not those of the overhanging
    // picture.
    const QRect box = contentsRect().intersected(target);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(box), cornerRadius(), cornerRadius());
    painter->setClipPath(clip, Qt::IntersectClip);
    painter->drawPixmap(target, d->picture);
}
