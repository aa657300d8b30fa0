/*
 * Answers a handful of ids itself and passes the rest to Style, so a theme pointer of the base
 * type still gets these values through the virtual metric() and color(). The two set-up overrides
 * let Style work first and then change what it left.
 */
#include "app/theme/vlstyle.h"

#include "uilib/icons/toggleicon.h"
#include "uilib/paint/cbuttondraw.h"
#include "uilib/style/palettecolors.h"

VlStyle::VlStyle(QObject *parent)
    : Style(parent)
{
}

VlStyle::~VlStyle() = default;

QString VlStyle::styleId() const
{
    return QStringLiteral("VlStyle");
}

QString VlStyle::styleName() const
{
    return QString();
}

QString VlStyle::styleDescription() const
{
    return QString();
}

int VlStyle::metric(int id) const
{
    switch (id) {
    case 19: return 8;
    case 23: return 8;
    case 1000: return 8;
    default: return Style::metric(id);
    }
}

QColor VlStyle::color(int role) const
{
    const QColor blue(0x3D, 0x7A, 0xF3);
    switch (role) {
    case 21: return blue;
    case 1000: return blue;
    case 1001: return blue;
    // The tints are derived through color(1001), so changing that colour changes both of them too.
    case 1002: return colorWithAlpha(color(1001), 0.25);
    case 1003: return colorWithAlpha(color(1001), 0.15);
    default: return Style::color(role);
    }
}

void VlStyle::setupButton(CButtonDraw *button, int type, const QString &iconPath)
{
    // Must come first, so that the colours given below replace whatever the base set.
    Style::setupButton(button, type, iconPath);
    if (button && type == 1041) {
        const QColor normal(0x3D, 0x7A, 0xF3), hover(0x6C, 0x9E, 0xFF), pressed(0x2A, 0x5B, 0xBD);
        button->setBackgroundColors(StateColors(normal, hover, pressed, QColor(), normal, hover, pressed, QColor()));
    }
}

void VlStyle::setupIndicatorIcon(CIcon *icon)
{
    Style::setupIndicatorIcon(icon);
    // The library's toggle set-up inside Style shrinks the switch again.
    auto *toggle = dynamic_cast<CAnimationIcon::ToggleIcon *>(icon);
    // A null icon or another icon class fails the cast and keeps the base's result.
    if (toggle && toggle->path() == QLatin1String("ToggleIcon1"))
        toggle->setSize(QSize(40, 24));
}
