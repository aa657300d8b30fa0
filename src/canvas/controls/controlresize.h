#pragma once

#include <QGraphicsItem>
#include <QObject>
#include <QScopedPointer>

class ControlPainter;
class DotItemHandle;
class ResizeHandler;

// The rectangular frame with eight dots by which an object, a crop rectangle
// or an area selection is moved and resized. It computes the geometry of a
// drag (minimum size, fixed or modifier-chosen ratio, limits, the shift that
// keeps the opposite side still on a rotated frame) and reports it to its
// owner through the ResizeHandler; it never changes the edited object.
//
// The rectangles are kept at the origin; the item position is the frame's
// top-left in the parent's coordinates and the frame turns about it.
class ControlResize : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    explicit ControlResize(ResizeHandler *handler, QObject *parent = nullptr);
    ~ControlResize() override;

    // Places the frame on r, at least 0.1 on each side, inside the limits
    // (moved in as a whole with moveInside, else cut at the limits), shrunk
    // to the fixed ratio.
    void setRect(const QRectF &r, bool moveInside);
    QRectF rect() const;
    // The item position with the current size.
    QRectF geometry() const;
    // The rectangles of one dot drag, kept by the owner's hooks.
    void setCurrentRect(const QRectF &rect);
    QRectF startRect() const;
    void setStartRect(const QRectF &rect);

    // A null rectangle means no limits.
    void setLimits(const QRectF &limits);
    QRectF limits() const;
    // Width / height; 0 is free.
    void setAspectRatio(double ratio);
    double aspectRatio() const;
    void setAngle(double degrees);
    double angle() const;
    // How far outside the rectangle the dots sit, in scene units: one, or
    // one view pixel at the current zoom once set so.
    double dotMargin() const;
    void setDotMarginInViewPixels(bool inViewPixels);

    // Takes ownership; a null painter is ignored.
    void setPainter(ControlPainter *painter);
    ControlPainter *painter() const;

    void setDotsVisible(bool visible);
    bool dotsVisible() const;
    // The ratio a drag takes while exactly these modifiers are held.
    void setModifierRatio(int modifiers, double ratio);
    // Indices 0 to 7, else null.
    DotItemHandle *dot(int index) const;
    void updateDots();

    // One step of a dot drag to the pointer's scene position: reports the new
    // rectangle through resizeChanged.
    void dragDot(const QPointF &scenePos, DotItemHandle *dot, double ratio);
    // Shrinks size so that the frame grown from the anchor dot stays inside the limits.
    void fitSizeToLimits(double ratio, QSizeF &size, int anchor) const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void onDotPressed();
    void onDotMoved(QGraphicsItem *sender, Qt::KeyboardModifiers modifiers, const QPointF &scenePos);
    void onDotReleased();
    QSizeF dotSize() const;

    class Private;
    QScopedPointer<Private> d;
};
