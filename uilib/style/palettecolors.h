#ifndef UILIB_STYLE_PALETTECOLORS_H
#define UILIB_STYLE_PALETTECOLORS_H

#include <QBrush>
#include <QColor>
#include <QPalette>

class QWidget;

QColor colorWithAlpha(const QColor &c, double alpha);

// Weighted mean of the components below 128; invalid and fully transparent
// colours are not dark.
bool isDarkColor(const QColor &c);

// The widget must not be null.
void setPaletteColor(QWidget *w, QPalette::ColorRole role, const QColor &c);
void setBackgroundColor(QWidget *w, const QColor &c);
void setTextColor(QWidget *w, const QColor &c);
void setBackgroundBrush(QWidget *w, const QBrush &b);

#endif
