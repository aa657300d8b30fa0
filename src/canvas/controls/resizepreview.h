#pragma once

#include "canvas/controls/abstractcontrol.h"

#include <QScopedPointer>

// The kept part of the picture while a new size is edited: everything of the
// picture outside the preview rectangle is dimmed.
class ResizePreview : public AbstractControl
{
    Q_OBJECT
public:
    explicit ResizePreview(int id = ResizePreviewId, QObject *parent = nullptr);
    ~ResizePreview() override;

    // A null target keeps the previous one.
    void setTarget(QObject *target) override;

    // In scene coordinates of the picture.
    QRectF previewRect() const;
    void setRect(const QRect &rect);
    void setRectF(const QRectF &rect);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    class Private;
    QScopedPointer<Private> d;
};
