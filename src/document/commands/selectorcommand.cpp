/*
 * Keeps the values a selector held before and after a change and writes one or the other back on
 * redo and undo, or does nothing once the selector is gone.
 */
#include "document/commands/selectorcommand.h"

#include "toolpanels/selectors/interfaceselector.h"

SelectorCommand::SelectorCommand(InterfaceSelector *selector)
    : m_selector(selector)
{
    if (selector) {
        m_oldValue = selector->oldValue;
        m_newValue = selector->newValue;
    }
}

SelectorCommand::~SelectorCommand() = default;

void SelectorCommand::redo()
{
    if (m_selector)
        m_selector->setValue(m_newValue);
}

void SelectorCommand::undo()
{
    if (m_selector)
        m_selector->setValue(m_oldValue);
}

// QUndoStack tries a merge only when both commands have the same id and it is not -1, the default
// kept here, so a subclass has to override id() for this to run.
bool SelectorCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = dynamic_cast<const SelectorCommand *>(other);
    if (!next)
        return false;
    m_newValue = next->m_newValue;
    return true;
}

InterfaceSelector *SelectorCommand::selector() const
{
    return m_selector;
}

QVariant SelectorCommand::newValue() const
{
    return m_newValue;
}

QVariant SelectorCommand::oldValue() const
{
    return m_oldValue;
}
