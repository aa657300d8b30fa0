/*
 * Lets a resizable frame choose a part of the target and cuts the target down to it. fitToTarget
 * sets the frame and imageRect together, the latter being the unturned area the picture is drawn
 * into; setZoom then enlarges imageRect alone. The frame reports its drags through resizeChanged
 * and constrainFramePos, which place it and keep the bar beside it. apply trims the frame to
 * imageRect, converts it to picture pixels for the command manager and then emits cancel, so a
 * finished crop closes by the same signal as an abandoned one.
 */
#include "canvas/controls/controlcrop.h"

#include "canvas/controls/controldocument.h"
#include "canvas/controls/controlresize.h"
#include "canvas/controls/cropcontrolpainter.h"
#include "canvas/controls/cropcontrolwidget.h"
#include "canvas/controls/dimcolor.h"
#include "canvas/controls/framelimits.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/commandmanager.h"
#include "document/graphicsitem.h"
#include "document/items/graphicsimageitem.h"
#include "tools/util.h"

#include <QPainter>
#include <QPointer>

namespace {

QRectF centredOn(QRectF rect, const QPointF &centre)
{
    rect.moveCenter(centre);
    return rect;
}

QRectF scaledAboutCentre(const QRectF &rect, double scale)
{
    QRectF scaled(QPointF(0, 0), rect.size() * scale);
    return centredOn(scaled, rect.center());
}

GraphicsItem *itemOf(QObject *target)
{
    return qobject_cast<GraphicsItem *>(target);
}

} // namespace

class ControlCrop::Private
{
public:
    double zoomScale = 0;
    // The picture's area before the item's rotation. Drawing, frame limits, bounds and the
    // conversion to pixels all start from it, so they agree after a zoom.
    QRectF imageRect;
    ControlResize *resizeFrame = nullptr;
    // Guarded, because the view can go first and take the bar with it; the uses below check for
    // null.
    QPointer<CropControlWidget> bar;
};

ControlCrop::ControlCrop(int id, QObject *parent)
    : AbstractControl(id, parent)
    , d(new Private)
{
    d->resizeFrame = new ControlResize(this, this);
    d->resizeFrame->setParentItem(this);
    d->resizeFrame->setDotsVisible(true);
    d->resizeFrame->setPainter(new CropControlPainter(d->resizeFrame));
    // At a high zoom a picture pixel's margin would draw the frame and its
    // dots visibly outside the area that is kept.
    d->resizeFrame->setDotMarginInViewPixels(true);
    setVisible(false);

    auto *engine = qobject_cast<RenderEngine *>(parent);
    WorkplaceView *view = engine && engine->view() ? engine->view() : WorkplaceView::instance();
    d->bar = new CropControlWidget(view);
    connect(d->bar, &CropControlWidget::center, this, &ControlCrop::centerFrame);
    connect(d->bar, &CropControlWidget::zoom, this, &ControlCrop::setZoom);
    connect(d->bar, &CropControlWidget::apply, this, &ControlCrop::apply);
    connect(d->bar, &CropControlWidget::cancel, this, &ControlCrop::cancel);
    if (engine)
        connect(engine, &RenderEngine::doubleClicked, this, &ControlCrop::onDoubleClicked);
    connect(view, &WorkplaceView::resized, this, &ControlCrop::updateBarPosition);
    connect(view, &WorkplaceView::zoomChanged, this, [this] {
        // The dot margin is set in view pixels, so its length in the scene changes with the zoom
        // and the dots must be placed anew.
        d->resizeFrame->updateDots();
        update();
    });
}

ControlCrop::~ControlCrop()
{
    // The bar lives on the view's viewport, which may outlive the scene.
    delete d->bar.data();
}

void ControlCrop::retranslate()
{
    if (d->bar)
        d->bar->retranslate();
}

void ControlCrop::setTarget(QObject *object)
{
    // boundingRect depends on the target, so the scene is told before the target changes.
    prepareGeometryChange();
    QObject *old = target();
    if (object != old && old)
        disconnect(old, nullptr, this, nullptr);
    AbstractControl::setTarget(object);
    GraphicsItem *item = itemOf(target());
    if (!item)
        return;
    // The bar serves image objects only; it shows with the control.
    if (d->bar)
        d->bar->setVisible(item->drawingType() == Enums::ImageDrawing && isVisible());
    // A ratio chosen for the previous target is dropped before the frame takes the new target's
    // shape.
    setAspectRatio(0);
    fitToTarget();
    connect(item, &GraphicsItem::changedRect, this, &ControlCrop::fitToTarget, Qt::UniqueConnection);
}

QRectF ControlCrop::cropRect() const
{
    return d->resizeFrame->geometry();
}

void ControlCrop::setCropRect(const QRectF &rect)
{
    d->resizeFrame->setRect(rect, true);
}

void ControlCrop::resetRect()
{
    if (GraphicsItem *item = itemOf(target()))
        d->resizeFrame->setRect(QRectF(QPointF(0, 0), item->size()), true);
}

void ControlCrop::setAspectRatio(double ratio)
{
    d->resizeFrame->setAspectRatio(ratio);
}

void ControlCrop::fitToTarget()
{
    GraphicsItem *item = itemOf(target());
    if (!item)
        return;
    prepareGeometryChange();
    ControlResize *frame = d->resizeFrame;
    // The old limits belong to the earlier area and could cut or shift the new rectangle, so they
    // are cleared first and set again at the end.
    frame->setLimits(QRectF());
    frame->setRect(item->transformedRect(), true);
    frame->setAngle(item->rotation());
    d->imageRect = item->transformedRect();
    // The limits keep the unturned size but lie around the turned item's centre. An item of 100 by
    // 40 at (0, 0) turned by 90 degrees has its centre at (-20, 50), so the limits start at (-70,
    // 30).
    frame->setLimits(centredOn(d->imageRect, item->sceneBoundingRect().center()));
    updateBarPosition();
}

void ControlCrop::centerFrame()
{
    GraphicsItem *item = itemOf(target());
    if (!item)
        return;
    prepareGeometryChange();
    ControlResize *frame = d->resizeFrame;
    // A turned rectangle and its bounding box share one centre, so this shift is right at any
    // angle.
    const QPointF shift = item->sceneBoundingRect().center() - frame->sceneBoundingRect().center();
    frame->setPos(frame->pos() + shift);
    updateBarPosition();
    update();
}

void ControlCrop::setZoom(int value)
{
    GraphicsItem *item = itemOf(target());
    if (!item)
        return;
    prepareGeometryChange();
    // A value of 0 gives 1 and 50 gives 1.5. An area of 200 by 100 at (0, 0) then becomes 300 by
    // 150 at (-50, -25), with the centre still at (100, 50).
    d->zoomScale = value / 100.0 + 1;
    d->imageRect = scaledAboutCentre(item->transformedRect(), d->zoomScale);
    // The frame keeps its place; the new limits apply from its next change.
    d->resizeFrame->setLimits(centredOn(d->imageRect, item->sceneBoundingRect().center()));
    update();
}

void ControlCrop::apply()
{
    GraphicsItem *item = itemOf(target());
    if (!item)
        return;
    prepareGeometryChange();
    const QImage picture = Util::pictureOf(item);
    const QRectF area = d->imageRect;
    if (!picture.isNull() && area.width() > 0 && area.height() > 0) {
        // Nothing of the picture under the frame: nothing to cut, the crop stays open.
        if (!cutFrameToPicture(item))
            return;
        // Picture pixels per unit of the zoomed area: a picture of 400 by 200 pixels shown at 300
        // by 150 gives 4/3 both ways.
        const QTransform scale = QTransform::fromScale(picture.width() / area.width(), picture.height() / area.height());
        const QTransform turn = Util::rotationAbout(item->pos(), item->rotation());
        // The frame's corner is turned back and measured from the area's corner. Without rotation,
        // a frame at (10, 5) over an area at (-50, -25) has the offset (60, 30), which the factor
        // 4/3 makes pixel (80, 40); a frame of 90 by 60 covers 120 by 80 pixels.
        const QPointF offset = turn.inverted().map(d->resizeFrame->pos()) - area.topLeft();
        const QRectF pixels = scale.mapRect(d->resizeFrame->rect().translated(offset));
        if (CommandManager *manager = Util::commandManagerOf(this))
            manager->cropItem(item, d->resizeFrame, pixels);
    }
    // Also reached with a null picture or an empty area, which closes the crop without a cut.
    emit cancel();
    update();
}

bool ControlCrop::cutFrameToPicture(const GraphicsItem *item)
{
    // A zoom change leaves the frame where it was, partly or wholly beside
    // the picture. Unturned, the frame and the picture area lie in one
    // coordinate system.
    ControlResize *frame = d->resizeFrame;
    const QTransform turn = Util::rotationAbout(item->pos(), item->rotation());
    const QRectF framed(turn.inverted().map(frame->pos()), frame->rect().size());
    const QRectF kept = framed.intersected(d->imageRect);
    if (kept.isEmpty())
        return false;
    if (kept != framed) {
        // The size goes into a rectangle at zero and the place into the frame's position. For an
        // unturned area of 100 by 100 at (0, 0), a frame of 50 by 50 at (80, 80) keeps 20 by 20 at
        // the same corner.
        frame->setCurrentRect(QRectF(QPointF(0, 0), kept.size()));
        frame->setPos(turn.map(kept.topLeft()));
        frame->updateDots();
    }
    return true;
}

void ControlCrop::updateBarPosition()
{
    if (d->bar && itemOf(target()))
        d->bar->setAnchorRect(d->resizeFrame->sceneBoundingRect());
}

CropControlWidget *ControlCrop::bar() const
{
    return d->bar;
}

QRectF ControlCrop::imageRect() const
{
    return d->imageRect;
}

QRectF ControlCrop::boundingRect() const
{
    GraphicsItem *item = itemOf(target());
    if (!item)
        return QRectF();
    // This rotation is about the origin, so only the size of the result counts; the place comes
    // from the item's centre.
    const QRectF turned = QTransform().rotate(item->rotation()).mapRect(d->imageRect);
    return centredOn(turned, item->sceneBoundingRect().center());
}

void ControlCrop::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    GraphicsItem *item = itemOf(target());
    if (!item)
        return;
    const QPointF origin = item->pos();
    const QTransform turn = Util::rotationAbout(origin, item->rotation());
    if (item->drawingType() == Enums::ImageDrawing) {
        // The zoomed picture shows inside the control.
        painter->save();
        // Combined with the painter's transform, not set in its place, so the view's scroll and
        // zoom still apply.
        painter->setTransform(turn, true);
        painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        Util::drawImage(painter, d->imageRect, Util::pictureOf(item));
        painter->restore();
    }

    const ControlResize *frame = d->resizeFrame;
    const QPolygonF inside = Util::rotationAbout(frame->pos(), item->rotation()).map(QPolygonF(frame->geometry()));
    const QPolygonF whole = turn.map(QPolygonF(d->imageRect));
    QPainterPath dimmed;
    // What lies in both polygons counts as outside under this rule, which leaves the picture
    // within the frame undimmed.
    dimmed.setFillRule(Qt::OddEvenFill);
    dimmed.addPolygon(whole);
    dimmed.addPolygon(inside);
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter->setPen(Qt::NoPen);
    painter->fillPath(dimmed, dimColor());
    painter->restore();
}

QVariant ControlCrop::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The scene also reports a shown item once when it first polishes it.
    if (change == ItemVisibleChange && d->bar && value.toBool() != isVisible()) {
        GraphicsItem *item = itemOf(target());
        if (item && item->drawingType() == Enums::ImageDrawing) {
            const bool visible = value.toBool();
            if (auto *image = qobject_cast<GraphicsImageItem *>(item)) {
                // The image's own shadow is off while the crop shows and returns when it hides.
                image->setShadowVisible(!visible);
                image->update();
            }
            // Showing the control also fits it again, so a reopened crop starts without the
            // earlier frame or zoom.
            d->bar->setVisible(visible);
            if (visible)
                fitToTarget();
        }
    }
    return AbstractControl::itemChange(change, value);
}

void ControlCrop::resizeChanged(const QRectF &rect)
{
    ControlResize *frame = d->resizeFrame;
    frame->setCurrentRect(QRectF(QPointF(0, 0), rect.normalized().size()));
    frame->setPos(rect.topLeft());
    frame->updateDots();
    updateBarPosition();
    emit changedRect(rect);
}

QPointF ControlCrop::constrainFramePos(const QPointF &pos)
{
    const QPointF placed = Util::keepFrameInsideLimits(d->resizeFrame, pos);
    updateBarPosition();
    return placed;
}

void ControlCrop::onDoubleClicked()
{
    // The bar shows only for image objects, so a double click applies nothing when the whole
    // picture is the target.
    if (d->bar && d->bar->isVisible())
        apply();
}
