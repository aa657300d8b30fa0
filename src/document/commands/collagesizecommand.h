#pragma once

#include "document/commands/selectorcommand.h"

#include <QScopedPointer>

class RenderEngine;

// A new frame width of the collage; a run of width changes is one step.
class CollageSizeCommand : public SelectorCommand
{
public:
    CollageSizeCommand(InterfaceSelector *selector, RenderEngine *scene);
    ~CollageSizeCommand() override;

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    void apply(const QVariant &value, const char *operation);

    class Private;
    QScopedPointer<Private> d;
};
