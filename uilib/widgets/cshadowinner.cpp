/*
 * Decides which edges of a scroll area show a shadow line, from the ranges and values of its two
 * scroll bars. setEdges builds the lines and connects the bars. After that, bar changes and the
 * area's Show event lead to updateEdges, which switches the automatic lines on or off. The area
 * and the lines are held by guarded pointers, since either may be destroyed before this object.
 */
#include "uilib/widgets/cshadowinner.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QMap>
#include <QPointer>
#include <QScrollBar>

#include "uilib/widgets/cchadowline.h"

class CShadowInner::Private : public QObject
{
public:
    explicit Private(CShadowInner *owner) : QObject(owner) {}
    ~Private() override { deleteLines(); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Compared as objects: the area may be half destroyed when it hides.
        if (watched == watchedObject && event->type() == QEvent::Show && area()->isVisible())
            updateEdges(false);
        return false;
    }

    void deleteLines()
    {
        // A line already destroyed elsewhere reads as null here, and deleting null does nothing.
        for (const QPointer<CChadowLine> &line : qAsConst(lines))
            delete line.data();
        lines.clear();
    }

    void updateEdges(bool animated);
    QAbstractScrollArea *area() const { return static_cast<QAbstractScrollArea *>(watchedObject.data()); }

    QPointer<QObject> watchedObject;
    Qt::Edges autoEdges;
    QMap<Qt::Edge, QPointer<CChadowLine>> lines;
    QList<QMetaObject::Connection> barConnections;
};

void CShadowInner::Private::updateEdges(bool animated)
{
    if (!watchedObject)
        return;
    const QScrollBar *h = area()->horizontalScrollBar();
    const QScrollBar *v = area()->verticalScrollBar();
    // With a vertical range of 0 to 200, value 0 shows just the bottom line, 80 shows top and
    // bottom, and 200 just the top. An empty range shows neither.
    const bool horizontal = h->maximum() != h->minimum();
    const bool vertical = v->maximum() != v->minimum();
    const struct
    {
        Qt::Edge edge;
        bool visible;
    } states[] = {
        {Qt::LeftEdge, horizontal && h->value() > h->minimum()},
        {Qt::RightEdge, horizontal && h->value() < h->maximum()},
        {Qt::TopEdge, vertical && v->value() > v->minimum()},
        {Qt::BottomEdge, vertical && v->value() < v->maximum()},
    };
    // The lines are the area's siblings: a hidden area's scroll range must
    // not bring them out (its showing asks again).
    const bool shown = area()->isVisible();
    for (const auto &state : states) {
        // Lines that are not automatic are left as they are, so their visibility is up to whoever
        // holds them.
        if (!autoEdges.testFlag(state.edge))
            continue;
        // An edge may be automatic without having a line; the map then yields null and the edge is
        // passed over.
        if (CChadowLine *line = lines.value(state.edge))
            line->setVisibleAnimated(shown && state.visible, animated);
    }
}

CShadowInner::CShadowInner(QAbstractScrollArea *area, QObject *parent)
    : QObject(parent), d(new Private(this))
{
    d->watchedObject = area;
    if (area)
        area->installEventFilter(d);
}

CShadowInner::~CShadowInner()
{
    // The record is a Qt child; it deletes the lines it still holds.
}

Qt::Edges CShadowInner::edges() const
{
    Qt::Edges result;
    // Entries whose line has been destroyed are skipped, so the result names edges with a living
    // line.
    for (auto it = d->lines.cbegin(); it != d->lines.cend(); ++it)
        if (it.value())
            result |= it.key();
    return result;
}

CChadowLine *CShadowInner::line(Qt::Edge edge) const
{
    return d->lines.value(edge);
}

// Rebuilds everything from scratch, so pointers obtained earlier from line() are dead after this
// call. The old connections go too; otherwise repeated calls would make one scroll run updateEdges
// several times.
void CShadowInner::setEdges(Qt::Edges edges, int styleType, Qt::Edges autoEdges)
{
    d->deleteLines();
    for (const QMetaObject::Connection &c : qAsConst(d->barConnections))
        disconnect(c);
    d->barConnections.clear();
    QAbstractScrollArea *area = d->area();
    if (!area)
        return;

    for (Qt::Edge edge : {Qt::LeftEdge, Qt::TopEdge, Qt::RightEdge, Qt::BottomEdge})
        if (edges.testFlag(edge))
            d->lines.insert(edge, new CChadowLine(styleType, edge, 2, area, false));
    d->autoEdges = autoEdges;
    if (!edges || !autoEdges)
        return;
    // The lambdas use the record's raw pointer. Passing the record as context object as well makes
    // Qt drop the connections when it is destroyed.
    Private *record = d;
    for (QScrollBar *bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        // Changes that come from scrolling animate; show and set-up apply at once.
        d->barConnections << connect(bar, &QScrollBar::valueChanged, d, [record] { record->updateEdges(true); });
        d->barConnections << connect(bar, &QScrollBar::rangeChanged, d, [record] { record->updateEdges(true); });
    }
    d->updateEdges(false);
}
