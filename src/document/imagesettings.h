#pragma once

#include <QMetaType>
#include <QVariant>

// Seven light and colour corrections, carried by the filter presets and the
// enhancement layer. The order is not that of Enums::ImageEnhancement: map by name.
struct ImageSettings
{
    float exposure = 0;
    float contrast = 0;
    float saturation = 0;
    float temperature = 0;
    float tint = 0;
    float highlights = 0;
    float shadows = 0;

    ImageSettings() = default;
    ImageSettings(float exposure, float contrast, float saturation, float temperature,
                  float tint, float highlights, float shadows);

    // All zeros when the variant does not hold or convert to a record.
    static ImageSettings fromVariant(const QVariant &value);
    QVariant toVariant() const;

    // Registers "ImageSettings" with its equality, so that variants compare by value.
    static int registerMetaType();

    bool operator==(const ImageSettings &other) const;
    bool operator!=(const ImageSettings &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(ImageSettings)
