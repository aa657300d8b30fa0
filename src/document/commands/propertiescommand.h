#pragma once

#include <QLatin1String>
#include <QPointer>
#include <QUndoCommand>
#include <QVariant>

class GraphicsObject;

// One change of one property of a document object. Changes of the same key
// of the same object in a row merge into one step, whose undo returns to the
// value before the first of them.
class PropertiesCommand : public QUndoCommand
{
public:
    PropertiesCommand(GraphicsObject *object, QLatin1String key, const QVariant &value);
    ~PropertiesCommand() override;

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    GraphicsObject *object() const;
    QLatin1String key() const;
    QVariant oldValue() const;
    QVariant newValue() const;

private:
    void describe(const char *operation);

    QPointer<GraphicsObject> m_object;
    QLatin1String m_key;
    QVariant m_oldValue;
    QVariant m_newValue;
};
