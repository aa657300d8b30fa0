/*
 * Draws an arrow inside a rectangle that starts at one point and is turned towards another.
 * Dimensions derive from a unit taken from the scene at construction: the arrow size sets the head
 * factor, which together with the outline size sets the stroke width. dragTo() turns two points
 * into rotation and rectangle, while propertyChanged() keeps the derived sizes in step with the
 * object. boundingRect() and paint() both work from these stored values.
 */
#include "document/items/graphicsarrowitem.h"

#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/graphicsobject.h"
#include "tools/util.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QVector3D>
#include <QtMath>

class GraphicsArrowItem::Private
{
public:
    // Read from the scene once, in the constructor; a later change of scene size does not alter
    // it.
    double unit = 1.0;
    double headFactor = 1.0;
    double strokeWidth = 0;
    QPointF startPoint {-1, -1};
    QPointF endPoint {0, 0};
    Enums::ArrowType arrowType = Enums::Medium;

    double height() const { return unit * 40; }
};

namespace {

// The unit of the scene the canvas shows: a thousandth of its longer side.
double sceneUnit()
{
    const WorkplaceView *view = WorkplaceView::instance();
    const RenderEngine *scene = view ? view->renderEngine() : nullptr;
    if (!scene)
        return 1.0;
    const QRectF rect = scene->sceneRect();
    const double unit = std::max(rect.width(), rect.height()) / 1000;
    // A 4000 by 3000 scene gives 4, so an arrow there is 160 high; an empty scene falls back to 1.
    return unit > 0 ? unit : 1.0;
}

double headScale(Enums::ArrowType type)
{
    switch (type) {
    case Enums::Medium:
        return 1.0;
    case Enums::Big:
        return 1.5;
    default:
        return 0.5;
    }
}

// The arrow colours: with "Opacity" the alpha of each is scaled by it.
QColor withOpacity(QColor color, const GraphicsObject *object)
{
    // An alpha of 0.8 at 50 percent opacity becomes 0.4.
    if (object->hasOpacity() && color.isValid())
        color.setAlphaF(color.alphaF() * object->opacity());
    return color;
}

} // namespace

GraphicsArrowItem::GraphicsArrowItem(GraphicsObject *object, QObject *parent)
    : GraphicsItem(object, parent)
    , d(new Private)
{
    setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::ArrowDrawing));
    // The unit must be known before the loop below, because handling "ArrowSize" multiplies by it.
    d->unit = sceneUnit();
    const Properties properties = object->properties();
    // The order of the keys does not matter: if "OutlineSize" comes before "ArrowSize", the stroke
    // width is worked out again with the final head factor.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        GraphicsArrowItem::propertyChanged(it.key(), it.value(), QVariant());
}

GraphicsArrowItem::~GraphicsArrowItem() = default;

double GraphicsArrowItem::unit() const
{
    return d->unit;
}

double GraphicsArrowItem::headFactor() const
{
    return d->headFactor;
}

double GraphicsArrowItem::strokeWidth() const
{
    return d->strokeWidth;
}

Enums::ArrowType GraphicsArrowItem::arrowType() const
{
    return d->arrowType;
}

QPointF GraphicsArrowItem::startPoint() const
{
    return d->startPoint;
}

QPointF GraphicsArrowItem::endPoint() const
{
    return d->endPoint;
}

double GraphicsArrowItem::headLength() const
{
    return d->headFactor * 40 + d->strokeWidth;
}

void GraphicsArrowItem::dragTo(const QPointF &from, const QPointF &to, Qt::KeyboardModifiers)
{
    prepareGeometryChange();
    d->startPoint = from;
    d->endPoint = to;
    const double length = Util::distance(from, to);

    // The direction is measured with the item's own transform undone, as that transform applies in
    // addition to the rotation set below.
    const QTransform inverse = transform().inverted();
    const QPointF v = inverse.map(to) - inverse.map(from);
    const QVector3D direction = QVector3D(float(v.x()), float(v.y()), 0).normalized();
    // acos yields 0 to 180 degrees, so the sign comes from y, which grows downwards: straight down
    // is 90, straight up -90. Equal points give a zero vector and end at -90.
    double angle = qRadiansToDegrees(std::acos(direction.x()));
    if (v.y() <= 0)
        angle = -angle;

    const double height = d->height();
    QTransform turn;
    turn.translate(from.x(), from.y());
    turn.rotate(angle);
    // Puts the middle of the left edge, not the corner, on the start point. With height 40, a
    // start at (10, 10) and an angle of 90, the corner goes to (30, 10), and the turned edge has
    // its middle at (10, 10).
    const QPointF topLeft = turn.map(QPointF(0, -height / 2));

    setRotation(angle);
    // A drag shorter than the head still gets the head's full length, so the tip then lies beyond
    // the end point.
    GraphicsItem::setRect(QRectF(topLeft, QSizeF(std::max(headLength(), length), height)));
    update();
}

GraphicsItem *GraphicsArrowItem::clone() const
{
    // The new item derives its sizes from the copied properties; the geometry and both end points
    // are not among those and are carried over by hand.
    auto *copy = new GraphicsArrowItem(new GraphicsObject(*object()));
    copy->setRect(rect());
    copy->setRotation(rotation());
    copy->setTransform(transform());
    copy->d->startPoint = d->startPoint;
    copy->d->endPoint = d->endPoint;
    return copy;
}

void GraphicsArrowItem::propertyChanged(QLatin1String key, const QVariant &newValue, const QVariant &oldValue)
{
    // Must come before the sizes change, since boundingRect() depends on them.
    prepareGeometryChange();
    const bool arrowSize = key == QLatin1String("ArrowSize");
    if (arrowSize) {
        QVariant type = newValue;
        const bool known = type.convert(qMetaTypeId<Enums::ArrowType>());
        const int value = known ? type.toInt() : int(Enums::Small);
        // Values that do not convert or lie outside the enum count as Small.
        d->arrowType = value >= Enums::Small && value <= Enums::Big ? Enums::ArrowType(value) : Enums::Small;
        d->headFactor = d->unit * headScale(d->arrowType);
    }
    // The outline size is read from the object, not from newValue, so the object must already hold
    // the new value. Medium at unit 1 with size 4 gives a stroke of 1.
    if (arrowSize || key == QLatin1String("OutlineSize"))
        d->strokeWidth = object()->outlineSize() * d->headFactor * 0.25;
    GraphicsItem::propertyChanged(key, newValue, oldValue);
}

QRectF GraphicsArrowItem::boundingRect() const
{
    const double head = headLength();
    // The head may be taller than the rectangle, or lower. At unit 1, a Big arrow with outline
    // size 4 has a head of 61.5 against a height of 40, an overhang of 10.75 on each side; a
    // negative overhang narrows the bounds.
    const double overhang = (head - d->height()) / 2;
    const QSizeF size = this->size();
    // When the item is narrower than its head, the bounds also reach out to the left. The extra
    // 0.5 leaves room for antialiased edges.
    return QRectF(QPointF(0, 0), size)
        .adjusted(std::min(0.0, size.width() - head) - 0.5, -0.5 - overhang, 0.5, overhang + 0.5);
}

void GraphicsArrowItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The stroke is centred on the path, so half its width is kept free on each side.
    const double inset = d->strokeWidth / 2;
    const QPainterPath path = Util::arrowPath(
        QRectF(QPointF(0, 0), size()).adjusted(inset, inset, -inset, -inset), d->headFactor);
    if (path.isEmpty())
        return;
    setZValue(object()->zIndex());
    const QColor outline = withOpacity(object()->outlineColor(), object());
    const QColor fill = withOpacity(object()->fillColor(), object());

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->setPen(Qt::NoPen);
    if (d->strokeWidth != 0) {
        QPainterPathStroker stroker;
        stroker.setWidth(d->strokeWidth);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        const QPainterPath stroke = stroker.createStroke(path);
        if (outline == fill) {
            // One shape in one colour: a translucent arrow shows no seam.
            painter->fillPath(stroke.united(path), fill);
            painter->restore();
            return;
        }
        // Only the part of the stroke outside the arrow is painted, so translucent colours do not
        // overlap.
        painter->fillPath(stroke.subtracted(path), outline);
    }
    painter->fillPath(path, fill);
    painter->restore();
}
