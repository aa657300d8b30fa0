#pragma once

#include <QScopedPointer>
#include <QUndoCommand>

class GraphicsPenLayer;
struct PenStroke;

// A pen stroke already drawn: a copy of the layer's last stroke, taken back
// on undo and appended again on redo.
class AddChangeImageLayerCommand : public QUndoCommand
{
public:
    explicit AddChangeImageLayerCommand(GraphicsPenLayer *layer);
    ~AddChangeImageLayerCommand() override;

    void redo() override;
    void undo() override;
    int id() const override;

    PenStroke stroke() const;

private:
    void describe(const char *operation);

    class Private;
    QScopedPointer<Private> d;
};
