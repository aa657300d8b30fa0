/*
 * Changes one role of a widget's palette and leaves the other roles as they were. The setters skip
 * setPalette() when the value is already there, and after a change to Base or Window they switch
 * on autoFillBackground so that Qt fills the widget with it.
 */
#include "uilib/style/palettecolors.h"

#include <QAbstractSpinBox>
#include <QWidget>

namespace {

bool fillsBackground(QPalette::ColorRole role)
{
    return role == QPalette::Base || role == QPalette::Window;
}

} // namespace

QColor colorWithAlpha(const QColor &c, double alpha)
{
    // Replaces the alpha instead of scaling it: alpha 0.6 on a half-transparent c gives 0.6, not
    // 0.3.
    QColor result(c);
    result.setAlphaF(alpha);
    return result;
}

bool isDarkColor(const QColor &c)
{
    if (!c.isValid() || c == QColor(Qt::transparent))
        return false;
    const QRgb rgb = c.rgb();
    // The weights add up to 32 and 32 * 128 is 4096, so grey 127 gives 4064 and is dark, while
    // grey 128 gives 4096 and is not. rgb() drops the alpha, so a translucent colour is judged as
    // if opaque.
    return 11 * qRed(rgb) + 16 * qGreen(rgb) + 5 * qBlue(rgb) < 4096;
}

void setPaletteColor(QWidget *w, QPalette::ColorRole role, const QColor &c)
{
    QPalette palette = w->palette();
    if (palette.color(role) == c)
        return;
    palette.setBrush(QPalette::Active, role, QBrush(c));
    palette.setBrush(QPalette::Inactive, role, QBrush(c));
    palette.setBrush(QPalette::Disabled, role, QBrush(colorWithAlpha(c, 0.6)));
    w->setPalette(palette);
    if (fillsBackground(role))
        w->setAutoFillBackground(true);
}

void setBackgroundColor(QWidget *w, const QColor &c)
{
    if (!w)
        return;
    setPaletteColor(w, w->backgroundRole(), c);
}

void setTextColor(QWidget *w, const QColor &c)
{
    if (!w)
        return;
    if (qobject_cast<QAbstractSpinBox *>(w))
        setPaletteColor(w, QPalette::Text, c);
    else
        setPaletteColor(w, w->foregroundRole(), c);
}

void setBackgroundBrush(QWidget *w, const QBrush &b)
{
    if (!w)
        return;
    const QPalette::ColorRole role = w->backgroundRole();
    QPalette palette = w->palette();
    if (palette.brush(role) == b)
        return;
    palette.setBrush(QPalette::Active, role, b);
    palette.setBrush(QPalette::Inactive, role, b);
    // The disabled group gets the same brush, without the fade that setPaletteColor() applies.
    palette.setBrush(QPalette::Disabled, role, b);
    w->setPalette(palette);
    if (fillsBackground(role))
        w->setAutoFillBackground(true);
}
