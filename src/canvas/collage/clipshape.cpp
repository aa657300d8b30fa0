/*
 * Draws and clips one collage cell and turns hovers, drops and clicks on it into signals of its
 * PixmapShape. The item is no QObject and has no signals of its own, so setPicture must run before
 * events have an effect. The path given to setPath serves as bounding rectangle, hit area and
 * clip.
 */
#include "canvas/collage/clipshape.h"

#include "app/droppedimagefiles.h"
#include "app/mimepayloads.h"
#include "app/ui.h"
#include "canvas/collage/pixmapshape.h"
#include "canvas/renderengine.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

#include <QGraphicsSceneDragDropEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QSvgRenderer>

#include <algorithm>

namespace {

// Serves both as the icon's side and as the size the inner outline must exceed to be drawn.
constexpr int kIconSide = 100;
// The dashed line runs half this width inside the outline.
constexpr int kInnerStroke = 100;

QColor themeColor(int role)
{
    Cpalette *theme = CStyle::current();
    return theme ? theme->color(role) : QColor();
}

} // namespace

class ClipShape::Private
{
public:
    QPainterPath path;
    QPainterPath innerPath;
    // Not deleted here; null until setPicture is called, hence the tests before each use.
    PixmapShape *picture = nullptr;
    bool dragHighlight = false;
    QScopedPointer<QSvgRenderer> icon;
};

ClipShape::ClipShape(QGraphicsItem *parent)
    : QGraphicsItem(parent)
    , d(new Private)
{
    // Being selectable also makes the item accept a left press, without which Qt would not deliver
    // the release that mouseReleaseEvent handles.
    setFlags(ItemIsSelectable | ItemClipsToShape | ItemClipsChildrenToShape);
    setAcceptHoverEvents(true);
    setAcceptDrops(true);
}

ClipShape::~ClipShape() = default;

void ClipShape::setPicture(PixmapShape *picture)
{
    d->picture = picture;
}

void ClipShape::setPath(const QPainterPath &path)
{
    // Must come before the path changes, because boundingRect is computed from it and the scene
    // still needs the old area.
    prepareGeometryChange();
    d->path = path;
    QPainterPathStroker stroker;
    stroker.setWidth(kInnerStroke);
    // The stroke covers 50 on each side of the outline, and subtracting it leaves the inside: a
    // 300 x 200 cell gives 200 x 100.
    d->innerPath = path.subtracted(stroker.createStroke(path).simplified());
    update();
}

QPainterPath ClipShape::path() const
{
    return d->path;
}

QPainterPath ClipShape::innerPath() const
{
    return d->innerPath;
}

bool ClipShape::dragHighlight() const
{
    return d->dragHighlight;
}

QRectF ClipShape::boundingRect() const
{
    return d->path.boundingRect();
}

QPainterPath ClipShape::shape() const
{
    return d->path;
}

bool ClipShape::placeholdersVisible() const
{
    // Outside a RenderEngine scene, or in no scene, the cast gives null and placeholders count as
    // visible.
    const auto *engine = qobject_cast<const RenderEngine *>(scene());
    return !engine || engine->placeholdersVisible();
}

void ClipShape::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!placeholdersVisible() || !d->picture || !d->picture->pixmap().isNull())
        return;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setPen(Qt::NoPen);
    painter->setBrush(themeColor(1015));
    painter->drawPath(d->path);

    painter->save();
    QColor line = themeColor(1008);
    QBrush fill(Qt::NoBrush);
    if (d->dragHighlight) {
        line = themeColor(21);
        QColor tint = line;
        tint.setAlphaF(0.1);
        fill = QBrush(tint);
    }
    QPen pen(QBrush(line), 5, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin);
    // Qt measures dashes in pen widths, so 6 at width 5 means 30 units of dash and 30 of gap,
    // before the round caps lengthen each dash.
    pen.setDashPattern({6, 6});
    painter->setPen(pen);
    painter->setBrush(fill);
    const QRectF inner = d->innerPath.boundingRect();
    // A 300 x 200 cell has an inner height of exactly 100 and gets no dashed line; at 300 x 240
    // the inner 200 x 140 does.
    if (std::min(inner.width(), inner.height()) > kIconSide)
        painter->drawPath(d->innerPath);
    painter->restore();

    // Loaded at the first placeholder painted, then kept for later paints.
    if (!d->icon)
        d->icon.reset(new QSvgRenderer(QStringLiteral(":/svg/addimagetool/add_image.svg")));
    const QPointF corner = d->picture->iconCenter() - QPointF(kIconSide / 2, kIconSide / 2);
    d->icon->render(painter, QRectF(corner, QSizeF(kIconSide, kIconSide)));
    painter->restore();
}

void ClipShape::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    QGraphicsItem::hoverEnterEvent(event);
    if (d->picture)
        emit d->picture->hoverEnter();
}

void ClipShape::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    QGraphicsItem::hoverLeaveEvent(event);
    if (d->picture)
        emit d->picture->hoverLeave();
}

void ClipShape::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    d->dragHighlight = true;
    update();
    QGraphicsItem::dragEnterEvent(event);
}

void ClipShape::dragLeaveEvent(QGraphicsSceneDragDropEvent *event)
{
    d->dragHighlight = false;
    update();
    QGraphicsItem::dragLeaveEvent(event);
}

// A drop is not followed by a leave event, so the highlight is cleared here as well. Of several
// dropped files only the first is used.
void ClipShape::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (d->picture && mimeHasKind(mime, MimeKind::UriList)) {
        const QStringList files = imageFilesFromMime(mime);
        if (!files.isEmpty() && !files.first().isEmpty())
            emit d->picture->addImage(files.first());
    }
    // Only a cell drag of this process names a cell of this collage.
    if (d->picture && mimeHasKind(mime, MimeKind::CollageItem) && PixmapShape::isOwnDrag(mime)) {
        const CollageItemDragData data = decodeCollageItemMime(mime);
        if (data.index >= 0)
            emit d->picture->moveIndex(data.index);
    }
    d->dragHighlight = false;
    update();
    QGraphicsItem::dropEvent(event);
}

void ClipShape::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (Ui *ui = Ui::instance()) {
        const QString path = ui->getOpenImageFileName();
        if (!path.isEmpty() && d->picture)
            emit d->picture->addImage(path);
    }
    QGraphicsItem::mouseReleaseEvent(event);
}
