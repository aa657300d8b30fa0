/*
 * Records one key of an object with the value found there at construction and the value to write,
 * and lets redo and undo write one or the other through setValue. The old value is read in the
 * constructor, so the command has to be built before the new value reaches the object. The object
 * is held by a guarded pointer: once it is deleted, redo and undo do nothing.
 */
#include "document/commands/propertiescommand.h"

#include "app/propertykeypool.h"
#include "document/commandid.h"
#include "document/graphicsobject.h"
#include "document/variantdisplaystring.h"

#include <cstring>

PropertiesCommand::PropertiesCommand(GraphicsObject *object, QLatin1String key, const QVariant &value)
    : m_object(object)
    // The command may outlive whoever owned the key's bytes.
    , m_key(PropertyKeyPool::intern(key))
    , m_oldValue(object ? object->value(key) : QVariant())
    , m_newValue(value)
{
    describe("PropertiesCommand::PropertiesCommand");
}

PropertiesCommand::~PropertiesCommand() = default;

void PropertiesCommand::redo()
{
    if (m_object)
        m_object->setValue(m_key, m_newValue);
}

void PropertiesCommand::undo()
{
    if (m_object)
        m_object->setValue(m_key, m_oldValue);
}

int PropertiesCommand::id() const
{
    return CommandId::Properties;
}

bool PropertiesCommand::mergeWith(const QUndoCommand *other)
{
    if (other->id() != CommandId::Properties)
        return false;
    const auto *next = dynamic_cast<const PropertiesCommand *>(other);
    if (!next)
        return false;
    // Keys are compared by size and then by bytes, so equal text at different addresses matches.
    // The size test also keeps memcmp from being handed the null data an empty key can have.
    if (next->m_key.size() != m_key.size()
        || (m_key.size() != 0 && std::memcmp(next->m_key.data(), m_key.data(), size_t(m_key.size())) != 0))
        return false;
    if (next->m_object.data() != m_object.data())
        return false;
    // The old value stays: 10 to 20 followed by 20 to 35 becomes 10 to 35.
    m_newValue = next->m_newValue;
    describe("PropertiesCommand::mergeWith");
    return true;
}

GraphicsObject *PropertiesCommand::object() const
{
    return m_object;
}

QLatin1String PropertiesCommand::key() const
{
    return m_key;
}

QVariant PropertiesCommand::oldValue() const
{
    return m_oldValue;
}

QVariant PropertiesCommand::newValue() const
{
    return m_newValue;
}

void PropertiesCommand::describe(const char *operation)
{
    const QString name = m_object ? m_object->name() : QStringLiteral("No name");
    setText(QStringLiteral("%1\titem: %2 key: %3 new value: %4 old value: %5")
                .arg(QLatin1String(operation), name, QString(m_key), variantToDisplayString(m_newValue),
                     variantToDisplayString(m_oldValue)));
}
