#pragma once

#include <QBrush>
#include <QColor>
#include <QMargins>
#include <QObject>
#include <QPainterPath>
#include <QPair>
#include <QSizeF>

#include "uilib/paint/cornerradii.h"

class QWidget;

// The look of a frameless window's edge: background, outline, corner radii or
// a custom outline, the drop shadow, and the side of the last placement beside
// an anchor. A passive record: the theme writes it, the window and its shadow
// read it.
class CBorder : public QObject
{
    Q_OBJECT

public:
    // The outline of the window in a rectangle of this size at (0, 0).
    using ShapeFunction = QPainterPath (*)(CBorder *border, const QSizeF &size, qreal devicePixelRatio);
    // (0, 0) means no anchor.
    using Anchor = QPair<Qt::Edge, Qt::Alignment>;

    CBorder(QWidget *widget, QObject *parent);
    ~CBorder() override;

    QWidget *window() const;

    void setBackground(const QBrush &brush);
    void setBorderColor(const QColor &color);
    void setBorderWidth(int width);
    void setShapeFunction(ShapeFunction function);
    void setRadii(const CornerRadii &radii);
    void setShadowColor(const QColor &color);
    void setShadowRadius(int radius);
    void setShadowOffset(int offset);
    // Room a custom outline keeps free inside the window for its shadow.
    void setShadowMargins(const QMargins &margins);
    void setAnchor(Qt::Edge edge, Qt::Alignment alignment);
    void clearAnchor();

    QBrush background() const;
    QColor borderColor() const;
    int borderWidth() const;
    // 0 while the window is maximised or full screen.
    int effectiveBorderWidth() const;
    CornerRadii radii() const;
    ShapeFunction shapeFunction() const;
    QColor shadowColor() const;
    int shadowRadius() const;
    int shadowOffset() const;
    QMargins shadowMargins() const;
    Anchor anchor() const;

signals:
    void shadowColorChanged(QColor c);

private:
    void repaint();

    class Private;
    Private *d;
};
