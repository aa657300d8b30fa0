#include "toolpanels/objectsettings/settingsarea.h"

#include "toolpanels/objectsettings/objectsettingsprovider.h"
#include "toolpanels/widgets/panelscrollarea.h"

SettingsArea makeSettingsArea(QWidget *parent)
{
    SettingsArea made;
    // As wide as the settings panel shown now: the provider borrows a
    // different panel for every kind of object.
    auto *area = new PanelScrollArea(parent);
    made.provider = new ObjectSettingsProvider(area);
    area->setWidget(made.provider);
    made.area = area;
    return made;
}
