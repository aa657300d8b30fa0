#pragma once

#include <QMap>
#include <QString>

// What the font list knows of one installed family. A family that is not in
// the table reads as all false with an empty sample.
struct FamilyInfo
{
    // Some real face of the family is a symbol font.
    bool symbol = false;
    // A sample text to show in the family's font, when its name would not do.
    QString sampleText;
    // Some real face is heavier than normal.
    bool hasBold = false;
    // Some real face is not upright.
    bool hasItalic = false;
};

using FamilyTable = QMap<QString, FamilyInfo>;
