#include "toolpanels/objectsettings/objectsettingsprovider.h"

#include "toolpanels/objectsettings/abstractsettings.h"

ObjectSettingsProvider::ObjectSettingsProvider(QWidget *parent)
    : QWidget(parent)
{
}

AbstractSettings *ObjectSettingsProvider::panel(Enums::SettingsType type) const
{
    return m_panels.value(int(type));
}

void ObjectSettingsProvider::setPanel(Enums::SettingsType type, AbstractSettings *panel)
{
    m_panels.insert(int(type), panel);
    connect(panel, &AbstractSettings::changedValue, this, &ObjectSettingsProvider::valueChanged);
}

void ObjectSettingsProvider::resetPanels()
{
    for (AbstractSettings *panel : qAsConst(m_panels))
        panel->setObject(nullptr);
}

void ObjectSettingsProvider::retranslate()
{
}
