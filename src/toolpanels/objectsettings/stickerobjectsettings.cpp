#include "toolpanels/objectsettings/stickerobjectsettings.h"

StickerObjectSettings *StickerObjectSettings::instance()
{
    return SharedPanel<StickerObjectSettings>::instance();
}

void StickerObjectSettings::destroyInstance()
{
    SharedPanel<StickerObjectSettings>::destroy();
}

StickerObjectSettings::StickerObjectSettings(QWidget *parent)
    : AbstractSettings(parent)
{
}

Properties StickerObjectSettings::defaultValues()
{
    return Properties{
        {QLatin1String("Opacity"), 100},
        {QLatin1String("ZIndex"), 0},
        {QLatin1String("Shadow"), 0},
    };
}

void StickerObjectSettings::setObject(GraphicsObject *)
{
}

void StickerObjectSettings::retranslate()
{
}
