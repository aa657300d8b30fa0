#pragma once

#include "toolpanels/objectsettings/abstractsettings.h"

// The settings panel of texts. For now it only keeps the values it is given;
// its controls come with the text tool.
class TextObjectSettings : public AbstractSettings
{
    Q_OBJECT
public:
    static TextObjectSettings *instance();
    static void destroyInstance();

    void setObject(GraphicsObject *object) override;
    void retranslate() override;

private:
    friend class SharedPanel<TextObjectSettings>;
    explicit TextObjectSettings(QWidget *parent);
};
