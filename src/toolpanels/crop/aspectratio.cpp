/*
 * Registers the proportion type with Qt's metatype system and compares proportions side by side,
 * without reducing them, so 3:2 and 6:4 are different.
 */
#include "toolpanels/crop/aspectratio.h"

void AspectRatio::registerMetaType()
{
    static const bool registered = [] {
        qRegisterMetaType<AspectRatio>("AspectRatio");
        QMetaType::registerEqualsComparator<AspectRatio>();
        return true;
    }();
    Q_UNUSED(registered);
}

bool operator==(const AspectRatio &a, const AspectRatio &b)
{
    return a.width == b.width && a.height == b.height;
}

bool operator!=(const AspectRatio &a, const AspectRatio &b)
{
    return !(a == b);
}
