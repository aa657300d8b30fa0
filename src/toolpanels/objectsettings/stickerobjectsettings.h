#pragma once

#include "toolpanels/objectsettings/abstractsettings.h"

// The settings panel of stickers: opacity, shadow and stacking order. What
// it keeps without a sticker goes to the next sticker added in this run and
// is not written anywhere.
class StickerObjectSettings : public AbstractSettings
{
    Q_OBJECT
public:
    static StickerObjectSettings *instance();
    static void destroyInstance();

    // What a new sticker starts with.
    static Properties defaultValues();

    ~StickerObjectSettings() override;

    // A sticker shows only its own opacity; the shadow stays as it was.
    void setObject(GraphicsObject *object) override;
    void retranslate() override;

private:
    friend class SharedPanel<StickerObjectSettings>;
    void showObjectValue(QLatin1String key, const QVariant &value) override;
    explicit StickerObjectSettings(QWidget *parent);

    class Private;
    QScopedPointer<Private> d;
};
