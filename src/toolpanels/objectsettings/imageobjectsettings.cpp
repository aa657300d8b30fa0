#include "toolpanels/objectsettings/imageobjectsettings.h"

#include "app/enums.h"

#include <QColor>

ImageObjectSettings *ImageObjectSettings::instance()
{
    return SharedPanel<ImageObjectSettings>::instance();
}

void ImageObjectSettings::destroyInstance()
{
    SharedPanel<ImageObjectSettings>::destroy();
}

ImageObjectSettings::ImageObjectSettings(QWidget *parent)
    : AbstractSettings(parent)
{
}

Properties ImageObjectSettings::defaultValues()
{
    return Properties{
        {QLatin1String("Opacity"), 100},
        {QLatin1String("ShapeType"), QVariant::fromValue(Enums::RectangleShape)},
        {QLatin1String("ZIndex"), 0},
        {QLatin1String("RoundedCorners"), 0},
        {QLatin1String("Count"), 3},
        {QLatin1String("OutlineSize"), 0},
        {QLatin1String("OutlineColor"), QColor(0, 0, 0, 0)},
        {QLatin1String("Shadow"), 0},
    };
}

void ImageObjectSettings::setObject(GraphicsObject *)
{
}

void ImageObjectSettings::retranslate()
{
}
