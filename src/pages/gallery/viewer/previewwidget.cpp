/*
 * Shows the scene's picture at a scale kept in the view's transform, and lets the user zoom,
 * scroll and drag it. The zoom mode decides whether a resize fits the picture again: fitToPage
 * acts in mode 0 alone. New scales go through announceZoom, which tells the owner by its signal.
 * Wheel turns and clicks that the view has no use for also become signals of the owner, so the
 * view itself never switches pictures or closes.
 */
#include "pages/gallery/viewer/previewwidget.h"

#include "app/theme/style.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/canimationscrollbar.h"

#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace {

bool hasRange(const QScrollBar *bar)
{
    return bar->maximum() != bar->minimum();
}

} // namespace

ViewImageWidget::PreviewWidget::PreviewWidget(ViewImageWidget *owner)
    : QGraphicsView(owner)
    , CDrawable(-1)
    , m_owner(owner)
{
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setResizeAnchor(QGraphicsView::AnchorUnderMouse);
    setAlignment(Qt::AlignCenter);
    setFrameStyle(0);
    viewport()->setAutoFillBackground(false);
    setBackgroundBrush(Qt::transparent);
    // Without tracking, moves would arrive only while a button is held and the cursor would not
    // follow the picture's edge.
    setMouseTracking(true);
    installAnimationScrollBars(1091, this, 0);
    setScene(new QGraphicsScene(this));
    // Starting a running timer begins it anew, so the guard ends a second after the last zoom or
    // scroll, not the first.
    m_wheelGuard.setSingleShot(true);
    m_wheelGuard.setInterval(1000);
}

ViewImageWidget::PreviewWidget::~PreviewWidget() = default;

int ViewImageWidget::PreviewWidget::zoomMode() const
{
    return m_zoomMode;
}

void ViewImageWidget::PreviewWidget::setZoomMode(int mode)
{
    m_zoomMode = mode;
}

// Sets the scale outright instead of multiplying the present one. The mode is not touched, so
// callers set it first; in mode 0 the next resize would fit the page again.
void ViewImageWidget::PreviewWidget::setZoom(int percent)
{
    const qreal scale = qBound(10, percent, 1000) / 100.0;
    const QTransform t = transform();
    setTransform(QTransform(scale, t.m12(), t.m13(), t.m21(), scale, t.m23(), t.m31(), t.m32(), t.m33()));
    announceZoom();
}

int ViewImageWidget::PreviewWidget::zoom() const
{
    return qRound(transform().m11() * 100);
}

void ViewImageWidget::PreviewWidget::fitToPage()
{
    if (m_zoomMode != 0 || !scene() || sceneRect().isNull())
        return;
    // The unit square's mapped size is the present scale; dividing by it returns to 1, so that the
    // factor below is the whole new scale.
    const QRectF unit = transform().mapRect(QRectF(0, 0, 1, 1));
    if (unit.isEmpty())
        return;
    scale(1 / unit.width(), 1 / unit.height());

    Cpalette *theme = CStyle::current();
    const QRect free = viewport()->rect().marginsRemoved(theme ? theme->margins(1000) : QMargins());
    if (free.isEmpty())
        return;
    const QRectF picture = transform().mapRect(sceneRect());
    // The tighter side wins: 1600 by 900 in a free 800 by 600 gives the smaller of 0.5 and 0.67,
    // so 50 percent. A small picture is enlarged to fit.
    const qreal factor = qMin(free.width() / picture.width(), free.height() / picture.height());
    scale(factor, factor);
    centerOn(sceneRect().center());
    announceZoom();
}

bool ViewImageWidget::PreviewWidget::canScroll() const
{
    return hasRange(horizontalScrollBar()) || hasRange(verticalScrollBar());
}

bool ViewImageWidget::PreviewWidget::isWheelGuarded() const
{
    return m_wheelGuard.isActive();
}

void ViewImageWidget::PreviewWidget::applyStyle()
{
    installAnimationScrollBars(1091, this, 0);
}

void ViewImageWidget::PreviewWidget::resizeEvent(QResizeEvent *event)
{
    fitToPage();
    QGraphicsView::resizeEvent(event);
}

void ViewImageWidget::PreviewWidget::wheelEvent(QWheelEvent *event)
{
    event->accept();
    if (event->modifiers() & Qt::ControlModifier) {
        m_wheelGuard.start();
        zoomByWheel(event->angleDelta().y() > 0);
        return;
    }
    if (canScroll()) {
        m_wheelGuard.start();
        QGraphicsView::wheelEvent(event);
        // At the end of its range a scroll bar can leave the event ignored; it would then reach
        // the owner's wheelEvent and step to another picture.
        event->accept();
        return;
    }
    if (!m_wheelGuard.isActive())
        emit m_owner->wheelChanged(event->angleDelta().y());
}

void ViewImageWidget::PreviewWidget::mouseMoveEvent(QMouseEvent *event)
{
    m_overPicture = itemAt(event->pos()) != nullptr;
    if (dragging()) {
        // Measured from the press, not from the last move, so nothing drifts: pressed at x 300
        // with the bar at 100, a move to 250 sets it to 150.
        const QPoint moved = m_dragStart - event->pos();
        horizontalScrollBar()->setValue(m_dragStartH + moved.x());
        verticalScrollBar()->setValue(m_dragStartV + moved.y());
    }
    updateCursor();
    QGraphicsView::mouseMoveEvent(event);
}

void ViewImageWidget::PreviewWidget::mousePressEvent(QMouseEvent *event)
{
    m_overPicture = itemAt(event->pos()) != nullptr;
    // Only the left button alone, pressed beside the picture, arms closing; pressing a second
    // button disarms it.
    m_closeOnRelease = !m_overPicture && event->buttons() == Qt::LeftButton;
    // A second button pressed during a drag must not move its starting point.
    if (!dragging() && canScroll()) {
        m_dragStart = event->pos();
        m_dragStartH = horizontalScrollBar()->value();
        m_dragStartV = verticalScrollBar()->value();
    }
    updateCursor();
    event->accept();
}

void ViewImageWidget::PreviewWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (m_closeOnRelease)
        emit m_owner->viewClose();
    m_dragStart = QPoint(-1, -1);
    m_dragStartH = -1;
    m_dragStartV = -1;
    m_closeOnRelease = false;
    updateCursor();
}

void ViewImageWidget::PreviewWidget::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        // An arrow key scrolls only where there is room that way; otherwise it is ignored below,
        // which passes it on to the parent.
        if (hasRange(horizontalScrollBar())) {
            QGraphicsView::keyPressEvent(event);
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (hasRange(verticalScrollBar())) {
            QGraphicsView::keyPressEvent(event);
            return;
        }
        break;
    default:
        break;
    }
    event->ignore();
}

void ViewImageWidget::PreviewWidget::announceZoom()
{
    // Compared in whole percents, so a change too small to show sends no signal.
    const int step = zoom();
    if (step == m_announcedZoom)
        return;
    m_announcedZoom = step;
    emit m_owner->zoomChanged(step);
}

void ViewImageWidget::PreviewWidget::zoomByWheel(bool in)
{
    const int current = zoom();
    // Leaving mode 0 keeps a later resize from undoing the user's zoom.
    m_zoomMode = in ? 1 : 2;
    // From 100 a step in gives 115 and a step out returns to 100; at 1000 the 1150 is clamped by
    // setZoom.
    setZoom(int(std::lround(in ? current * 1.15 : current / 1.15)));
}

void ViewImageWidget::PreviewWidget::updateCursor()
{
    // Dragging comes first, since the pointer may leave the picture while the button is held.
    if (dragging())
        viewport()->setCursor(Style::cursor(1));
    else if (m_overPicture && canScroll())
        viewport()->setCursor(Style::cursor(2));
    else
        viewport()->setCursor(Qt::ArrowCursor);
}

bool ViewImageWidget::PreviewWidget::dragging() const
{
    return m_dragStart != QPoint(-1, -1);
}
