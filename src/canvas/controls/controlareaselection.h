#pragma once

#include "canvas/controls/abstractcontrol.h"
#include "canvas/controls/resizehandler.h"

#include <QColor>
#include <QScopedPointer>

class AreaSelectionControlWidget;

// The area selected on the picture with the selection tool, outlined in
// black and white dashes, with a floating bar to remove, cut or copy its
// pixels. Rectangles and ellipses get a resize frame; magnet, lasso and
// polygon selections are free paths. The path is in scene units, which are
// the root picture's pixels. Only a removal is recorded as an undo step.
class ControlAreaSelection : public AbstractControl, public ResizeHandler
{
    Q_OBJECT
public:
    explicit ControlAreaSelection(int id = ControlAreaSelectionId, QObject *parent = nullptr);
    ~ControlAreaSelection() override;

    void retranslate() override;
    void setTarget(QObject *target) override;

    // An Enums::SelectionType; a change drops the selection.
    void setSelectionType(int type);
    int selectionType() const;
    // What removed pixels become; transparent at first.
    void setBackgroundColor(const QColor &color);
    bool isBarVisible() const;
    // A gesture is shaping the selection; a polygon stays so between clicks.
    bool isDrawing() const;

    // The gesture, as the selection tool's input drives it. addPoint clamps
    // the point into the picture, also for the caller.
    bool beginSelection(const QPointF &point);
    bool addPoint(QPointF &point, int modifiers);
    bool finishSelection();
    void clearSelection();

    void copySelection();
    void removeSelection();
    // The rest of the picture around the shown selection; with none shown,
    // nothing is selected.
    void invertSelection();
    void updateBarPosition();

    QPainterPath path() const;
    AreaSelectionControlWidget *bar() const;

    QPainterPath controlShape() const override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    void resizeChanged(const QRectF &rect) override;
    QPointF constrainFramePos(const QPointF &pos) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void placeFrame(const QRectF &rect);
    void dropPaths();
    void cut();

    class Private;
    QScopedPointer<Private> d;
};
