#pragma once

#include "toolpanels/objectsettings/abstractsettings.h"

// The settings panel of stickers. For now it only keeps the values it is
// given; its controls come with the sticker tools.
class StickerObjectSettings : public AbstractSettings
{
    Q_OBJECT
public:
    static StickerObjectSettings *instance();
    static void destroyInstance();

    // What a new sticker starts with.
    static Properties defaultValues();

    void setObject(GraphicsObject *object) override;
    void retranslate() override;

private:
    friend class SharedPanel<StickerObjectSettings>;
    explicit StickerObjectSettings(QWidget *parent);
};
