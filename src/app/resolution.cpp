/*
 * Formats sizes and holds the preset list, widest first, against which the membership test
 * compares.
 */
#include "app/resolution.h"

QString sizeText(const Resolution &resolution)
{
    // arg fills the lowest marker first, so %0 gets the width: "1920x1080 px".
    return QStringLiteral("%0x%1 px").arg(resolution.width()).arg(resolution.height());
}

QList<Resolution> resolutionPresets()
{
    return {{3840, 2160}, {2880, 1800}, {2560, 1600}, {2560, 1440}, {1920, 1080},
            {1440, 1024}, {1440, 900},  {1366, 768},  {1280, 800},  {1024, 768}};
}

// Orientation counts: 1080x1920 is not a preset.
bool isResolutionPreset(const Resolution &resolution)
{
    return resolutionPresets().contains(resolution);
}
