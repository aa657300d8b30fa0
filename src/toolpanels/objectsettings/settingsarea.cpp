#include "toolpanels/objectsettings/settingsarea.h"

#include "toolpanels/objectsettings/objectsettingsprovider.h"
#include "uilib/widgets/cscrollarea.h"

SettingsArea makeSettingsArea(QWidget *parent)
{
    SettingsArea made;
    auto *area = new CScrollArea(39, parent);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    made.provider = new ObjectSettingsProvider(area);
    area->setWidget(made.provider);
    made.area = area;
    return made;
}
