/*
 * Shows the scene and keeps the pointer's look in step with brush, zoom and background. Cursor
 * mode, brush size, colour and the view's transform together determine the cursor picture, so a
 * change to one of them has to be followed by a rebuild. A brush circle up to the size limit is
 * the cursor itself; a larger one is painted in the foreground around the last known pointer
 * position, with a small cross as the cursor. Rendering to a pixmap strips the live scene of its
 * helpers, paints it and puts them back, and gives a null pixmap without an engine or a root item.
 */
#include "canvas/workplaceview.h"

#include "app/theme/style.h"
#include "canvas/cursorcolorsampler.h"
#include "canvas/renderengine.h"
#include "document/graphicsrootitem.h"
#include "uilib/style/cstyle.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

class WorkplaceView::Private
{
public:
    // True from a middle press to its release; meanwhile the outline is hidden and the cursor's
    // colour is left alone.
    bool middleDrag = false;
    int brushSize = 1;
    QColor cursorColor = Qt::black;
    int cursorMode = 0;
    // The last cursor made here, compared with the viewport's to notice when something else has
    // set another one.
    QCursor customCursor;
    QCursor savedCursor;
    // A brush outline past the largest cursor, drawn on the canvas around
    // the pointer instead; empty while the cursor holds it.
    QSize outline;
    // In viewport pixels, and kept current even without an outline, so that a brush growing past
    // the limit gets its outline in the right place.
    QPoint pointer;
    bool pointerInside = false;
    QVariantAnimation *animation = nullptr;
    QTimer *autoScroll = nullptr;
    QScopedPointer<CursorColorSampler> sampler{new CursorColorSampler};
};

namespace {

// The largest cursor picture made: X servers refuse a cursor larger than
// one request can carry, and no screen shows one larger than itself.
constexpr int maxCursorSide = 256;

// Compares identity, not looks: copies of one pixmap share a cache key, while two pixmaps drawn
// alike have different ones. For cursors without a pixmap the shape decides.
bool sameCursor(const QCursor &a, const QCursor &b)
{
    return a.shape() == b.shape() && a.pixmap().cacheKey() == b.pixmap().cacheKey();
}

QPixmap transparentPixmap(int width, int height)
{
    // A new pixmap's content is undefined until it is filled.
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void drawCircle(QPainter *painter, const QColor &color, int width, int height)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(color);
    painter->setBrush(Qt::NoBrush);
    // The inset of one pixel keeps the antialiased line inside the given size: 8 x 8 gives an
    // ellipse of 6 x 6 starting at (1, 1).
    painter->drawEllipse(QRect(1, 1, width - 2, height - 2));
}

// The brush's centre cross alone, for a brush whose circle the canvas draws.
QPixmap crossPixmap(const QColor &color)
{
    // Odd, so that there is a true middle: pixel 8 with eight pixels on either side.
    constexpr int side = 17;
    QPixmap pixmap = transparentPixmap(side, side);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(color);
    painter.drawLine(0, side / 2, side - 1, side / 2);
    painter.drawLine(side / 2, 0, side / 2, side - 1);
    return pixmap;
}

// Whether the whole rectangle lies inside the ellipse of that bounding box.
bool insideEllipse(const QRect &rect, const QRectF &ellipse)
{
    const QPointF centre = ellipse.center();
    const double a = ellipse.width() / 2;
    const double b = ellipse.height() / 2;
    // An ellipse is convex, so four corners inside mean the whole rectangle is inside. QRect's
    // right and bottom are the last pixel, 799 for a width of 800, hence the added ones.
    for (const QPointF &corner : {QPointF(rect.topLeft()), QPointF(rect.topRight()) + QPointF(1, 0),
                                  QPointF(rect.bottomLeft()) + QPointF(0, 1), QPointF(rect.bottomRight()) + QPointF(1, 1)}) {
        // Scaled to a unit circle. For a view of 800 x 600 centred in a circle of radius 600, a
        // corner gives (400/600)² + (300/600)², about 0.69, and lies inside; with radius 450 it
        // gives about 1.23 and lies outside.
        const double x = (corner.x() - centre.x()) / a;
        const double y = (corner.y() - centre.y()) / b;
        if (x * x + y * y >= 1)
            return false;
    }
    return true;
}

} // namespace

WorkplaceView *WorkplaceView::instance()
{
    // If the view was deleted, for example along with its parent widget, the pointer is null and
    // the next call makes a new view.
    static QPointer<WorkplaceView> view;
    if (!view)
        view = new WorkplaceView;
    return view;
}

WorkplaceView::WorkplaceView(QWidget *parent)
    : QGraphicsView(parent)
    , CDrawable(-1)
    , d(new Private)
{
    // Asks for moves without a pressed button; the outline and the cursor's colour follow the
    // pointer from them.
    setMouseTracking(true);
    applyStyle();

    d->animation = new QVariantAnimation(this);
    connect(d->animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { centerOn(value.toPointF()); });
    d->autoScroll = new QTimer(this);
    d->autoScroll->setObjectName(QStringLiteral("autoScroll"));
    // With 10 units a tick, scrolling runs at no more than about 1000 units a second.
    d->autoScroll->setInterval(10);
    connect(d->autoScroll, &QTimer::timeout, this, &WorkplaceView::autoScrollStep);
}

// Defined here, where Private is a complete type, as QScopedPointer needs it to delete the object.
WorkplaceView::~WorkplaceView() = default;

void WorkplaceView::applyStyle()
{
    if (auto *theme = qobject_cast<Style *>(CStyle::current()))
        theme->applyViewStyleSheet(this);
}

// The engine must not be null: it is called right after it becomes the scene. No copy of the
// pointer is kept; renderEngine() gets it back from scene().
void WorkplaceView::setRenderEngine(RenderEngine *engine)
{
    setScene(engine);
    engine->setView(this);
    engine->retranslateControls();
}

RenderEngine *WorkplaceView::renderEngine() const
{
    return qobject_cast<RenderEngine *>(scene());
}

void WorkplaceView::retranslate()
{
    if (RenderEngine *engine = renderEngine())
        engine->retranslateControls();
}

// Each case sets interaction, Qt's drag mode and the timer, so modes can follow one another in any
// order. The Qt names are qualified because this class has enumerators of the same names.
// Auto-scrolling is no Qt drag mode, so Qt's is switched off for it.
void WorkplaceView::setMode(WorkplaceView::DragMode mode)
{
    switch (mode) {
    case NoDrag:
        setInteractive(true);
        setDragMode(QGraphicsView::NoDrag);
        d->autoScroll->stop();
        break;
    case ScrollHandDrag:
        setInteractive(false);
        setDragMode(QGraphicsView::ScrollHandDrag);
        d->autoScroll->stop();
        break;
    case AutoScrollDrag:
        setInteractive(false);
        setDragMode(QGraphicsView::NoDrag);
        d->autoScroll->start();
        break;
    }
}

// A null pixmap means that the mode has no cursor of its own; updateCursor relies on this. The
// transform matters for mode 2 alone.
QPixmap WorkplaceView::cursorPixmap(const QTransform &transform) const
{
    const QColor color = d->cursorColor;
    switch (d->cursorMode) {
    case 1: {
        QPixmap pixmap = transparentPixmap(15, 15);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(color);
        painter.drawLine(15 / 2, 0, 15 / 2, 15);
        painter.drawLine(0, 15 / 2, 15, 15 / 2);
        return pixmap;
    }
    case 2: {
        const QSize size = brushSize(transform);
        const int w = size.width();
        const int h = size.height();
        if (w > maxCursorSide || h > maxCursorSide)
            return crossPixmap(color);
        QPixmap pixmap = transparentPixmap(w, h);
        QPainter painter(&pixmap);
        drawCircle(&painter, color, w, h);
        // A smaller circle has no room for the cross, whose arms span 16 pixels: at a width of 20
        // they run from 2 to 18. The pen is the one drawCircle left set.
        if (w > 18 && h > 18) {
            painter.drawLine((w - 16) / 2, h / 2, (w + 16) / 2, h / 2);
            painter.drawLine(w / 2, (h - 16) / 2, w / 2, (h + 16) / 2);
        }
        return pixmap;
    }
    case 3: {
        // The blur brush works in screen pixels: the zoom does not scale it.
        const int size = brushSize(transform).width();
        if (size > maxCursorSide)
            return crossPixmap(color);
        QPixmap pixmap = transparentPixmap(size, size);
        QPainter painter(&pixmap);
        drawCircle(&painter, color, size, size);
        // The inner picture is drawn only if it is narrower than the circle and the circle is
        // wider than 40 pixels.
        const QPixmap blur = Style::cursor(11).pixmap();
        if (blur.width() < size && size > 40)
            painter.drawPixmap((size - blur.width()) / 2, (size - blur.height()) / 2, blur);
        return pixmap;
    }
    default:
        return QPixmap();
    }
}

QSize WorkplaceView::brushSize(const QTransform &transform) const
{
    switch (d->cursorMode) {
    case 2: {
        // Far past any screen the size no longer matters, only that it is past.
        const QPointF size = transform.map(QPointF(d->brushSize, d->brushSize));
        // A brush of 50 at scale 0.5 gives 25; one of 10 at 0.25 gives 2.5 and is raised to 8, so
        // that the circle stays visible. The upper bound also keeps the rounded value within int.
        // A point is mapped, so the transform must carry no translation; QGraphicsView keeps
        // scrolling in its scroll bars instead.
        const auto side = [](double v) { return int(std::lround(std::clamp(v, 8.0, 1e6))); };
        return QSize(side(size.x()), side(size.y()));
    }
    case 3:
        // The blur brush works in screen pixels: the zoom does not scale it.
        return QSize(std::max(d->brushSize, 8), std::max(d->brushSize, 8));
    default:
        return QSize();
    }
}

void WorkplaceView::updateCursor()
{
    // The identity transform serves only to ask whether the mode has a cursor at all. Without one
    // the viewport's cursor is left as it is; setCursorMode removes it.
    if (cursorPixmap(QTransform()).isNull()) {
        setOutline(QSize());
        return;
    }
    d->customCursor = QCursor(cursorPixmap(transform()));
    viewport()->setCursor(d->customCursor);
    const QSize brush = brushSize(transform());
    // The same limit as in cursorPixmap, so the outline appears exactly when the cursor is the
    // bare cross. A brush of 300 is outlined at scale 1, while at 0.5 it measures 150 and fits the
    // cursor.
    setOutline(brush.width() > maxCursorSide || brush.height() > maxCursorSide ? brush : QSize());
}

// Serves both as the area to repaint and as the test whether to draw, and is empty when there is
// nothing to show.
QRect WorkplaceView::outlineRect() const
{
    if (d->outline.isEmpty() || !d->pointerInside || d->middleDrag)
        return QRect();
    // drawForeground places the circle by the same integer halves; if the two differed, parts of
    // the circle would fall outside the repainted area.
    const QRect rect(d->pointer - QPoint(d->outline.width() / 2, d->outline.height() / 2), d->outline);
    // The brush covers all there is to see: no line of it shows.
    if (insideEllipse(viewport()->rect(), QRectF(rect).adjusted(1, 1, -1, -1)))
        return QRect();
    // Two pixels of margin take in the antialiased edge of the line.
    return rect.adjusted(-2, -2, 2, 2) & viewport()->rect();
}

void WorkplaceView::setOutline(const QSize &outline)
{
    if (outline == d->outline)
        return;
    // Called on both sides of the change: the first call covers the old circle so that it is
    // erased, the second the new one. Both only schedule painting, so neither draws too early.
    viewport()->update(outlineRect());
    d->outline = outline;
    viewport()->update(outlineRect());
}

void WorkplaceView::movePointer(const QPoint &pos, bool inside)
{
    if (d->outline.isEmpty()) {
        d->pointer = pos;
        d->pointerInside = inside;
        return;
    }
    viewport()->update(outlineRect());
    d->pointer = pos;
    d->pointerInside = inside;
    viewport()->update(outlineRect());
}

void WorkplaceView::drawForeground(QPainter *painter, const QRectF &rect)
{
    QGraphicsView::drawForeground(painter, rect);
    if (outlineRect().isEmpty())
        return;
    // In the viewport's pixels, as the cursor's circle would be.
    painter->save();
    // The painter arrives in scene coordinates; without the reset the circle would be zoomed a
    // second time and placed by scene position.
    painter->resetTransform();
    painter->translate(d->pointer - QPoint(d->outline.width() / 2, d->outline.height() / 2));
    drawCircle(painter, d->cursorColor, d->outline.width(), d->outline.height());
    painter->restore();
}

void WorkplaceView::setCursorMode(int mode)
{
    d->cursorMode = mode;
    updateCursor();
    // updateCursor returns early in this mode and would leave the last brush cursor on the
    // viewport.
    if (mode == 0)
        viewport()->unsetCursor();
}

void WorkplaceView::setBrushSize(int size)
{
    d->brushSize = size;
    updateCursor();
}

// Call it after the view's transform has changed: the cursor is rebuilt from transform(), and the
// argument is only passed on in the signal.
void WorkplaceView::setZoom(double scale)
{
    updateCursor();
    emit zoomChanged(scale);
}

void WorkplaceView::setColorSampler(CursorColorSampler *sampler)
{
    // Takes ownership and deletes the previous sampler. Null is allowed; the cursor then turns
    // white.
    d->sampler.reset(sampler);
}

void WorkplaceView::followScreenColor(const QPoint &globalPos)
{
    // Another cursor on the viewport, such as the one of a hand drag, must not be replaced by the
    // brush.
    if (d->cursorMode == 0 || !sameCursor(viewport()->cursor(), d->customCursor))
        return;
    const QColor pixel = d->sampler ? d->sampler->sample(globalPos) : QColor();
    const double lightness = pixel.isValid() ? pixel.lightnessF() : 0.0;
    // A pixel of lightness 0.8 gives a black cursor, one of 0.2 a white one. Exactly 0.5, or a
    // pixel that could not be read, gives white.
    const QColor color = lightness > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
    // Moves come often, and the pixmap is rebuilt only when the colour flips.
    if (color == d->cursorColor || d->middleDrag)
        return;
    d->cursorColor = color;
    d->customCursor = QCursor(cursorPixmap(transform()));
    viewport()->setCursor(d->customCursor);
    viewport()->update(outlineRect());
}

void WorkplaceView::mousePressEvent(QMouseEvent *event)
{
    // In hand drag mode Qt already scrolls by itself, so a middle press needs no special handling.
    if (event->button() != Qt::MiddleButton || dragMode() == QGraphicsView::ScrollHandDrag) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    // Saved before the drag mode changes, because Qt puts its own hand cursor on the viewport.
    d->savedCursor = viewport()->cursor();
    d->middleDrag = true;
    setInteractive(false);
    setDragMode(QGraphicsView::ScrollHandDrag);
    d->autoScroll->stop();
    // Qt's hand scrolling follows the left button: start it with one.
    QMouseEvent press(QEvent::MouseButtonPress, event->localPos(), event->windowPos(), event->screenPos(),
                      Qt::LeftButton, event->buttons(), Qt::NoModifier);
    QGraphicsView::mousePressEvent(&press);
    viewport()->setCursor(Style::cursor(1));
    // outlineRect() is empty during the drag and cannot tell where the old circle was, so the
    // whole viewport is repainted.
    viewport()->update();
}

void WorkplaceView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton && d->middleDrag) {
        d->middleDrag = false;
        setInteractive(true);
        setDragMode(QGraphicsView::NoDrag);
        d->autoScroll->stop();
        QMouseEvent release(QEvent::MouseButtonRelease, event->localPos(), event->windowPos(),
                            event->screenPos(), Qt::LeftButton, event->buttons(), Qt::NoModifier);
        QGraphicsView::mouseReleaseEvent(&release);
        // Leaving hand drag mode clears the viewport's cursor, so the saved one is put back after
        // it.
        viewport()->setCursor(d->savedCursor);
        viewport()->update(outlineRect());
    }
    QGraphicsView::mouseReleaseEvent(event);
}

void WorkplaceView::mouseMoveEvent(QMouseEvent *event)
{
    movePointer(event->pos(), true);
    followScreenColor(event->globalPos());
    QGraphicsView::mouseMoveEvent(event);
}

void WorkplaceView::autoScrollStep()
{
    // The pointer is polled, since scrolling has to go on while the mouse rests and no move events
    // come.
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    const int w = width();
    const int h = height();
    const int bandX = int(w * 0.06);
    const int bandY = int(h * 0.06);
    // The bands are 6% of each side. In a view 1000 wide, x from 941 to 999 scrolls right and from
    // 1 to 59 left; outside the view nothing moves. Both axes are tested separately, so a corner
    // scrolls diagonally.
    if (cursor.x() > w - bandX && cursor.x() < w)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + 10);
    else if (cursor.x() > 0 && cursor.x() < bandX)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - 10);
    if (cursor.y() > h - bandY && cursor.y() < h)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + 10);
    else if (cursor.y() > 0 && cursor.y() < bandY)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - 10);
}

void WorkplaceView::bringIntoView(const QRectF &rect)
{
    const QRectF visible = mapToScene(QRect(0, 0, viewport()->width(), viewport()->height())).boundingRect();
    const QRectF whole = sceneRect();
    const double fitsScene = std::min(visible.height() / whole.height(), visible.width() / whole.width());
    const double twoThirds = std::min(visible.height() / rect.height(), visible.width() / rect.width()) / 1.5;
    // Never zooms in. With 1000 x 800 visible of a 4000 x 3200 scene, a rectangle of 1500 x 400
    // gives max(0.25, 0.44) = 0.44 and then fills two thirds of the width. One of 300 x 200 gives
    // 2.22, capped to 1. The first term stops the zoom where the whole scene fits.
    const double factor = std::min(1.0, std::max(fitsScene, twoThirds));

    // Read before the reset, and taken for both axes, so the view is expected to be scaled evenly.
    const double scale = transform().m11() * factor;
    resetTransform();
    QGraphicsView::scale(scale, scale);
    emit zoomChanged(scale);

    d->animation->stop();
    d->animation->setCurrentTime(0);
    // The centre measured before zooming, so the glide starts from what the user was looking at.
    d->animation->setStartValue(visible.center());
    d->animation->setEndValue(rect.center());
    d->animation->setDuration(400);
    d->animation->setEasingCurve(QEasingCurve::OutCubic);
    d->animation->start();
}

QRectF WorkplaceView::visibleSceneRect() const
{
    return mapToScene(viewport()->geometry()).boundingRect();
}

QSize WorkplaceView::insertSize(const QSize &size) const
{
    const int visible = visibleSceneRect().toRect().height();
    const int smallest = int(visible * 0.2);
    // A picture without height (an SVG can report one) has no aspect ratio to keep.
    if (size.width() <= 0 || size.height() <= 0)
        return QSize(smallest, smallest);
    int h = size.height();
    // With 1000 visible, a picture of 3000 x 2000 becomes 750 x 500, one of 100 x 50 grows to 400
    // x 200, and one of 600 x 400 keeps its size.
    if (h > visible / 2)
        h = visible / 2;
    if (size.height() < visible * 0.2)
        h = smallest;
    // The product is formed in 64 bits, since height times width of a large picture can exceed
    // int.
    return QSize(int(qint64(h) * size.width() / size.height()), h);
}

QPixmap WorkplaceView::renderToPixmap(const QRectF &rect)
{
    return render(rect, true);
}

QPixmap WorkplaceView::renderImage()
{
    RenderEngine *engine = renderEngine();
    if (!engine || !engine->rootItem())
        return QPixmap();
    return renderToPixmap(engine->rootItem()->rect());
}

QPixmap WorkplaceView::renderOverlayToPixmap(const QRectF &rect)
{
    return render(rect, false);
}

QPixmap WorkplaceView::render(const QRectF &rect, bool withRoot)
{
    RenderEngine *engine = renderEngine();
    if (!engine || !engine->rootItem())
        return QPixmap();
    GraphicsRootItem *root = engine->rootItem();

    // One pixel for each scene unit, whatever the view's zoom; fractions are rounded, so 100.6
    // becomes 101.
    QPixmap pixmap(rect.size().toSize());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    engine->setCheckerboardVisible(false);
    engine->setPlaceholdersVisible(false);
    // Selected objects would be drawn with their frames; they are selected
    // again afterwards, so the side bar keeps their settings.
    const QList<QGraphicsItem *> selected = engine->selectedItems();
    engine->deselectAll();
    engine->hideControls();
    const bool rootVisible = root->isVisible();
    // Hiding the root hides its children too, which leaves the overlay alone.
    root->setVisible(withRoot);
    engine->invalidate(rect, QGraphicsScene::BackgroundLayer);
    engine->setSceneRect(rect);
    // The scene paints itself without the view, so the brush outline of drawForeground does not
    // get into the pixmap.
    engine->render(&painter, QRectF(pixmap.rect()), rect, Qt::KeepAspectRatio);
    painter.end();

    engine->setImageRect(rect.x(), rect.y(), rect.width(), rect.height());
    // Has to come before the selection is restored: Qt deselects items when they are hidden and
    // ignores setSelected(true) on an invisible one.
    root->setVisible(rootVisible);
    for (QGraphicsItem *item : selected)
        item->setSelected(true);
    engine->restoreControls();
    engine->setPlaceholdersVisible(true);
    engine->setCheckerboardVisible(true);
    return pixmap;
}

bool WorkplaceView::event(QEvent *event)
{
    if (event->type() == QEvent::Enter) {
        emit entered();
    } else if (event->type() == QEvent::Leave) {
        // The position stays and only the flag changes, which erases the outline until the next
        // move inside.
        movePointer(d->pointer, false);
        emit leaved();
    }
    return QGraphicsView::event(event);
}

void WorkplaceView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    emit resized();
}

void WorkplaceView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    // Emitted after the base class has scrolled, so that listeners asking for visibleSceneRect()
    // get the new one.
    emit visibleSceneChanged();
}
