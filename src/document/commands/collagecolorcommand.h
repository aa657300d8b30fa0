#pragma once

#include "document/commands/selectorcommand.h"

#include <QScopedPointer>

class RenderEngine;

// A new frame colour of the collage; each choice is its own step.
class CollageColorCommand : public SelectorCommand
{
public:
    CollageColorCommand(InterfaceSelector *selector, RenderEngine *scene);
    ~CollageColorCommand() override;

    void redo() override;
    void undo() override;

private:
    void apply(const QVariant &value, const char *operation);

    class Private;
    QScopedPointer<Private> d;
};
