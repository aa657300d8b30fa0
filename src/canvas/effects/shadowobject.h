#pragma once

#include "document/shadow.h"

#include <QGraphicsDropShadowEffect>
#include <QScopedPointer>

// The drop shadow of a picture, sticker or text item, driven by the object's
// "Shadow" record. The shadow is made in device pixels, so its blur and
// offset keep their size on screen at every zoom; the item owns the effect.
class ShadowObject : public QGraphicsDropShadowEffect
{
    Q_OBJECT
public:
    // Installs itself on the target.
    explicit ShadowObject(QGraphicsItem *target);
    ~ShadowObject() override;

    QGraphicsItem *target() const;
    Shadow::Data data() const;
    void setData(const Shadow::Data &data);

protected:
    void draw(QPainter *painter) override;

private:
    void apply();

    class Private;
    QScopedPointer<Private> d;
};
