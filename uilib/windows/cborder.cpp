/*
 * Holds the look of a window's frame: border, corner radii, shadow and anchor. It draws nothing
 * itself; code that paints the frame can read the values through the getters. Most setters ignore
 * an unchanged value, and otherwise store it and schedule a repaint of the window. The background
 * is the exception, as it lives in the window's palette and not here.
 */
#include "uilib/windows/cborder.h"

#include "uilib/style/palettecolors.h"

#include <QPointer>
#include <QWidget>

class CBorder::Private
{
public:
    // Becomes null when the window is destroyed, so each use checks it first.
    QPointer<QWidget> window;
    QColor borderColor;
    int borderWidth = 0;
    ShapeFunction shapeFunction = nullptr;
    CornerRadii radii;
    QColor shadowColor;
    int shadowRadius = 0;
    int shadowOffset = 0;
    QMargins shadowMargins;
    // Edge 0 is none of Qt's edges and stands for no anchor; clearAnchor() returns to this value.
    Anchor anchor {Qt::Edge(0), Qt::Alignment()};
};

CBorder::CBorder(QWidget *widget, QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    // The top-level window is looked up once, here; moving the widget to another window later does
    // not change it.
    d->window = widget ? widget->window() : nullptr;
}

CBorder::~CBorder()
{
    delete d;
}

QWidget *CBorder::window() const
{
    return d->window;
}

void CBorder::repaint()
{
    if (d->window)
        d->window->update();
}

void CBorder::setBackground(const QBrush &brush)
{
    // With no window the brush is dropped, while the other setters still keep their value.
    if (d->window)
        setBackgroundBrush(d->window, brush);
    // Always: the theme re-applies the same brush after changing other palette roles.
    repaint();
}

void CBorder::setBorderColor(const QColor &color)
{
    if (color == d->borderColor)
        return;
    d->borderColor = color;
    repaint();
}

void CBorder::setBorderWidth(int width)
{
    if (width == d->borderWidth)
        return;
    d->borderWidth = width;
    repaint();
}

void CBorder::setShapeFunction(ShapeFunction function)
{
    if (function == d->shapeFunction)
        return;
    d->shapeFunction = function;
    repaint();
}

void CBorder::setRadii(const CornerRadii &radii)
{
    if (radii == d->radii)
        return;
    d->radii = radii;
    repaint();
}

void CBorder::setShadowColor(const QColor &color)
{
    if (color == d->shadowColor)
        return;
    d->shadowColor = color;
    repaint();
    // Emitted after the new colour is stored, so a slot that calls shadowColor() gets it; setting
    // the same colour again emits nothing.
    emit shadowColorChanged(color);
}

void CBorder::setShadowRadius(int radius)
{
    if (radius == d->shadowRadius)
        return;
    d->shadowRadius = radius;
    repaint();
}

void CBorder::setShadowOffset(int offset)
{
    if (offset == d->shadowOffset)
        return;
    d->shadowOffset = offset;
    repaint();
}

void CBorder::setShadowMargins(const QMargins &margins)
{
    if (margins == d->shadowMargins)
        return;
    d->shadowMargins = margins;
    repaint();
}

void CBorder::setAnchor(Qt::Edge edge, Qt::Alignment alignment)
{
    // Unlike the other setters this schedules no repaint; the new anchor is simply there for the
    // next reader.
    d->anchor = Anchor(edge, alignment);
}

void CBorder::clearAnchor()
{
    d->anchor = Anchor(Qt::Edge(0), Qt::Alignment());
}

QBrush CBorder::background() const
{
    if (!d->window)
        return QBrush();
    return d->window->palette().brush(d->window->backgroundRole());
}

QColor CBorder::borderColor() const
{
    return d->borderColor;
}

int CBorder::borderWidth() const
{
    return d->borderWidth;
}

int CBorder::effectiveBorderWidth() const
{
    // A maximized or full-screen window has no border, yet borderWidth() still reports the
    // configured width, which applies again once the window is restored.
    if (d->window && (d->window->isMaximized() || d->window->isFullScreen()))
        return 0;
    return d->borderWidth;
}

CornerRadii CBorder::radii() const
{
    return d->radii;
}

CBorder::ShapeFunction CBorder::shapeFunction() const
{
    return d->shapeFunction;
}

QColor CBorder::shadowColor() const
{
    return d->shadowColor;
}

int CBorder::shadowRadius() const
{
    return d->shadowRadius;
}

int CBorder::shadowOffset() const
{
    return d->shadowOffset;
}

QMargins CBorder::shadowMargins() const
{
    return d->shadowMargins;
}

CBorder::Anchor CBorder::anchor() const
{
    return d->anchor;
}
