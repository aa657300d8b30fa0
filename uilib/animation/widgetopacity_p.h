#pragma once

#include <QWidget>

#include "uilib/effects/copacityeffect.h"

// Windows fade through their own opacity, other widgets through an opacity
// effect made on first use; a widget with another kind of effect is left alone.
inline void setWidgetOpacity(QWidget *w, double opacity)
{
    if (w->isWindow())
        w->setWindowOpacity(opacity);
    else if (auto *effect = qobject_cast<COpacityEffect *>(w->graphicsEffect()))
        effect->setOpacity(opacity);
    else if (!w->graphicsEffect())
        (new COpacityEffect(w))->setOpacity(opacity);
}
