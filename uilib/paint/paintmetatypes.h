#pragma once

#include <QMargins>
#include <QMetaType>

#include "uilib/paint/cornerradii.h"

// Box geometry values carried in a QVariant (the size-hint hook of CPanelDraw).
Q_DECLARE_METATYPE(QMargins)
Q_DECLARE_METATYPE(CornerRadii)
