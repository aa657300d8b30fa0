/*
 * Holds an icon's size and path and composes its picture for an animated widget. paint() starts
 * from a blank pixmap and asks the virtual pixmap() for state pictures to lay on it, so a subclass
 * that renders through pixmap() gets the fading without further work.
 */
#include "uilib/icons/cicon.h"

#include <QPainter>

#include "uilib/animation/canimationwidget.h"
#include "uilib/paint/paintprimitives.h"

struct CIcon::Private
{
    QSize size;
    QString path;
};

CIcon::CIcon()
    : d(new Private)
{
    d->size = QSize(-1, -1);
}

// Defaulted here because unique_ptr can delete Private only where the type is complete.
CIcon::~CIcon() = default;

QPixmap CIcon::pixmap(double devicePixelRatio, const QSize &size, const QColor &, int) const
{
    return makeFilledPixmap(size.isValid() ? size : d->size, devicePixelRatio, Qt::transparent);
}

QPixmap CIcon::paint(double devicePixelRatio, const QSize &size, const QColor &tint,
                     const CAnimationWidget *animation) const
{
    // The qualified call bypasses any override and yields a transparent canvas.
    QPixmap result = CIcon::pixmap(devicePixelRatio, size, tint, Normal);
    const bool checked = animation && animation->isChecked();
    QPainter painter(&result);
    if (!tint.isValid() && animation)
        painter.setOpacity(animation->opacity());
    painter.drawPixmap(0, 0, pixmap(devicePixelRatio, size, tint, checked ? Checked : Normal));
    if (!tint.isValid() && animation) {
        // Pressed takes precedence over hovered, so at most one overlay is drawn.
        if (animation->isPressed()) {
            // The overlay's opacity multiplies the one already set: 0.5 with progress 0.4 gives
            // 0.2.
            painter.setOpacity(painter.opacity() * animation->pressedProgress());
            painter.drawPixmap(0, 0, pixmap(devicePixelRatio, size, tint, checked ? CheckedPressed : Pressed));
        } else if (!animation->isDisabled() && animation->hasHoveredProgress()) {
            painter.setOpacity(painter.opacity() * animation->hoveredProgress());
            painter.drawPixmap(0, 0, pixmap(devicePixelRatio, size, tint, checked ? CheckedHovered : Hovered));
        }
    }
    return result;
}

QSize CIcon::size() const
{
    return d->size;
}

QString CIcon::path() const
{
    return d->path;
}

void CIcon::setSize(const QSize &size)
{
    d->size = size;
}

void CIcon::setPath(const QString &path)
{
    d->path = path;
}
