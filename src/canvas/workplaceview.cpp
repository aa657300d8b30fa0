#include "canvas/workplaceview.h"

#include "canvas/renderengine.h"
#include "document/graphicsrootitem.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

class WorkplaceView::Private
{
public:
};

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
}

WorkplaceView::~WorkplaceView() = default;

void WorkplaceView::applyStyle()
{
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

void WorkplaceView::setZoom(double scale)
{
    emit zoomChanged(scale);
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
