/*
 * Moves, resizes and turns the current item through two child frames laid over it. At its start a
 * gesture stores the item's state; while it runs, the item is changed live with its signals
 * blocked; at its end resized, moved or rotated is emitted with the stored state if something
 * differs. Outside a gesture the item's changedRect runs syncToTarget, which copies the geometry
 * back to both frames. An image also gets a crop button, a widget on the viewport that has to be
 * shown, hidden and placed separately from the scene.
 */
#include "canvas/controls/controlitem.h"

#include "canvas/controls/controlresize.h"
#include "canvas/controls/controlrotate.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/graphicsitem.h"
#include "document/graphicsobject.h"
#include "document/items/graphicstextitem.h"
#include "uilib/widgets/cbutton.h"

#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPointer>
#include <QSignalBlocker>

namespace {

constexpr int kCropButtonStyle = 1053;
// The smallest gap between the crop button and the view's edges, in view pixels.
constexpr int kViewMargin = 8;

// 400 by 200 gives 2; without a height the result is 0, the value also used for items that have no
// ratio to keep.
double ratioOf(const QSizeF &size)
{
    return size.height() > 0 ? size.width() / size.height() : 0;
}

} // namespace

class ControlItem::Private
{
public:
    // These three hold the item's state from the start of a gesture, to be compared and reported
    // at its end.
    QRectF startItemRect;
    QPointF startItemPos;
    double startItemAngle = 0;
    ControlResize *resizeFrame = nullptr;
    ControlRotate *rotationFrame = nullptr;
    QPointer<CButton> cropButton;
    QPointer<WorkplaceView> view;
};

ControlItem::ControlItem(int id, QObject *parent)
    : AbstractControl(id, parent)
    , d(new Private)
{
    setHandlesChildEvents(false);
    d->resizeFrame = new ControlResize(this, this);
    d->resizeFrame->setParentItem(this);
    d->rotationFrame = new ControlRotate(this, this);
    d->rotationFrame->setParentItem(this);
    // Below the resize frame, which therefore gets the pointer first where the two overlap.
    d->rotationFrame->setZValue(-1);
    setVisible(false);

    auto *engine = qobject_cast<RenderEngine *>(parent);
    d->view = engine && engine->view() ? engine->view() : WorkplaceView::instance();
    d->cropButton = new CButton(kCropButtonStyle, QStringLiteral(":/svg/crop.svg"), d->view->viewport());
    d->cropButton->setCursor(Qt::ArrowCursor);
    d->cropButton->hide();
    connect(d->cropButton, &CButton::clicked, this, &ControlItem::crop);
    // The frames' grab areas are sized in view pixels.
    connect(d->view, &WorkplaceView::zoomChanged, this, [this] {
        d->resizeFrame->updateDots();
        d->rotationFrame->updateHandles();
        positionCropButton();
    });
    connect(d->view, &WorkplaceView::visibleSceneChanged, this, &ControlItem::positionCropButton);
    connect(d->view, &WorkplaceView::resized, this, &ControlItem::positionCropButton);
}

ControlItem::~ControlItem()
{
    // The button lives on the view's viewport, which may outlive the scene.
    delete d->cropButton.data();
}

void ControlItem::retranslate()
{
    if (d->cropButton)
        d->cropButton->setToolTip(QStringLiteral("Обрезать"));
}

GraphicsItem *ControlItem::targetItem() const
{
    return qobject_cast<GraphicsItem *>(target());
}

// Without an item, or in a scene that is no RenderEngine, the result is 0 and refreshHandles hides
// the handles.
int ControlItem::targetModifications() const
{
    GraphicsItem *item = targetItem();
    auto *engine = item ? qobject_cast<RenderEngine *>(item->scene()) : nullptr;
    return engine ? int(engine->itemModifications(item->drawingType())) : 0;
}

void ControlItem::setTarget(QObject *object)
{
    GraphicsItem *old = targetItem();
    if (object != target() && old) {
        disconnect(old, nullptr, this, nullptr);
        // An image's object has a connection of its own, which disconnecting the item does not
        // remove.
        if (old->object())
            disconnect(old->object(), nullptr, this, nullptr);
        // Must come before hiding, since it does nothing for an invisible control.
        repaintFrameArea();
        setVisible(false);
        if (d->cropButton)
            d->cropButton->hide();
    }
    AbstractControl::setTarget(object);

    GraphicsItem *item = targetItem();
    if (!item)
        return;
    const Enums::DrawingType type = item->drawingType();
    const bool image = type == Enums::ImageDrawing;
    if (image) {
        setImageRatio(ratioOf(item->rect().size()));
        if (item->object())
            connect(item->object(), &DocObject::valueChanged, this, &ControlItem::onTargetValueChanged,
                    Qt::UniqueConnection);
    } else {
        setImageRatio(0);
    }
    // Reads the target's type and editing state, so the new target has to be set by now.
    refreshHandles();
    if (d->cropButton)
        d->cropButton->setVisible(image);
    syncToTarget();
    connect(item, &GraphicsItem::changedRect, this, &ControlItem::syncToTarget, Qt::UniqueConnection);
    if (auto *text = qobject_cast<GraphicsTextItem *>(item))
        connect(text, &GraphicsTextItem::activateTextChanged, this, &ControlItem::onTextEditingChanged,
                Qt::UniqueConnection);
    // Shown last, when both frames already have the item's geometry.
    setVisible(true);
}

void ControlItem::setImageRatio(double ratio)
{
    // Shift and Ctrl get the same ratio, so either key keeps an image's proportions.
    d->resizeFrame->setModifierRatio(Qt::ShiftModifier, ratio);
    d->resizeFrame->setModifierRatio(Qt::ControlModifier, ratio);
}

void ControlItem::onTargetValueChanged(QLatin1String key, const QVariant &newValue, const QVariant &)
{
    if (key != QLatin1String("Image"))
        return;
    // A null picture has the size 0 by 0 and so gives the ratio 0.
    const QImage picture = newValue.value<QImage>();
    setImageRatio(ratioOf(QSizeF(picture.size())));
}

// The dots keep their size in view pixels and cast a shadow past their
// bounds, which the scene's own bookkeeping of the frame's area misses when
// the frame leaves for another object.
void ControlItem::repaintFrameArea()
{
    if (!d->view || !isVisible())
        return;
    // In view pixels, so it is added after the area has been mapped to the view.
    constexpr int dotReach = 20;
    const QRectF area = sceneBoundingRect() | mapRectToScene(childrenBoundingRect());
    d->view->viewport()->update(
        d->view->mapFromScene(area).boundingRect().adjusted(-dotReach, -dotReach, dotReach, dotReach));
}

void ControlItem::refreshHandles()
{
    const int flags = targetModifications();
    auto *text = qobject_cast<GraphicsTextItem *>(targetItem());
    // Text being edited hides both sets of handles, even where the flags allow them;
    // activateTextChanged brings the call that shows them again.
    const bool editing = text && text->isEditing();
    d->resizeFrame->setDotsVisible((flags & int(Enums::ItemModification::ItemIsResizable)) && !editing);
    d->rotationFrame->setHandlesVisible((flags & int(Enums::ItemModification::ItemIsRotatable)) && !editing);
}

void ControlItem::onTextEditingChanged(bool)
{
    refreshHandles();
}

QPainterPath ControlItem::controlShape() const
{
    GraphicsItem *item = targetItem();
    if (!item)
        return QPainterPath();
    QTransform turn;
    turn.rotate(item->rotation());
    // The left factor applies first: the shape turns about its origin and then moves to the item.
    // At 90 degrees with the item at (100, 50), the point (10, 0) goes to (0, 10) and then to
    // (100, 60).
    const QTransform place = turn * QTransform::fromTranslate(item->scenePos().x(), item->scenePos().y());
    return place.map(d->resizeFrame->shape().united(d->rotationFrame->shape()));
}

void ControlItem::setHandlesVisible(bool visible)
{
    d->resizeFrame->setDotsVisible(visible);
    d->rotationFrame->setHandlesVisible(visible);
}

// Gestures block the item's signals, so this does not run in the middle of a drag and reset the
// frame under the pointer.
void ControlItem::syncToTarget()
{
    GraphicsItem *item = targetItem();
    if (!item)
        return;
    d->resizeFrame->setRect(item->rect(), true);
    d->resizeFrame->setAngle(item->rotation());
    d->resizeFrame->setTransform(item->transform());
    d->rotationFrame->setRect(item->rect());
    d->rotationFrame->setAngle(item->rotation());
    d->rotationFrame->setTransform(item->transform());
    positionCropButton();
}

void ControlItem::positionCropButton()
{
    GraphicsItem *item = targetItem();
    if (!d->cropButton || !d->view || !item)
        return;
    const int w = d->cropButton->width();
    const int h = d->cropButton->height();
    const QPointF topLeft = item->sceneBoundingRect().topLeft();
    const QTransform inverse = d->view->transform().inverted();
    // A length in view pixels as a scene length; the difference of two mapped points drops any
    // translation. A button of 30 by 30 needs (29, 49) pixels, which is (14.5, 24.5) in the scene
    // at zoom 2. Its lower right corner then lies 20 pixels above the item's top left one.
    const QPointF offset = inverse.map(QPointF(w - 1, h + 19)) - inverse.map(QPointF(0, 0));
    const QPoint p = d->view->mapFromScene(topLeft - offset);
    int x = std::max(kViewMargin, p.x());
    int y = std::max(kViewMargin, p.y());
    // The upper bound comes last and wins in a view too small for both. In a view 800 wide, a
    // button 30 wide stops at 762.
    x = std::min(x, d->view->width() - w - kViewMargin);
    y = std::min(y, d->view->height() - h - kViewMargin);
    d->cropButton->move(x, y);
}

CButton *ControlItem::cropButton() const
{
    return d->cropButton;
}

QRectF ControlItem::boundingRect() const
{
    return mapRectFromScene(d->resizeFrame->sceneBoundingRect());
}

// Each frame has its own position and rotation, so its shape is mapped before the two are joined.
QPainterPath ControlItem::shape() const
{
    QPainterPath path = mapFromItem(d->resizeFrame, d->resizeFrame->shape());
    return path.united(mapFromItem(d->rotationFrame, d->rotationFrame->shape()));
}

// Empty because the child frames draw themselves.
void ControlItem::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}

QVariant ControlItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The button is no scene item, so it would stay on the screen when the control hides.
    if (change == ItemVisibleChange && d->cropButton) {
        GraphicsItem *item = targetItem();
        if (item && item->drawingType() == Enums::ImageDrawing)
            d->cropButton->setVisible(value.toBool());
    }
    return AbstractControl::itemChange(change, value);
}

void ControlItem::resizeStarted(const QRectF &rect)
{
    ResizeHandler::resizeStarted(rect);
    if (GraphicsItem *item = targetItem()) {
        d->startItemPos = item->pos();
        d->startItemRect = item->rect();
    }
}

void ControlItem::resizeChanged(const QRectF &rect)
{
    ControlResize *frame = d->resizeFrame;
    frame->setCurrentRect(QRectF(QPointF(0, 0), rect.normalized().size()));
    frame->setPos(rect.topLeft());
    frame->updateDots();
    GraphicsItem *item = targetItem();
    if (!item)
        return;
    // The item's changedRect would run syncToTarget and overwrite the frame during the drag.
    const QSignalBlocker blocker(item);
    item->setRect(rect);
    d->rotationFrame->setRect(rect);
    positionCropButton();
}

void ControlItem::resizeFinished(const QRectF &rect)
{
    d->resizeFrame->setStartRect(rect);
    d->resizeFrame->updateDots();
    GraphicsItem *item = targetItem();
    // A press and release without a change of size emits nothing.
    if (item && item->rect() != d->startItemRect)
        emit item->resized(item, d->startItemRect);
}

void ControlItem::framePressed()
{
    if (GraphicsItem *item = targetItem())
        d->startItemPos = item->pos();
}

// Sets no limit: the position comes back unchanged, and the call serves to move the item, the
// rotation frame and the button along with the resize frame.
QPointF ControlItem::constrainFramePos(const QPointF &pos)
{
    GraphicsItem *item = targetItem();
    if (!item)
        return pos;
    const QSignalBlocker blocker(item);
    item->moveTo(pos);
    d->rotationFrame->setRect(item->rect());
    positionCropButton();
    return pos;
}

void ControlItem::frameReleased()
{
    GraphicsItem *item = targetItem();
    if (item && item->pos() != d->startItemPos)
        emit item->moved(item, d->startItemPos);
}

void ControlItem::frameDoubleClicked(QGraphicsSceneMouseEvent *event)
{
    GraphicsItem *item = targetItem();
    if (item && item->drawingType() == Enums::TextDrawing) {
        // The resize frame lies over the text and takes the double click, so the event is passed
        // on to the item.
        if (auto *text = qobject_cast<GraphicsTextItem *>(item))
            text->forwardSceneEvent(event);
    }
}

void ControlItem::rotationStarted(double)
{
    if (GraphicsItem *item = targetItem()) {
        d->startItemPos = item->pos();
        d->startItemRect = item->rect();
        d->startItemAngle = item->rotation();
    }
}

void ControlItem::rotationChanged(double angle)
{
    // Both turn about their centres, not about their top-left origins.
    ControlRotate *frame = d->rotationFrame;
    // A turn about the origin moves the centre, and the shift undoes that. For 100 by 40 at (0, 0)
    // turned from 0 to 90 degrees, the centre goes from (50, 20) to (-20, 50), and the shift (70,
    // -30) brings it back.
    QPointF before = frame->sceneBoundingRect().center();
    frame->setRotation(angle);
    QPointF after = frame->sceneBoundingRect().center();
    frame->setPos(frame->pos() + (before - after));
    frame->updateHandles();

    GraphicsItem *item = targetItem();
    if (!item)
        return;
    const QSignalBlocker blocker(item);
    before = item->sceneBoundingRect().center();
    item->setRotation(angle);
    after = item->sceneBoundingRect().center();
    const QPointF scenePos = item->scenePos() + (before - after);
    // The shift was measured in the scene, while moveTo gets a position in the parent's
    // coordinates.
    item->moveTo(item->parentItem() ? item->parentItem()->mapFromScene(scenePos) : scenePos);
    // The resize frame takes no part in the turning, so it gets the angle and the corrected
    // rectangle from here.
    d->resizeFrame->setAngle(angle);
    d->resizeFrame->setRect(item->rect(), true);
    positionCropButton();
}

void ControlItem::rotationFinished(double)
{
    GraphicsItem *item = targetItem();
    // The old rectangle goes along with the old angle, because keeping the centre in place also
    // moved the item.
    if (item && item->rotation() != d->startItemAngle)
        emit item->rotated(item, d->startItemAngle, d->startItemRect);
}
