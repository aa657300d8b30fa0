#pragma once

#include "canvas/layers/graphicslayer.h"
#include "canvas/layers/penstroke.h"

#include <QList>
#include <QPixmap>
#include <QScopedPointer>

// The free-hand drawing of the pen tool over the picture, a child of the root
// item. Finished strokes are kept in the layer's coordinates, which crops and
// resizes move and scale with the objects on the picture, and are rasterised
// once into a transparent canvas over the whole picture; only the stroke
// under way is drawn as a path.
// The left button draws, the right button (or a fully transparent colour)
// erases. Its object carries the pen: "Size", "Opacity" (percent),
// "FillColor" and "PenAllowed", without which it ignores the mouse.
class GraphicsPenLayer : public GraphicsLayer
{
    Q_OBJECT
public:
    explicit GraphicsPenLayer(QObject *parent = nullptr);
    ~GraphicsPenLayer() override;

    // The layer lies on a picture of this size (its parent's units); the
    // canvas covers that picture wherever crops and resizes have moved or
    // scaled the layer, is 4000 pixels high unless that exceeds its pixel
    // budget, and is made when the pen is switched on or something is drawn.
    void setCanvasSize(const QSize &size);
    // Forgets every stroke and the canvas, and lies on a new picture as it is.
    void clear();
    // Appends a copy of the stroke and draws it.
    void addPath(const PenStroke &stroke);
    // Takes back the last stroke.
    void removeLastPath();
    // True while nothing visible is drawn (strokes that only erase count as nothing).
    bool isEmpty() const;

    QList<PenStroke> strokes() const;
    // Canvas pixels per layer unit.
    double scale() const;
    // The size the canvas has or will have.
    QSize canvasSize() const;
    // The picture in layer units: what the canvas covers.
    QRectF pictureRect() const;
    // Null until something is drawn.
    QPixmap canvas() const;
    bool isPenAllowed() const;

    // The scene's mouse input while the pen tool is current.
    bool event(QEvent *event) override;
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    // A child of a clipping item is hit by its clip, not its shape: without
    // the pen allowed the layer must not be found under the pointer at all.
    bool contains(const QPointF &point) const override;
    bool collidesWithPath(const QPainterPath &path, Qt::ItemSelectionMode mode) const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void propertyChanged(QLatin1String key, const QVariant &newValue, const QVariant &oldValue) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void onValueChanged(QLatin1String key, const QVariant &value);
    void allowPen(bool allowed);
    void refreshPen();
    void placeCanvas();

    class Private;
    QScopedPointer<Private> d;
};
