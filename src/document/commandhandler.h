#pragma once

#include <QScopedPointer>
#include <QUndoCommand>

// The step of the main undo stack: wraps the real command, can record an edit
// already on screen (its first redo is skipped) and carries an optional
// follow-up that is done after the command and undone before it.
class CommandHandler : public QUndoCommand
{
public:
    CommandHandler(QUndoCommand *command, bool skipFirstRedo);
    ~CommandHandler() override;

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    QUndoCommand *command() const;
    bool skipsFirstRedo() const;

    CommandHandler *followUp() const;
    // Replaces (and deletes) any follow-up there was.
    void setFollowUp(CommandHandler *followUp);

private:
    class Private;
    QScopedPointer<Private> d;
};
