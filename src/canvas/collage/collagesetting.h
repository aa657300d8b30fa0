#pragma once

#include <QList>
#include <QMetaType>
#include <QRectF>
#include <QSize>
#include <QString>

namespace Collage {

// One collage template. The base name of the preview path also names the
// template's cell geometry.
struct Setting
{
    QString preview;
    int cellCount = 0;
    QSize canvasSize{3264, 3264};
    // Per cell; a cell without an entry gets rotation 0 and stacking value 2.
    QList<double> rotations;
    QList<int> zValues;
    // Drawn above every cell.
    QString foregroundImage;
    QRectF foregroundRect;
    // Drawn below every cell.
    QString backgroundImage;
    QRectF backgroundRect;
};

} // namespace Collage

Q_DECLARE_METATYPE(Collage::Setting)
