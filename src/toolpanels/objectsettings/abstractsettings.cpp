#include "toolpanels/objectsettings/abstractsettings.h"

#include "app/propertykeypool.h"

AbstractSettings::AbstractSettings(QWidget *parent)
    : CWidgetBase(parent)
{
}

Properties AbstractSettings::values() const
{
    return m_storedValues;
}

void AbstractSettings::setValue(QLatin1String key, const QVariant &value)
{
    if (key != QLatin1String("ZIndex"))
        m_storedValues.insert(PropertyKeyPool::intern(key), value);
    emit changedValue(key, value);
}
