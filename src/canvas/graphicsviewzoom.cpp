#include "canvas/graphicsviewzoom.h"

#include "canvas/workplaceview.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A fitted picture leaves this much room to the view's edges, in view
// pixels: the resize and crop frames' dots (13 pixels wide, one pixel out)
// sit on its edges and stay whole on the canvas.
constexpr double kFitMargin = 10;

} // namespace

class GraphicsViewZoom::Private
{
public:
    QGraphicsView *view = nullptr;
    Qt::KeyboardModifiers modifiers = Qt::ControlModifier;
    // Per eighth of a degree: one wheel notch (120) is a factor of about 1.197.
    double base = 1.0015;
    double minimumScale = 0.01;
    double maximumScale = 1.0;
    QPointF targetScenePoint;
    QPointF targetViewPoint;
    // The viewport's last resize found the picture fitted to its old size.
    bool refit = false;

    QRectF pictureRect() const { return view->scene() ? view->scene()->sceneRect() : view->sceneRect(); }

    // The scale fitToView gives for a viewport of that size.
    double fitScale(const QSize &viewport) const
    {
        const QRectF room = QRectF(QPointF(0, 0), QSizeF(viewport))
                                .adjusted(kFitMargin, kFitMargin, -kFitMargin, -kFitMargin);
        const QRectF scene = pictureRect();
        if (room.isEmpty() || scene.isEmpty())
            return 0;
        return std::min(room.width() / scene.width(), room.height() / scene.height());
    }
};

GraphicsViewZoom::GraphicsViewZoom(QGraphicsView *view)
    : QObject(view)
    , d(new Private)
{
    d->view = view;
    view->viewport()->installEventFilter(this);
    view->setMouseTracking(true);
    // A picture fitted to the window stays fitted, and centred, when the
    // canvas changes size, as it does when the side bar takes the width of
    // another panel: in the same layout pass, so no frame shows it between.
    if (auto *workplace = qobject_cast<WorkplaceView *>(view)) {
        connect(workplace, &WorkplaceView::resized, this, [this] {
            if (std::exchange(d->refit, false))
                fitToView();
        });
    }
}

GraphicsViewZoom::~GraphicsViewZoom() = default;

bool GraphicsViewZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        // The viewport takes its new size before the view lays out its
        // contents; the fit follows once the view has done so.
        const QSize old = static_cast<QResizeEvent *>(event)->oldSize();
        const double fit = old.isValid() ? d->fitScale(old) : 0;
        d->refit = fit > 0 && qFuzzyCompare(d->view->transform().m11(), fit);
    } else if (event->type() == QEvent::MouseMove) {
        // Jitter of a few pixels keeps the anchor where it was.
        const QPointF p = static_cast<QMouseEvent *>(event)->localPos();
        const QPointF delta = p - d->targetViewPoint;
        if (std::abs(delta.x()) > 5 || std::abs(delta.y()) > 5) {
            d->targetViewPoint = p;
            d->targetScenePoint = d->view->mapToScene(p.toPoint());
        }
    } else if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        d->targetViewPoint = wheel->position();
        d->targetScenePoint = d->view->mapToScene(wheel->position().toPoint());
        if (QGuiApplication::keyboardModifiers() == d->modifiers) {
            const double factor = std::pow(d->base, wheel->angleDelta().y());
            applyScale(d->view->transform().m11() * factor);
            keepTargetInPlace();
            report();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void GraphicsViewZoom::keepTargetInPlace()
{
    QGraphicsView *view = d->view;
    view->centerOn(d->targetScenePoint);
    const QPointF centre(view->viewport()->width() / 2.0, view->viewport()->height() / 2.0);
    const QPointF shift = QPointF(view->mapFromScene(d->targetScenePoint)) - (d->targetViewPoint - centre);
    view->centerOn(view->mapToScene(shift.toPoint()));
}

void GraphicsViewZoom::report()
{
    if (auto *workplace = qobject_cast<WorkplaceView *>(d->view))
        workplace->setZoom(d->view->transform().m11());
}

void GraphicsViewZoom::zoomBy(double step, bool transformationAnchor)
{
    if (!std::isfinite(step))
        return;
    applyScale(d->view->transform().m11() * (1 + step));
    if (!transformationAnchor)
        keepTargetInPlace();
    report();
}

void GraphicsViewZoom::fitToView()
{
    d->view->resetTransform();
    const double scale = d->fitScale(d->view->viewport()->size());
    if (scale > 0) {
        d->view->scale(scale, scale);
        d->view->centerOn(d->pictureRect().center());
    }
    report();
}

void GraphicsViewZoom::setScale(double scale)
{
    if (!std::isfinite(scale))
        return;
    applyScale(scale);
    report();
}

void GraphicsViewZoom::setHandDrag(bool isHand)
{
    if (auto *workplace = qobject_cast<WorkplaceView *>(d->view))
        workplace->setMode(isHand ? WorkplaceView::ScrollHandDrag : WorkplaceView::NoDrag);
}

void GraphicsViewZoom::setMinimumScale(double scale)
{
    d->minimumScale = scale;
}

void GraphicsViewZoom::setMaximumScale(double scale)
{
    d->maximumScale = scale;
}

void GraphicsViewZoom::applyScale(double scale)
{
    // A scale that is no number would leave the view with a broken transform.
    if (!std::isfinite(scale))
        return;
    const double current = d->view->transform().m11();
    if (scale > d->maximumScale && qFuzzyCompare(current, d->maximumScale))
        return;
    if (scale < d->minimumScale && qFuzzyCompare(current, d->minimumScale))
        return;
    const double clamped = std::clamp(scale, d->minimumScale, d->maximumScale);
    d->view->resetTransform();
    d->view->scale(clamped, clamped);

    const QRectF room = QRectF(d->view->rect()).adjusted(2, 2, -2, -2);
    const QRectF scene = d->view->sceneRect();
    if (std::min(room.width() / scene.width(), room.height() / scene.height()) > clamped)
        d->view->centerOn(scene.center());
}
