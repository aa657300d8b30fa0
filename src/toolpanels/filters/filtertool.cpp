#include "toolpanels/filters/filtertool.h"

#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "toolpanels/filters/filterwidget.h"
#include "toolpanels/paneltitle.h"
#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/cscrollarea.h"
#include "uilib/widgets/cwidgettext.h"

#include <QEvent>
#include <QGraphicsView>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QLatin1String KeyImage("Image");

QImage imageOf(const GraphicsObject *object)
{
    return object->value(KeyImage).value<QImage>();
}

// The same picture is mostly the same data: compare the pixels only when not.
bool samePicture(const QImage &a, const QImage &b)
{
    return a.cacheKey() == b.cacheKey() || a == b;
}

} // namespace

class FilterTool::Private
{
public:
    Document *document(const FilterTool *tool) const { return qobject_cast<Document *>(tool->document()); }

    // The side bar is as wide as the panel asks, and a scroll area keeps the
    // first size hint of its content: the width is set from the tiles, before
    // the panel is first shown.
    void fitTiles();
    void updatePreviews(Document *document);
    // The previews of the root's picture as it is now, unless they are.
    void catchUp(const FilterTool *tool);

    CWidgetText *titleLabel = nullptr;
    CScrollArea *area = nullptr;
    QVBoxLayout *tilesLayout = nullptr;
    CButtonGroup *tileGroup = nullptr;
    QImage lastImage;
    QList<FilterWidget *> tiles;
    QMetaObject::Connection following;
    // A new picture while the panel is open gets its previews once the
    // canvas has painted it, when the loop next turns: an undo, a redo or an
    // applied filter shows on the canvas first, and changes in a row rebuild
    // them once. A canvas not shown paints nothing to wait for.
    QTimer catchUpTimer;
    QPointer<QWidget> canvas;
    bool awaitingPaint = false;

    QWidget *shownCanvas(const FilterTool *tool) const
    {
        Document *doc = document(tool);
        RenderEngine *scene = doc ? doc->scene() : nullptr;
        QGraphicsView *view = scene ? scene->view() : nullptr;
        return view && view->viewport()->isVisible() ? view->viewport() : nullptr;
    }

    // The tool's event filter sees the paints of that canvas alone; null: none.
    void watch(FilterTool *tool, QWidget *shown)
    {
        if (shown == canvas)
            return;
        if (canvas)
            canvas->removeEventFilter(tool);
        canvas = shown;
        if (shown)
            shown->installEventFilter(tool);
    }

    void catchUpAfterPaint(FilterTool *tool)
    {
        watch(tool, shownCanvas(tool));
        awaitingPaint = canvas != nullptr;
        if (!canvas)
            catchUpTimer.start();
    }
};

void FilterTool::Private::fitTiles()
{
    int width = 0;
    for (FilterWidget *tile : qAsConst(tiles)) {
        if (!tile->isHidden())
            width = qMax(width, tile->sizeHint().width());
    }
    const QMargins margins = tilesLayout->contentsMargins();
    area->setMinimumWidth(width + margins.left() + margins.right() + 2 * area->frameWidth());
}

void FilterTool::Private::updatePreviews(Document *document)
{
    document->updateFilterPreviews();
    fitTiles();
}

void FilterTool::Private::catchUp(const FilterTool *tool)
{
    Document *doc = document(tool);
    GraphicsObject *root = doc ? doc->rootObject() : nullptr;
    if (!root || doc->tool() != tool->toolType())
        return;
    const QImage image = imageOf(root);
    if (image.cacheKey() == lastImage.cacheKey())
        return;
    lastImage = image;
    updatePreviews(doc);
}

FilterTool::FilterTool(QWidget *parent)
    : AbstractTool(Enums::Tool::Filters, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 0, QMargins(24, 0, 24, 16));
    d->titleLabel = header.label;
    header.layout->addWidget(new CDelimiter(1069, Qt::Horizontal, this));

    auto *area = new CScrollArea(39, this);
    d->area = area;
    area->setWidgetResizable(true);
    auto *content = new QWidget(area);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(0);
    d->tilesLayout = new QVBoxLayout;
    d->tilesLayout->setContentsMargins(20, 0, 20, 0);
    d->tilesLayout->setSpacing(8);
    column->addLayout(d->tilesLayout);
    column->addStretch();
    area->setWidget(content);
    header.layout->addWidget(area);

    d->tileGroup = new CButtonGroup(1045, this);
    // A checked tile can be closed again; no tile need be open.
    d->tileGroup->setAllowNoneChecked(true);

    d->catchUpTimer.setSingleShot(true);
    d->catchUpTimer.setInterval(0);
    connect(&d->catchUpTimer, &QTimer::timeout, this, [this] { d->catchUp(this); });

    retranslate();
}

FilterTool::~FilterTool() = default;

void FilterTool::retranslate()
{
    for (FilterWidget *tile : qAsConst(d->tiles))
        tile->retranslate();
    d->titleLabel->setText(QStringLiteral("Фильтры"));
}

QString FilterTool::title() const
{
    return d->titleLabel->text();
}

void FilterTool::addFilter(GraphicsObject *preset)
{
    if (!preset || preset->objectType() != GraphicsObject::Filter)
        return;
    auto *tile = new FilterWidget(preset, this);
    d->tiles.append(tile);
    d->tilesLayout->addWidget(tile);
    d->tileGroup->registerButton(tile, QVariant());
    d->fitTiles();
}

QList<FilterWidget *> FilterTool::tiles() const
{
    return d->tiles;
}

void FilterTool::setDocument(QObject *document)
{
    AbstractTool::setDocument(document);
    if (Document *doc = d->document(this)) {
        // A new picture while the panel is open gets its previews at once.
        connect(doc, &Document::projectCreated, this, [this, doc] {
            if (doc->tool() == toolType())
                activate();
        });
    }
}

void FilterTool::activate()
{
    Document *doc = d->document(this);
    GraphicsObject *root = doc ? doc->rootObject() : nullptr;
    if (!root)
        return;
    const QImage image = imageOf(root);
    if (!samePicture(image, d->lastImage)) {
        d->lastImage = image;
        d->updatePreviews(doc);
    }
    // Follow the picture of the current root, and only while open.
    disconnect(d->following);
    d->following = connect(root, &DocObject::valueChanged, this,
                           [this, doc](QLatin1String key, const QVariant &) {
                               if (key == KeyImage && doc->tool() == toolType())
                                   d->catchUpAfterPaint(this);
                           });
}

void FilterTool::deactivate()
{
    disconnect(d->following);
    d->catchUpTimer.stop();
    d->awaitingPaint = false;
    d->watch(this, nullptr);
}

bool FilterTool::eventFilter(QObject *watched, QEvent *event)
{
    // Started during the paint, the timer runs once the paint is done.
    if (watched == d->canvas && event->type() == QEvent::Paint && d->awaitingPaint) {
        d->awaitingPaint = false;
        d->catchUpTimer.start();
    }
    return AbstractTool::eventFilter(watched, event);
}
