#include "toolpanels/objectsettings/stickerobjectsettings.h"

Properties StickerObjectSettings::defaultValues()
{
    return Properties{
        {QLatin1String("Opacity"), 100},
        {QLatin1String("ZIndex"), 0},
        {QLatin1String("Shadow"), 0},
    };
}
