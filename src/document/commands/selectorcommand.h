#pragma once

#include <QPointer>
#include <QUndoCommand>
#include <QVariant>

class InterfaceSelector;

// A change shown by a selector of a tool panel: redo and undo show the value
// after and before in the selector, which does not report them as changes.
// The base of the commands that also apply the value elsewhere.
class SelectorCommand : public QUndoCommand
{
public:
    // Takes the selector's previous and current value.
    explicit SelectorCommand(InterfaceSelector *selector);
    ~SelectorCommand() override;

    void redo() override;
    void undo() override;
    // Takes the value after of the other, a command of the same kind.
    bool mergeWith(const QUndoCommand *other) override;

    InterfaceSelector *selector() const;
    QVariant newValue() const;
    QVariant oldValue() const;

private:
    QPointer<InterfaceSelector> m_selector;
    QVariant m_oldValue;
    QVariant m_newValue;
};
