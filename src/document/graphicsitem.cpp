/*
 * Gives the objects on the canvas their shared geometry, selection and mouse behaviour. An item
 * keeps a rectangle in scene coordinates, while its own coordinates start at (0, 0), so the
 * rectangle's top left and the item's position have to stay equal. Resizing goes through
 * applyRect, dragging and moveTo set both directly, and itemChange catches position changes from
 * elsewhere. What the user may do is asked of the RenderEngine scene for each drawing type, so an
 * item outside such a scene can't be dragged. A value changed in the attached object leads to a
 * repaint through propertyChanged.
 */
#include "document/graphicsitem.h"

#include "app/theme/style.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsobject.h"

#include <QCursor>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>

class GraphicsItemPrivate
{
public:
    // Owned by the item and deleted in its destructor; it may be null.
    GraphicsObject *object = nullptr;
    QRectF rect;
    // From the item's position to the pointer at the press, in scene coordinates.
    QPointF pressOffset;
    QSizeF size;
    QPen pen;
    QColor color;
    // The item's position at the press, from which the release tells whether there was a move.
    QPointF pressPos;
    QCursor cursor;
    GraphicsItem::State state = GraphicsItem::Creating;
};

namespace {

// The sign of a difference, +1 for zero.
double sign(double value)
{
    return value < 0 ? -1.0 : 1.0;
}

// Cursors made from pixmaps all share one shape, so only the pixmap's cache key tells them apart.
bool sameCursor(const QCursor &a, const QCursor &b)
{
    return a.shape() == b.shape() && a.pixmap().cacheKey() == b.pixmap().cacheKey();
}

} // namespace

GraphicsItem::GraphicsItem(GraphicsObject *object, QObject *parent)
    : QObject(parent)
    , d(new GraphicsItemPrivate)
{
    setAcceptHoverEvents(true);
    // ItemSendsGeometryChanges is what makes itemChange hear of new positions; without it the
    // rectangle would stay behind after a plain setPos.
    setFlags(ItemIsSelectable | ItemClipsChildrenToShape | ItemSendsGeometryChanges);
    d->cursor = Style::cursor(0);
    d->object = object;
    if (object)
        connect(object, &DocObject::valueChanged, this, &GraphicsItem::propertyChanged);
}

GraphicsItem::~GraphicsItem()
{
    delete d->object;
    d->object = nullptr;
}

// With Ctrl alone the longer side sets both: from (10, 10) to (40, -5) the differences are -30 and
// 15, so m is 30, the end becomes (40, -20) and the result is a 30 x 30 square. Dragging up or
// left gives negative sizes, which normalized() turns round.
void GraphicsItem::dragTo(const QPointF &from, const QPointF &to, Qt::KeyboardModifiers modifiers)
{
    QPointF end = to;
    if (modifiers == Qt::ControlModifier) {
        const double dx = from.x() - to.x();
        const double dy = from.y() - to.y();
        const double m = std::max(std::abs(dx), std::abs(dy));
        end = QPointF(from.x() - sign(dx) * m, from.y() - sign(dy) * m);
    }
    const QRectF rect = QRectF(from, end).normalized();
    if (rect == d->rect)
        return;
    applyRect(rect);
    emit changedRect();
}

// Measured from the item's position. With Ctrl the width decides: at position (10, 10) the point
// (50, 30) gives 40 x 20, which becomes 40 x 40.
void GraphicsItem::resizeTo(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    const double width = point.x() - pos().x();
    double height = point.y() - pos().y();
    if (modifiers == Qt::ControlModifier)
        height = sign(height) * std::abs(width);
    const QRectF rect = QRectF(pos(), QSizeF(width, height)).normalized();
    if (rect != d->rect) {
        applyRect(rect);
        emit changedRect();
    }
    update();
}

void GraphicsItem::setRect(const QRectF &rect)
{
    if (rect == d->rect)
        return;
    applyRect(rect);
    emit changedRect();
}

QPen GraphicsItem::pen() const
{
    return d->pen;
}

QColor GraphicsItem::color() const
{
    return d->color;
}

void GraphicsItem::setColor(const QColor &color)
{
    d->color = color;
}

// Needs an item with an object. The object is copied because each item deletes its own; setRect
// also places the copy.
GraphicsItem *GraphicsItem::clone() const
{
    auto *copy = new GraphicsItem(new GraphicsObject(*d->object));
    copy->setRect(rect());
    copy->setRotation(rotation());
    copy->setTransform(transform());
    copy->setState(Created);
    return copy;
}

void GraphicsItem::propertyChanged(QLatin1String, const QVariant &, const QVariant &)
{
    update();
}

GraphicsObject *GraphicsItem::object() const
{
    return d->object;
}

QString GraphicsItem::name() const
{
    return d->object ? d->object->name() : QStringLiteral("No name");
}

// A missing object or a value that can't be read as a number counts as type 0.
Enums::DrawingType GraphicsItem::drawingType() const
{
    bool ok = false;
    const int type = d->object ? d->object->value(QLatin1String("DrawingType")).toInt(&ok) : 0;
    return Enums::DrawingType(ok ? type : 0);
}

QRectF GraphicsItem::rect() const
{
    return d->rect;
}

QSizeF GraphicsItem::size() const
{
    return d->size;
}

GraphicsItem::State GraphicsItem::state() const
{
    return d->state;
}

void GraphicsItem::setState(State state)
{
    if (state == d->state)
        return;
    d->state = state;
    emit changedState(state);
}

void GraphicsItem::setValue(QLatin1String key, const QVariant &value)
{
    d->object->setValue(key, value);
}

void GraphicsItem::setPen(const QPen &pen)
{
    if (pen == d->pen)
        return;
    // The pen's width is part of boundingRect, so the scene must be told before it changes.
    prepareGeometryChange();
    d->pen = pen;
    update();
}

// Emits nothing; the callers send changedRect themselves. The scene has to be told first, since
// boundingRect depends on the size being replaced.
void GraphicsItem::applyRect(const QRectF &rect)
{
    if (rect == d->rect)
        return;
    prepareGeometryChange();
    d->rect = rect.normalized();
    d->size = d->rect.size();
    setPos(d->rect.topLeft());
    update();
}

// With asCentre a 100 x 50 item sent to (200, 100) gets its top left at (150, 75). Unlike setRect,
// this emits changedRect even when nothing moved.
void GraphicsItem::moveTo(const QPointF &point, bool asCentre)
{
    QPointF topLeft = point;
    if (asCentre) {
        prepareGeometryChange();
        d->rect.moveCenter(point);
        topLeft = d->rect.topLeft();
    } else {
        d->rect.moveTopLeft(point);
    }
    setPos(topLeft);
    update();
    emit changedRect();
}

// The size is rounded to whole pixels and taken from (0, 0), because sceneTransform already adds
// position and rotation.
QPolygonF GraphicsItem::scenePolygon() const
{
    const QRect whole = d->rect.toRect();
    return sceneTransform().map(QPolygonF(QRectF(QRect(0, 0, whole.width(), whole.height()))));
}

// The top left stays and only the size is mapped: 100 x 50 under a scale of 2 gives 200 x 100.
// transform() doesn't contain the item's position or its rotation() value.
QRectF GraphicsItem::transformedRect() const
{
    const QPointF size = transform().map(QPointF(d->size.width(), d->size.height()));
    return QRectF(d->rect.topLeft(), QSizeF(size.x(), size.y()));
}

// Insets by half the outline, so a stroke centred on the result stays within the item: outline 10
// on 100 x 50 gives (5, 5, 90 x 40). The outline is capped at the shorter side, so the size can
// reach zero but not go negative: outline 80 counts as 50 and leaves 50 x 0.
QRectF GraphicsItem::innerRect() const
{
    const QRectF whole(QPointF(0, 0), d->size);
    if (!d->object || !d->object->hasOutlineSize())
        return whole;
    double outline = d->object->outlineSize();
    if (outline == 0)
        return whole;
    if (outline > whole.width() || outline > whole.height())
        outline = std::min(whole.width(), whole.height());
    const double inset = outline / 2;
    return whole.adjusted(inset, inset, -inset, -inset);
}

QRectF GraphicsItem::boundingRect() const
{
    const double margin = pen().widthF() / 2;
    return QRectF(QPointF(0, 0), d->size).adjusted(-margin, -margin, margin, margin);
}

void GraphicsItem::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}

// False without a scene or in one that is not a RenderEngine.
bool GraphicsItem::isGranted(Enums::ItemModification modification) const
{
    const auto *engine = qobject_cast<const RenderEngine *>(scene());
    return engine && (int(engine->itemModifications(drawingType())) & int(modification));
}

bool GraphicsItem::canMove() const
{
    return isGranted(Enums::ItemModification::ItemIsMovable) && (flags() & ItemIsSelectable);
}

void GraphicsItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    if (canMove()) {
        if (!hasCursor() || !sameCursor(cursor(), d->cursor))
            setCursor(d->cursor);
    } else {
        unsetCursor();
    }
    QGraphicsItem::hoverEnterEvent(event);
}

void GraphicsItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    unsetCursor();
    QGraphicsItem::hoverLeaveEvent(event);
}

void GraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && isGranted(Enums::ItemModification::ItemIsMovable)) {
        d->pressPos = pos();
        // Keeps the grabbed point under the pointer: pressed at (120, 80) on an item at (100, 50),
        // the offset is (20, 30), and a pointer at (150, 90) puts the item at (130, 60).
        d->pressOffset = event->scenePos() - pos();
        if (event->modifiers() & Qt::AltModifier) {
            // The copy stays where the item was; the pressed item moves on.
            auto *document = qobject_cast<Document *>(scene()->parent());
            if (document && document->commandManager())
                document->commandManager()->addItem(clone());
        }
    }
    QGraphicsItem::mousePressEvent(event);
}

void GraphicsItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && canMove()) {
        const QPointF position = event->scenePos() - d->pressOffset;
        d->rect.moveTopLeft(position);
        // The constructor doesn't set ItemIsMovable, without which the base class moves nothing,
        // so the position is set here.
        setPos(position);
        update();
        emit changedRect();
    }
    QGraphicsItem::mouseMoveEvent(event);
}

void GraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // A click without movement reports nothing; otherwise the old position goes along with the
    // signal.
    if (pos() != d->pressPos && canMove())
        emit moved(this, d->pressPos);
    QGraphicsItem::mouseReleaseEvent(event);
}

QVariant GraphicsItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemSelectedHasChanged) {
        if (!isGranted(Enums::ItemModification::ItemIsSelectable))
            return QVariant();
        emit selected(value.toBool());
    } else if (change == ItemPositionHasChanged) {
        // Keeps the rectangle in step with setPos calls that don't come through this class.
        d->rect.moveTopLeft(value.toPointF());
    }
    return QGraphicsItem::itemChange(change, value);
}
