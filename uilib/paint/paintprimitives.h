#pragma once

#include <QColor>
#include <QMarginsF>
#include <QPainterPath>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include "uilib/paint/cornerradii.h"
#include "uilib/style/arrowparams.h"

class QImage;
class QPainter;
class QWidget;

// A ratio within 1e-12 of its integer part needs no snapping.
bool isWholeRatio(double ratio);

QRectF alignRectToPixels(double ratio, const QRectF &rect);
QMarginsF alignMarginsToPixels(double ratio, const QMarginsF &margins);

// The border drawn with the current pen stays inside r.
void drawRect(QPainter *painter, const QRectF &r, bool fillInsideBorder);
void drawRoundedRect(QPainter *painter, const QRectF &r, double radius, bool fillInsideBorder);
void drawRoundedRectCorners(QPainter *painter, const QRectF &r, const CornerRadii &radii, bool fillInsideBorder);
QPainterPath roundedRectPath(const QRectF &r, const CornerRadii &radii);

// A filled triangle for a line width of 0, else a chevron stroked with it.
void drawArrow(QPainter *painter, const QRectF &r, const QColor &color, const ArrowParams &params);

// A one-unit line that stays crisp on the device's pixel grid.
void drawAlignedLine(QPainter *painter, QPointF from, QPointF to);

QPixmap renderWidgetToPixmap(QWidget *widget, int blurRadius, int renderFlags, QRect area);
QPixmap makeFilledPixmap(QSize logicalSize, double ratio, const QColor &color);
// Every pixel takes the colour's RGB and keeps its own alpha.
void tintImage(QImage &image, const QColor &color);
