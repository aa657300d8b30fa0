/*
 * Keeps two dot handles and the target arrow in step, in both directions. From arrow to dots,
 * setTarget and the arrow's changedRect signal run updateDots. From dots to arrow, a drag passes
 * both dot positions to dragTo while the arrow's signals are blocked, so the two directions do not
 * feed each other. A press stores both ends in the arrow's parent coordinates, and the release
 * hands them to the command manager as the state before the drag.
 */
#include "canvas/controls/controlarrow.h"

#include "canvas/controls/controldocument.h"
#include "canvas/controls/dotitemhandle.h"
#include "canvas/controls/framelimits.h"
#include "canvas/controls/viewunits.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/items/graphicsarrowitem.h"

#include <QSignalBlocker>

#include <array>

namespace {

// Both dots get this same index, so it does not tell the start from the end; the place in the dots
// array does.
constexpr int kArrowDot = 8;

} // namespace

class ControlArrow::Private
{
public:
    std::array<DotItemHandle *, 2> dots{};
    // Both ends at the last press, the start first, in the arrow's parent coordinates.
    QVector<QPointF> pressPoints;
};

ControlArrow::ControlArrow(int id, QObject *parent)
    : AbstractControl(id, parent)
    , d(new Private)
{
    setAcceptHoverEvents(true);
    setHandlesChildEvents(false);
    for (DotItemHandle *&dot : d->dots) {
        dot = new DotItemHandle(this, this);
        dot->setIndex(kArrowDot);
        connect(dot, &DotItemHandle::pressEvent, this, &ControlArrow::onPressed);
        connect(dot, &DotItemHandle::moveEvent, this, &ControlArrow::onMoved);
        connect(dot, &DotItemHandle::releaseEvent, this, &ControlArrow::onReleased);
    }
}

ControlArrow::~ControlArrow() = default;

DotItemHandle *ControlArrow::dot(int index) const
{
    // Null for another index, instead of a read past the array.
    return index == 0 || index == 1 ? d->dots[index] : nullptr;
}

void ControlArrow::setTarget(QObject *object)
{
    if (object != target()) {
        if (QObject *old = target())
            disconnect(old, nullptr, this, nullptr);
        setVisible(false);
    }
    auto *arrow = qobject_cast<GraphicsArrowItem *>(object);
    if (!arrow) {
        AbstractControl::setTarget(nullptr);
        return;
    }
    setVisible(true);
    auto *engine = qobject_cast<RenderEngine *>(arrow->scene());
    // In a scene that is no RenderEngine no flags are known, and the dots get no active cursor.
    const int flags = engine ? int(engine->itemModifications(arrow->drawingType())) : 0;
    for (DotItemHandle *dot : d->dots)
        dot->setCursorEnabled(flags & int(Enums::ItemModification::ItemIsResizable));
    AbstractControl::setTarget(arrow);
    // Reads target(), so it has to follow the base class call.
    updateDots();
    // Setting the same arrow again must not connect it twice.
    connect(arrow, &GraphicsItem::changedRect, this, &ControlArrow::updateDots, Qt::UniqueConnection);
}

void ControlArrow::updateDots()
{
    auto *arrow = qobject_cast<GraphicsArrowItem *>(target());
    if (!arrow)
        return;
    // The middles of the left and right sides of the turned rectangle.
    const QRectF r = arrow->transformedRect();
    const QPointF c = r.center();
    const QPointF p = arrow->pos();
    // The rectangle is unturned, so its side middles are turned about the arrow's position. With
    // position (0, 0), a rectangle of 100 by 20 there and 90 degrees, the ends (0, 10) and (100,
    // 10) become (-10, 0) and (-10, 100).
    const QTransform turn = Util::rotationAbout(p, arrow->rotation());
    const QPointF ends[2] = {turn.map(QPointF(c.x() - r.width() / 2, c.y())),
                             turn.map(QPointF(c.x() + r.width() / 2, c.y()))};
    const QGraphicsItem *parent = arrow->parentItem();
    for (int i = 0; i < 2; ++i)
        d->dots[i]->setPos(mapFromScene(parent ? parent->mapToScene(ends[i]) : ends[i]));
}

QPainterPath ControlArrow::controlShape() const
{
    QPainterPath shape;
    // The dots are sized in view pixels, so their radii in the scene depend on the zoom.
    const QSizeF radii = Util::viewToScene(this, d->dots[0]->rect().size() / 2);
    for (const DotItemHandle *dot : d->dots)
        shape.addEllipse(dot->scenePos(), radii.width(), radii.height());
    return shape;
}

void ControlArrow::onPressed()
{
    auto *arrow = qobject_cast<GraphicsArrowItem *>(target());
    if (!arrow)
        return;
    const QGraphicsItem *parent = arrow->parentItem();
    d->pressPoints.clear();
    for (const DotItemHandle *dot : d->dots)
        d->pressPoints << (parent ? parent->mapFromScene(dot->scenePos()) : dot->scenePos());
}

void ControlArrow::onMoved(QGraphicsItem *sender, Qt::KeyboardModifiers modifiers, const QPointF &scenePos)
{
    auto *arrow = qobject_cast<GraphicsArrowItem *>(target());
    if (!arrow || !sender)
        return;
    sender->setPos(mapFromScene(scenePos));
    const QGraphicsItem *parent = arrow->parentItem();
    auto local = [parent](const DotItemHandle *dot) {
        return parent ? parent->mapFromScene(dot->scenePos()) : dot->scenePos();
    };
    // The dots are where the pointer put them; the arrow's own report would re-place them.
    const QSignalBlocker blocker(arrow);
    // The end that is not dragged is read from its resting dot.
    arrow->dragTo(local(d->dots[0]), local(d->dots[1]), modifiers);
}

void ControlArrow::onReleased()
{
    auto *arrow = qobject_cast<GraphicsArrowItem *>(target());
    if (!arrow)
        return;
    // The arrow already has its new ends; without a manager they stay, but no undo step is made.
    if (CommandManager *manager = Util::commandManagerOf(arrow))
        manager->changeArrow(arrow, d->pressPoints);
}
