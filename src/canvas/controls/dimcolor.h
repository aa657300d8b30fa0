#pragma once

#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

#include <QColor>

// What the previews and frames lay over the parts of the picture an
// operation will cut away.
inline QColor dimColor()
{
    const Cpalette *theme = CStyle::current();
    QColor color = theme ? theme->color(1015) : QColor(Qt::black);
    color.setAlphaF(0.3);
    return color;
}
