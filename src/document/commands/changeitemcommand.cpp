/*
 * Switches an item between two placements, each made of a rotation and a rectangle. The
 * constructor takes the earlier one from its caller, reads the later one from the item and
 * compares them to label the step. Both redo and undo pass their pair to apply, which does nothing
 * once the item is gone.
 */
#include "document/commands/changeitemcommand.h"

#include "document/commandid.h"
#include "document/graphicsitem.h"
#include "document/variantdisplaystring.h"

#include <QPointer>

class ChangeItemCommand::Private
{
public:
    QPointer<GraphicsItem> item;
    double rotationBefore = 0;
    double rotationAfter = 0;
    QRectF rectBefore;
    QRectF rectAfter;
    QString label;

    QString description(const char *operation, double rotation, const QRectF &rect) const
    {
        // The label brings its own trailing space, so the text reads "Move item:" with a label and
        // "item:" without one.
        return QStringLiteral("ChangeItemCommand::%1\t%2item: %3 pos: %4 size: %5 angle: %6")
            .arg(QLatin1String(operation), label, item ? item->name() : QString(),
                 variantToDisplayString(rect.topLeft()), variantToDisplayString(rect.size()),
                 variantToDisplayString(rotation));
    }
};

ChangeItemCommand::ChangeItemCommand(GraphicsItem *item, double rotationBefore, const QRectF &rectBefore)
    : d(new Private)
{
    d->item = item;
    d->rotationBefore = rotationBefore;
    // The item must not be null and must already hold its new placement, since both later values
    // are read from it.
    d->rotationAfter = item->rotation();
    d->rectBefore = rectBefore;
    d->rectAfter = item->rect();
    // Each check overwrites the label, so the last difference wins: going from (0, 0) sized 10x10
    // to (5, 5) sized 20x20 first gives "Move " and then "Resize ".
    if (d->rectBefore.topLeft() != d->rectAfter.topLeft())
        d->label = QStringLiteral("Move ");
    if (d->rectBefore.size() != d->rectAfter.size())
        d->label = QStringLiteral("Resize ");
    // This comparison of doubles is exact, while the point and size comparisons above allow a
    // small tolerance, so even a tiny change of angle counts as a rotation.
    if (d->rotationBefore != d->rotationAfter)
        d->label = QStringLiteral("Rotate ");
    setText(d->description("ChangeItemCommand", d->rotationAfter, d->rectAfter));
}

ChangeItemCommand::~ChangeItemCommand() = default;

void ChangeItemCommand::redo()
{
    apply(d->rotationAfter, d->rectAfter, "redo");
}

void ChangeItemCommand::undo()
{
    apply(d->rotationBefore, d->rectBefore, "undo");
}

void ChangeItemCommand::apply(double rotation, const QRectF &rect, const char *operation)
{
    if (!d->item)
        return;
    d->item->setRotation(rotation);
    // The base placement on purpose: a picture or text item must not redo its
    // own reaction to a new rectangle here; the rectangle signal still goes out.
    d->item->GraphicsItem::setRect(rect);
    setText(d->description(operation, rotation, rect));
}

int ChangeItemCommand::id() const
{
    return CommandId::ChangeItem;
}

QString ChangeItemCommand::label() const
{
    return d->label;
}
