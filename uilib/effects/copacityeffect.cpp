/*
 * Fades a widget by painting a picture of it with reduced opacity, shifted by an offset that
 * shrinks to nothing as the widget becomes opaque. Between beginAnimation() and endAnimation()
 * that picture is cached and taken again only when the widget's place or size in its window
 * changes. Scroll areas inside carry helper effects for the same period. Derived effects reuse
 * picture() and the slide offset, and enlarge the bounds that the cache check compares.
 */
#include "uilib/effects/copacityeffect.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>
#include <QVector>
#include <QWidget>

#include <cmath>

struct COpacityEffect::Private
{
    QPointer<QWidget> widget;
    double opacity = 1.0;
    int slideEdge = Qt::LeftEdge;
    int slideDistance = 0;
    bool autoDisable = true;
    bool snapshotMode = false;
    QPoint snapshotOffset;
    QPixmap snapshot;
    // Guarded because a scroll area can be destroyed during a run and take its helper effect with
    // it.
    QVector<QPointer<QGraphicsEffect>> forcedEffects;
};

COpacityEffect::COpacityEffect(QWidget *widget)
    : QGraphicsEffect(widget), d(new Private)
{
    d->widget = widget;
    // Opacity starts at 1, so there is nothing to draw until setOpacity() lowers it.
    setEnabled(false);
    // The widget takes ownership, and any effect it had before is deleted.
    if (widget)
        widget->setGraphicsEffect(this);
}

// Defined here because the unique pointer needs the complete Private type to delete it.
COpacityEffect::~COpacityEffect() = default;

double COpacityEffect::opacity() const
{
    return d->opacity;
}

void COpacityEffect::setOpacity(double opacity)
{
    // NaN passes through no comparison reliably, so it is mapped to 0 before clamping.
    const double x = std::isnan(opacity) ? 0.0 : qBound(0.0, opacity, 1.0);
    if (qFuzzyCompare(x, d->opacity))
        return;
    d->opacity = x;
    // A disabled effect lets the widget paint directly, which spares the detour through a pixmap.
    if (d->autoDisable)
        setEnabled(!qFuzzyCompare(x, 1.0));
    update();
}

void COpacityEffect::setSlideEdge(int edge, int distance)
{
    if (edge == d->slideEdge && distance == d->slideDistance)
        return;
    d->slideEdge = edge;
    d->slideDistance = distance;
    update();
}

int COpacityEffect::slideEdge() const
{
    return d->slideEdge;
}

int COpacityEffect::slideDistance() const
{
    return d->slideDistance;
}

QPointF COpacityEffect::slideOffset() const
{
    if (d->slideDistance == 0)
        return QPointF();
    // At opacity 0.25 and distance 20 the picture lies 15 pixels towards the edge; at opacity 1 it
    // is in place.
    const double s = (1.0 - d->opacity) * d->slideDistance;
    switch (d->slideEdge) {
    case Qt::TopEdge:
        return QPointF(0, -s);
    case Qt::LeftEdge:
        return QPointF(-s, 0);
    case Qt::RightEdge:
        return QPointF(s, 0);
    case Qt::BottomEdge:
        return QPointF(0, s);
    default:
        return QPointF();
    }
}

void COpacityEffect::setAutoDisable(bool autoDisable)
{
    if (autoDisable == d->autoDisable)
        return;
    d->autoDisable = autoDisable;
    // Switching the automatic off enables the effect at once, for derived effects that have
    // something to draw even at full opacity.
    setEnabled(autoDisable ? !qFuzzyCompare(d->opacity, 1.0) : true);
}

bool COpacityEffect::autoDisable() const
{
    return d->autoDisable;
}

// A repeated call during a run does nothing, so helpers are not installed twice. The snapshot
// itself is not taken here but by the first paint that finds none.
void COpacityEffect::beginAnimation()
{
    if (!d->widget || d->snapshotMode)
        return;
    d->snapshotMode = true;
    d->snapshot = QPixmap();
    const QList<QAbstractScrollArea *> areas = d->widget->findChildren<QAbstractScrollArea *>();
    const auto force = [this](QWidget *target) {
        auto *effect = new ForceRepaintEffect(target);
        d->forcedEffects.append(effect);
    };
    for (QAbstractScrollArea *area : areas) {
        // Asks whether the area would show if the widget did, so a run can begin while the widget
        // is still hidden.
        if (!area->isVisibleTo(d->widget))
            continue;
        if (QWidget *viewport = area->viewport())
            force(viewport);
        if (area->horizontalScrollBar() && area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            force(area->horizontalScrollBar());
        if (area->verticalScrollBar() && area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            force(area->verticalScrollBar());
    }
}

void COpacityEffect::endAnimation()
{
    if (!d->snapshotMode)
        return;
    d->snapshotMode = false;
    d->snapshot = QPixmap();
    // Working on a copy leaves the member empty before any effect is deleted.
    const QVector<QPointer<QGraphicsEffect>> effects = d->forcedEffects;
    d->forcedEffects.clear();
    for (int i = effects.size() - 1; i >= 0; --i) {
        auto *effect = static_cast<ForceRepaintEffect *>(effects.at(i).data());
        if (!effect)
            continue;
        QWidget *target = effect->widget();
        // Clearing is allowed only while our effect is still the installed one; otherwise it would
        // delete an effect that someone else put there.
        if (target && target->graphicsEffect() == effect)
            target->setGraphicsEffect(nullptr); // deletes the effect
        else
            effect->deleteLater();
    }
}

bool COpacityEffect::isAnimating() const
{
    return d->snapshotMode;
}

QWidget *COpacityEffect::widget() const
{
    return d->widget;
}

// Compares both rectangles in window coordinates and logical pixels: a snapshot 300 pixels wide at
// ratio 1.5 counts as 200. Only geometry is checked, so changed content alone does not renew the
// snapshot.
bool COpacityEffect::snapshotValid() const
{
    if (!d->widget || d->snapshot.isNull())
        return false;
    const QPoint origin = d->widget->isWindow() ? QPoint(0, 0) : d->widget->mapTo(d->widget->window(), QPoint(0, 0));
    const QRectF bounds = boundingRectFor(QRectF(origin, d->widget->size()));
    const double ratio = d->snapshot.devicePixelRatio();
    const QRectF shot(d->snapshotOffset,
                      QSizeF(qRound(d->snapshot.width() / ratio), qRound(d->snapshot.height() / ratio)));
    return qFuzzyCompare(bounds.x(), shot.x()) && qFuzzyCompare(bounds.y(), shot.y())
        && qFuzzyCompare(bounds.width(), shot.width()) && qFuzzyCompare(bounds.height(), shot.height());
}

QPixmap COpacityEffect::picture(QPoint *offset, PixmapPadMode mode)
{
    // Device coordinates: the offset is where the picture lies in the window,
    // which is what the identity transform in draw() and the snapshot check need.
    if (d->snapshotMode) {
        if (!snapshotValid())
            d->snapshot = sourcePixmap(Qt::DeviceCoordinates, &d->snapshotOffset, mode);
        *offset = d->snapshotOffset;
        return d->snapshot;
    }
    return sourcePixmap(Qt::DeviceCoordinates, offset, mode);
}

void COpacityEffect::draw(QPainter *painter)
{
    // At zero opacity nothing is painted, and no picture of the widget is rendered either.
    if (qFuzzyIsNull(d->opacity))
        return;
    QPoint offset;
    const QPixmap pm = picture(&offset, NoPad);
    if (pm.isNull())
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->setOpacity(d->opacity);
    painter->setWorldTransform(QTransform());
    painter->drawPixmap(QPointF(offset) + slideOffset(), pm);
    painter->restore();
}

COpacityEffect::ForceRepaintEffect::ForceRepaintEffect(QWidget *widget)
    : QGraphicsEffect(widget), m_widget(widget)
{
    if (widget)
        widget->setGraphicsEffect(this);
}

QWidget *COpacityEffect::ForceRepaintEffect::widget() const
{
    return m_widget;
}

// Asking for the source pixmap is what makes Qt render the target; the result goes back to the
// same place unaltered.
void COpacityEffect::ForceRepaintEffect::draw(QPainter *painter)
{
    QPoint offset;
    const QPixmap pm = sourcePixmap(Qt::DeviceCoordinates, &offset, NoPad);
    if (pm.isNull())
        return;
    painter->save();
    painter->setWorldTransform(QTransform());
    painter->drawPixmap(offset, pm);
    painter->restore();
}
