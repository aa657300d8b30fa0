/*
 * Builds, compares and converts the record of seven corrections to and from QVariant. Both
 * conversions register the type first, so callers need no separate set-up step.
 */
#include "document/imagesettings.h"

// The constructor and operator== name each field, so an added float that fails this check has to
// be added there too.
static_assert(sizeof(ImageSettings) == 28, "seven floats, nothing else");

ImageSettings::ImageSettings(float exposure, float contrast, float saturation,
                             float temperature, float tint, float highlights, float shadows)
    : exposure(exposure)
    , contrast(contrast)
    , saturation(saturation)
    , temperature(temperature)
    , tint(tint)
    , highlights(highlights)
    , shadows(shadows)
{
}

int ImageSettings::registerMetaType()
{
    // A local static runs the registration once; later calls just return the id.
    static const int id = [] {
        const int type = qRegisterMetaType<ImageSettings>("ImageSettings");
        QMetaType::registerEqualsComparator<ImageSettings>();
        return type;
    }();
    return id;
}

ImageSettings ImageSettings::fromVariant(const QVariant &value)
{
    const int type = registerMetaType();
    if (value.userType() == type)
        return value.value<ImageSettings>();
    // convert() alters its variant, so it works on a copy of the caller's value.
    QVariant converted = value;
    if (converted.isValid() && converted.convert(type))
        return converted.value<ImageSettings>();
    return ImageSettings();
}

QVariant ImageSettings::toVariant() const
{
    registerMetaType();
    return QVariant::fromValue(*this);
}

bool ImageSettings::operator==(const ImageSettings &other) const
{
    // The comparison is exact, without tolerance; a NaN field makes a record unequal even to
    // itself.
    return exposure == other.exposure && contrast == other.contrast
        && saturation == other.saturation && temperature == other.temperature
        && tint == other.tint && highlights == other.highlights && shadows == other.shadows;
}
