/*
 * Joins clip, picture and outline into one collage cell and adds the cell's index to the signals
 * the picture sends. setCellPath places the cell and setPixmap fills it; both call fitPicture, so
 * the picture covers the cell whichever comes first. The index stays with the cell, while
 * swapImage exchanges only the contents.
 */
#include "canvas/collage/collageitem.h"

#include "canvas/collage/clipshape.h"
#include "canvas/collage/graphicspath.h"
#include "canvas/collage/pixmapshape.h"

#include <QPen>

#include <algorithm>

class CollageItem::Private
{
public:
    int index = 0;
    QString imageName;
    QString imagePath;
    ClipShape *clip = nullptr;
    PixmapShape *picture = nullptr;
    GraphicsPath *outline = nullptr;
};

CollageItem::CollageItem(int index, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , d(new Private)
{
    d->index = index;
    // The clip must exist before the picture, whose constructor takes it.
    d->clip = new ClipShape(this);
    d->picture = new PixmapShape(this, d->clip);
    d->outline = new GraphicsPath(this);
    // Puts the border above the clip, which keeps the default z value of 0.
    d->outline->setZValue(2);
    d->outline->setBrush(Qt::NoBrush);

    connect(d->picture, &PixmapShape::hoverEnter, this, [this] { emit hoverEnter(d->index); });
    connect(d->picture, &PixmapShape::hoverLeave, this, [this] { emit hoverLeave(d->index); });
    connect(d->picture, &PixmapShape::addImage, this,
            [this](const QString &path) { emit addedImage(d->index, path); });
    // A cell dropped on itself is ignored; otherwise the signal carries source, then target.
    connect(d->picture, &PixmapShape::moveIndex, this, [this](int from) {
        if (from != d->index)
            emit moveIndex(from, d->index);
    });
}

CollageItem::~CollageItem()
{
    // The item tree goes while the record still points into it.
    delete d->outline;
    // Left to the base destructor, the children would go only after the record was destroyed.
    delete d->clip;
    d->outline = nullptr;
    d->clip = nullptr;
    d->picture = nullptr;
}

int CollageItem::index() const
{
    return d->index;
}

QString CollageItem::imageName() const
{
    return d->imageName;
}

void CollageItem::setImageName(const QString &name)
{
    d->imageName = name;
}

QString CollageItem::imagePath() const
{
    return d->imagePath;
}

void CollageItem::setImagePath(const QString &path)
{
    d->imagePath = path;
}

QPixmap CollageItem::pixmap() const
{
    return d->picture->pixmap();
}

bool CollageItem::hasPixmap() const
{
    return !pixmap().isNull();
}

void CollageItem::setPixmap(const QPixmap &pixmap)
{
    prepareGeometryChange();
    d->picture->setPixmap(pixmap);
    d->clip->update();
    // fitPicture divides by the picture's size, so a null pixmap must not reach it.
    if (!pixmap.isNull())
        fitPicture();
}

void CollageItem::fitPicture()
{
    const QPixmap picture = pixmap();
    const QRectF cell = d->picture->clipPath().boundingRect();
    // The larger ratio fills the cell and lets the rest overhang: for a 400 x 300 cell and an 800
    // x 400 picture, 0.75 wins over 0.5 and gives 600 x 300.
    const double s = std::max(cell.width() / picture.width(), cell.height() / picture.height());
    d->picture->setScale(s);
    d->picture->setMinScale(s);
    d->picture->setPos(cell.center() - s * d->picture->boundingRect().center());
}

void CollageItem::setPen(const QPen &pen)
{
    d->outline->setPen(pen);
    // Qt draws a pen of width 0 as a one-pixel line, so no border means hiding the item.
    d->outline->setVisible(pen.width() != 0);
    update();
}

QPen CollageItem::pen() const
{
    return d->outline->pen();
}

void CollageItem::setCellPath(const QPainterPath &path)
{
    if (path.isEmpty())
        return;
    prepareGeometryChange();
    const QPointF topLeft = path.boundingRect().topLeft();
    // The item moves to the outline's corner and the path is kept relative to it: a cell at (400,
    // 300) gets a path starting at (0, 0).
    setPos(topLeft);
    const QPainterPath relative = path.translated(-topLeft);
    d->outline->setPath(relative);
    d->picture->setClipPath(relative);
    if (hasPixmap())
        fitPicture();
    update();
}

void CollageItem::setIconCenter(const QPointF &point)
{
    // Uses the position set by setCellPath, which must therefore run first.
    d->picture->setIconCenter(point - pos());
}

void CollageItem::swapImage(CollageItem *other)
{
    if (!other)
        return;
    // Kept before the first setPixmap overwrites it. Each setPixmap also refits the picture to its
    // new cell.
    const QPixmap mine = pixmap();
    setPixmap(other->pixmap());
    other->setPixmap(mine);
    std::swap(d->imageName, other->d->imageName);
    std::swap(d->imagePath, other->d->imagePath);
}

PixmapShape *CollageItem::picture() const
{
    return d->picture;
}

ClipShape *CollageItem::clip() const
{
    return d->clip;
}

GraphicsPath *CollageItem::outline() const
{
    return d->outline;
}

QRectF CollageItem::boundingRect() const
{
    // The destructor clears the pointer, and the scene may still ask for the rectangle afterwards.
    if (!d->picture)
        return QRectF();
    return d->picture->mapRectToItem(this, d->picture->boundingRect());
}

void CollageItem::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}
