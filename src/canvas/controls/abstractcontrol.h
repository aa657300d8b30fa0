#pragma once

#include <QGraphicsItem>
#include <QObject>
#include <QPointer>

// An interactive overlay of the canvas that works on one target, normally a
// graphics item: the root picture or the current object. The scene keeps
// the six controls by their fixed id.
class AbstractControl : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    enum Id : int {
        ControlCropId = 0,
        ControlItemId = 1,
        RotatePreviewId = 2,
        ResizePreviewId = 3,
        ControlAreaSelectionId = 4,
        ControlArrowId = 5
    };

    AbstractControl(int id, QObject *parent = nullptr);
    ~AbstractControl() override;

    int id() const;

    virtual void retranslate();
    virtual void setTarget(QObject *target);
    // Null when none is set or the target is gone.
    virtual QObject *target() const;
    // Where a press belongs to the control, in scene coordinates.
    virtual QPainterPath controlShape() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QPointer<QObject> m_target;
    int m_id;
};
