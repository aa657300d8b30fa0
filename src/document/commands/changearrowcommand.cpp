/*
 * Moves an arrow between two pairs of end points. The constructor takes the earlier pair from its
 * caller and reads the current one from the arrow. Both redo and undo go through apply, which
 * hands the chosen pair to dragTo and rewrites the step's text.
 */
#include "document/commands/changearrowcommand.h"

#include "document/commandid.h"
#include "document/items/graphicsarrowitem.h"
#include "document/variantdisplaystring.h"

#include <QLineF>
#include <QPointer>

class ChangeArrowCommand::Private
{
public:
    QPointer<GraphicsArrowItem> arrow;
    QVector<QPointF> pointsBefore;
    QVector<QPointF> pointsAfter;

    QString description(const char *operation, const QVector<QPointF> &points) const
    {
        // Only a list of exactly two points can be shown as a line; any other length prints a null
        // QLineF.
        const QLineF line = points.size() == 2 ? QLineF(points.at(0), points.at(1)) : QLineF();
        return QStringLiteral("ChangeArrowCommand::%1\tarrow: %2 points: %3")
            .arg(QLatin1String(operation), arrow ? arrow->name() : QString(), variantToDisplayString(line));
    }
};

ChangeArrowCommand::ChangeArrowCommand(GraphicsItem *arrow, const QVector<QPointF> &pointsBefore)
    : d(new Private)
{
    // An item of another type gives null here, which leaves pointsAfter empty and makes both redo
    // and undo do nothing.
    d->arrow = qobject_cast<GraphicsArrowItem *>(arrow);
    d->pointsBefore = pointsBefore;
    if (d->arrow)
        d->pointsAfter = {d->arrow->startPoint(), d->arrow->endPoint()};
    setText(d->description("ChangeArrowCommand", d->pointsAfter));
}

ChangeArrowCommand::~ChangeArrowCommand() = default;

void ChangeArrowCommand::redo()
{
    apply(d->pointsAfter, "redo");
}

void ChangeArrowCommand::undo()
{
    apply(d->pointsBefore, "undo");
}

void ChangeArrowCommand::apply(const QVector<QPointF> &points, const char *operation)
{
    if (!d->arrow || points.size() != 2)
        return;
    d->arrow->dragTo(points.at(0), points.at(1), Qt::NoModifier);
    setText(d->description(operation, points));
}

int ChangeArrowCommand::id() const
{
    return CommandId::NoMerge;
}
