#pragma once

#include <QScopedPointer>
#include <QUndoCommand>

class GraphicsTextItem;

// An edit already typed into a text item: the text before the key press that
// made it and the text now. Runs of edits of one kind in one item merge into
// one step until the item asks for a new step.
class TextChangedCommand : public QUndoCommand
{
public:
    // kind: 0 typing, 1 line break, 2 deletion.
    TextChangedCommand(GraphicsTextItem *item, int kind);
    ~TextChangedCommand() override;

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    GraphicsTextItem *item() const;
    QString textBefore() const;
    QString textAfter() const;

private:
    void apply(const QString &text, const char *operation);

    class Private;
    QScopedPointer<Private> d;
};
