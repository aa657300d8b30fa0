/*
 * Moves an item between two top-left positions: the one handed in and the one read from the item
 * at construction, so the move must be made first. mergeWith() keeps this step's start and takes
 * the later step's end, which lets one undo take back a held key.
 */
#include "document/commands/nudgeitemcommand.h"

#include "document/commandid.h"
#include "document/graphicsitem.h"
#include "document/variantdisplaystring.h"

#include <QPointer>

class NudgeItemCommand::Private
{
public:
    QPointer<GraphicsItem> item;
    QPointF before;
    QPointF after;
    bool repeat = false;

    QString description(const char *operation, const QPointF &pos) const
    {
        return QStringLiteral("NudgeItemCommand::%1\titem: %2 pos: %3")
            .arg(QLatin1String(operation), item ? item->name() : QString(), variantToDisplayString(pos));
    }
};

NudgeItemCommand::NudgeItemCommand(GraphicsItem *item, const QPointF &before, bool repeat)
    : d(new Private)
{
    d->item = item;
    d->before = before;
    d->after = item->rect().topLeft();
    d->repeat = repeat;
    setText(d->description("NudgeItemCommand", d->after));
}

NudgeItemCommand::~NudgeItemCommand() = default;

void NudgeItemCommand::redo()
{
    apply(true, "redo");
}

void NudgeItemCommand::undo()
{
    apply(false, "undo");
}

void NudgeItemCommand::apply(bool after, const char *operation)
{
    const QPointF pos = after ? d->after : d->before;
    if (d->item)
        d->item->moveTo(pos);
    setText(d->description(operation, pos));
}

int NudgeItemCommand::id() const
{
    return CommandId::NudgeItem;
}

bool NudgeItemCommand::mergeWith(const QUndoCommand *other)
{
    const auto *nudge = dynamic_cast<const NudgeItemCommand *>(other);
    // repeat is read from the later step, not from this one.
    if (!nudge || !nudge->d->repeat || !d->item || nudge->d->item != d->item)
        return false;
    // before stays: a move from x = 10 to 11, then repeats to 12 and 13, become one step from 10
    // to 13.
    d->after = nudge->d->after;
    setText(d->description("mergeWith", d->after));
    return true;
}
