#pragma once

#include <QString>

class CButtonDraw;
class Style;

// The editor theme's button looks by style type: one row per type, each
// building on the library's set-up of a type or on another row.
class ButtonSetup
{
public:
    static void apply(Style *theme, CButtonDraw *painter, int type, const QString &iconPath);
};
