/*
 * Binding a root copies its image at once, and again on each later change of its object's Image
 * value; the bounds are read from the root when asked for.
 */
#include "canvas/layers/graphicsframelayer.h"

#include "document/graphicsobject.h"
#include "document/graphicsrootitem.h"

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPointer>

class GraphicsFrameLayer::Private
{
public:
    QPointer<GraphicsRootItem> root;
    QImage picture;
    QImage source;
    QMetaObject::Connection imageChanges;
};

GraphicsFrameLayer::GraphicsFrameLayer(QObject *parent)
    : GraphicsLayer(QStringLiteral("Frame layer"), parent)
    , d(new Private)
{
    setVisible(false);
}

GraphicsFrameLayer::~GraphicsFrameLayer() = default;

void GraphicsFrameLayer::setRoot(GraphicsRootItem *root)
{
    disconnect(d->imageChanges);
    // boundingRect() depends on the root, so the scene is told before it changes.
    prepareGeometryChange();
    d->root = root;
    // Done before the null check, so that unbinding empties both pictures.
    copyPicture();
    if (!root)
        return;
    if (GraphicsObject *object = root->object()) {
        d->imageChanges = connect(object, &DocObject::valueChanged, this,
                                  [this](QLatin1String key, const QVariant &, const QVariant &) {
                                      if (key == QLatin1String("Image"))
                                          copyPicture();
                                  });
    }
}

GraphicsRootItem *GraphicsFrameLayer::root() const
{
    return d->root;
}

QImage GraphicsFrameLayer::source() const
{
    return d->source;
}

QImage GraphicsFrameLayer::picture() const
{
    return d->picture;
}

void GraphicsFrameLayer::copyPicture()
{
    d->source = d->root ? d->root->image() : QImage();
    // Shares its pixels with the source until one of them is written.
    d->picture = d->source;
    update();
}

QRectF GraphicsFrameLayer::boundingRect() const
{
    // A 100 by 50 picture gives 102 by 52; empty once the root is gone.
    return d->root ? d->root->rect().adjusted(-1, -1, 1, 1) : QRectF();
}

QPainterPath GraphicsFrameLayer::shape() const
{
    QPainterPath outline;
    outline.addRect(boundingRect());
    QPainterPathStroker stroker;
    // Half the width falls on each side, so the ring starts at the picture's edge.
    stroker.setWidth(2);
    return stroker.createStroke(outline).simplified();
}

void GraphicsFrameLayer::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}
