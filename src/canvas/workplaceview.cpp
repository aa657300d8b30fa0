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

class WorkplaceView::Private
{
public:
    bool middleDrag = false;
    int brushSize = 1;
    QColor cursorColor = Qt::black;
    int cursorMode = 0;
    QCursor customCursor;
    QCursor savedCursor;
    QVariantAnimation *animation = nullptr;
    QTimer *autoScroll = nullptr;
    QScopedPointer<CursorColorSampler> sampler{new CursorColorSampler};
};

namespace {

bool sameCursor(const QCursor &a, const QCursor &b)
{
    return a.shape() == b.shape() && a.pixmap().cacheKey() == b.pixmap().cacheKey();
}

QPixmap transparentPixmap(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void drawCircle(QPainter *painter, const QColor &color, int width, int height)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(color);
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(QRect(1, 1, width - 2, height - 2));
}

} // namespace

WorkplaceView *WorkplaceView::instance()
{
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
    setMouseTracking(true);
    applyStyle();

    d->animation = new QVariantAnimation(this);
    connect(d->animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { centerOn(value.toPointF()); });
    d->autoScroll = new QTimer(this);
    d->autoScroll->setObjectName(QStringLiteral("autoScroll"));
    d->autoScroll->setInterval(10);
    connect(d->autoScroll, &QTimer::timeout, this, &WorkplaceView::autoScrollStep);
}

WorkplaceView::~WorkplaceView() = default;

void WorkplaceView::applyStyle()
{
    if (auto *theme = qobject_cast<Style *>(CStyle::current()))
        theme->applyViewStyleSheet(this);
}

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
        const QPoint size = transform.map(QPoint(d->brushSize, d->brushSize));
        const int w = std::max(size.x(), 8);
        const int h = std::max(size.y(), 8);
        QPixmap pixmap = transparentPixmap(w, h);
        QPainter painter(&pixmap);
        drawCircle(&painter, color, w, h);
        if (w > 18 && h > 18) {
            painter.drawLine((w - 16) / 2, h / 2, (w + 16) / 2, h / 2);
            painter.drawLine(w / 2, (h - 16) / 2, w / 2, (h + 16) / 2);
        }
        return pixmap;
    }
    case 3: {
        // The blur brush works in screen pixels: the zoom does not scale it.
        const int size = std::max(d->brushSize, 8);
        QPixmap pixmap = transparentPixmap(size, size);
        QPainter painter(&pixmap);
        drawCircle(&painter, color, size, size);
        const QPixmap blur = Style::cursor(11).pixmap();
        if (blur.width() < size && size > 40)
            painter.drawPixmap((size - blur.width()) / 2, (size - blur.height()) / 2, blur);
        return pixmap;
    }
    default:
        return QPixmap();
    }
}

void WorkplaceView::updateCursor()
{
    if (cursorPixmap(QTransform()).isNull())
        return;
    d->customCursor = QCursor(cursorPixmap(transform()));
    viewport()->setCursor(d->customCursor);
}

void WorkplaceView::setCursorMode(int mode)
{
    d->cursorMode = mode;
    updateCursor();
    if (mode == 0)
        viewport()->unsetCursor();
}

void WorkplaceView::setBrushSize(int size)
{
    d->brushSize = size;
    updateCursor();
}

void WorkplaceView::setZoom(double scale)
{
    updateCursor();
    emit zoomChanged(scale);
}

void WorkplaceView::setColorSampler(CursorColorSampler *sampler)
{
    d->sampler.reset(sampler);
}

void WorkplaceView::followScreenColor(const QPoint &globalPos)
{
    if (d->cursorMode == 0 || !sameCursor(viewport()->cursor(), d->customCursor))
        return;
    const QColor pixel = d->sampler ? d->sampler->sample(globalPos) : QColor();
    const double lightness = pixel.isValid() ? pixel.lightnessF() : 0.0;
    const QColor color = lightness > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
    if (color == d->cursorColor || d->middleDrag)
        return;
    d->cursorColor = color;
    d->customCursor = QCursor(cursorPixmap(transform()));
    viewport()->setCursor(d->customCursor);
}

void WorkplaceView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::MiddleButton || dragMode() == QGraphicsView::ScrollHandDrag) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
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
        viewport()->setCursor(d->savedCursor);
    }
    QGraphicsView::mouseReleaseEvent(event);
}

void WorkplaceView::mouseMoveEvent(QMouseEvent *event)
{
    followScreenColor(event->globalPos());
    QGraphicsView::mouseMoveEvent(event);
}

void WorkplaceView::autoScrollStep()
{
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    const int w = width();
    const int h = height();
    const int bandX = int(w * 0.06);
    const int bandY = int(h * 0.06);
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
    // The picture's own rectangle, not the room a fitted picture may keep
    // beside it to stay in place.
    setSceneRect(QRectF());
    const QRectF visible = mapToScene(QRect(0, 0, viewport()->width(), viewport()->height())).boundingRect();
    const QRectF whole = sceneRect();
    const double fitsScene = std::min(visible.height() / whole.height(), visible.width() / whole.width());
    const double twoThirds = std::min(visible.height() / rect.height(), visible.width() / rect.width()) / 1.5;
    const double factor = std::min(1.0, std::max(fitsScene, twoThirds));

    const double scale = transform().m11() * factor;
    resetTransform();
    QGraphicsView::scale(scale, scale);
    emit zoomChanged(scale);

    d->animation->stop();
    d->animation->setCurrentTime(0);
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
    if (h > visible / 2)
        h = visible / 2;
    if (size.height() < visible * 0.2)
        h = smallest;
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

    QPixmap pixmap(rect.size().toSize());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    engine->setCheckerboardVisible(false);
    engine->setPlaceholdersVisible(false);
    engine->deselectAll();
    engine->hideControls();
    const bool rootVisible = root->isVisible();
    root->setVisible(withRoot);
    engine->invalidate(rect, QGraphicsScene::BackgroundLayer);
    engine->setSceneRect(rect);
    engine->render(&painter, QRectF(pixmap.rect()), rect, Qt::KeepAspectRatio);
    painter.end();

    engine->setImageRect(rect.x(), rect.y(), rect.width(), rect.height());
    root->setVisible(rootVisible);
    engine->restoreControls();
    engine->setPlaceholdersVisible(true);
    engine->setCheckerboardVisible(true);
    return pixmap;
}

bool WorkplaceView::event(QEvent *event)
{
    if (event->type() == QEvent::Enter)
        emit entered();
    else if (event->type() == QEvent::Leave)
        emit leaved();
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
    emit visibleSceneChanged();
}
