#include "toolpanels/objectsettings/textobjectsettings.h"

TextObjectSettings *TextObjectSettings::instance()
{
    return SharedPanel<TextObjectSettings>::instance();
}

void TextObjectSettings::destroyInstance()
{
    SharedPanel<TextObjectSettings>::destroy();
}

TextObjectSettings::TextObjectSettings(QWidget *parent)
    : AbstractSettings(parent)
{
}

void TextObjectSettings::setObject(GraphicsObject *)
{
}

void TextObjectSettings::retranslate()
{
}
