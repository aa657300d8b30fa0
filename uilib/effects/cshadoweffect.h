#pragma once

#include <QColor>
#include <QMargins>
#include <QPointF>

#include "uilib/effects/copacityeffect.h"

using CMargins = QMargins;

// A soft drop shadow behind the widget's picture: its shape, offset, blurred
// and tinted. Shadows of opaque widgets come from the shared pixmap cache.
class CShadowEffect : public COpacityEffect
{
    Q_OBJECT
    Q_PROPERTY(QPointF offset READ offset WRITE setOffset NOTIFY offsetChanged)
    Q_PROPERTY(double xOffset READ xOffset WRITE setXOffset NOTIFY offsetChanged)
    Q_PROPERTY(double yOffset READ yOffset WRITE setYOffset NOTIFY offsetChanged)
    Q_PROPERTY(double blurRadius READ blurRadius WRITE setBlurRadius NOTIFY blurRadiusChanged)

public:
    explicit CShadowEffect(QWidget *widget);
    ~CShadowEffect() override;

    QPointF offset() const;
    void setOffset(QPointF offset);
    double xOffset() const;
    double yOffset() const;
    void setXOffset(double x);
    void setYOffset(double y);

    double blurRadius() const;
    void setBlurRadius(double radius);

    QColor color() const;
    void setColor(QColor color);

    CMargins padding() const;
    void setPadding(const CMargins &padding);
    // The padding, each side limited to just under half the widget's size.
    CMargins effectivePadding() const;

    QRectF boundingRectFor(const QRectF &rect) const override;

    QImage shadowImage(const QPixmap &picture) const;

signals:
    void offsetChanged(QPointF offset);
    void paddingChanged(CMargins padding);
    void blurRadiusChanged(double blurRadius);
    void colorChanged(QColor color);

protected:
    void draw(QPainter *painter) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
