#include "document/commandhandler.h"

class CommandHandler::Private
{
public:
    bool skipFirstRedo = false;
    QScopedPointer<QUndoCommand> command;
    QScopedPointer<CommandHandler> followUp;
};

CommandHandler::CommandHandler(QUndoCommand *command, bool skipFirstRedo)
    : d(new Private)
{
    Q_ASSERT(command);
    d->skipFirstRedo = skipFirstRedo;
    d->command.reset(command);
    setText(command->text());
}

CommandHandler::~CommandHandler()
{
    // The whole follow-up chain first, then the command it follows.
    d->followUp.reset();
    d->command.reset();
}

void CommandHandler::redo()
{
    if (d->skipFirstRedo)
        d->skipFirstRedo = false;
    else
        d->command->redo();
    setText(d->command->text());
    // A command that found nothing to do leaves the stack with the handler.
    if (d->command->isObsolete()) {
        setObsolete(true);
        return;
    }
    if (d->followUp)
        d->followUp->redo();
}

void CommandHandler::undo()
{
    if (d->followUp)
        d->followUp->undo();
    d->command->undo();
    setText(d->command->text());
}

int CommandHandler::id() const
{
    return d->command->id();
}

bool CommandHandler::mergeWith(const QUndoCommand *other)
{
    // A follow-up closed the step (a finished enhancement): what it finished
    // would never see a later change.
    const auto *handler = dynamic_cast<const CommandHandler *>(other);
    if (!handler || d->followUp)
        return false;
    if (!d->command->mergeWith(handler->d->command.data()))
        return false;
    setText(d->command->text());
    return true;
}

QUndoCommand *CommandHandler::command() const
{
    return d->command.data();
}

bool CommandHandler::skipsFirstRedo() const
{
    return d->skipFirstRedo;
}

CommandHandler *CommandHandler::followUp() const
{
    return d->followUp.data();
}

void CommandHandler::setFollowUp(CommandHandler *followUp)
{
    if (followUp != d->followUp.data())
        d->followUp.reset(followUp);
}
