#pragma once

#include "canvas/controls/abstractcontrol.h"

#include <QScopedPointer>

class QImage;

// The straightened picture while the straighten angle is edited: the picture
// turned by the angle and enlarged so that it still fills its frame, with
// what will be cut away dimmed. The straightened picture is rendered with
// exactly the transform the preview paints with.
class RotatePreview : public AbstractControl
{
    Q_OBJECT
public:
    explicit RotatePreview(int id = RotatePreviewId, QObject *parent = nullptr);
    ~RotatePreview() override;

    void setTarget(QObject *target) override;
    void setAngle(double degrees);
    double angle() const;
    // A picture of the target's size; a copy of the picture at 0 degrees.
    QImage applyToImage() const;
    // The rotation by the angle about the picture's centre.
    QTransform imageTransform() const;

    // The bounding box of a w x h rectangle turned by the angle.
    static QSizeF rotatedBounds(const QSizeF &size, double degrees);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void onTargetRectChanged();
    void onTargetValueChanged(QLatin1String key, const QVariant &newValue, const QVariant &oldValue);
    void drawPicture(QPainter *painter) const;

    class Private;
    QScopedPointer<Private> d;
};
