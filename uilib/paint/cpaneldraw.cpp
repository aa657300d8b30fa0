/*
 * Keeps the box geometry and state colours of one widget and paints its background and border. The
 * setters of margins, padding, border widths and radii store the value, mark the layout dirty,
 * call the size-hint hook and request a repaint; colour, dash and fill setters only request the
 * repaint. Painting starts at paintAnimated, which turns the state colours into two plain colours,
 * or directly at paint, which brings the layout up to date and then picks one of three ways to
 * draw. Nothing is painted until setRect or setSize has given a valid rectangle.
 */
#include "uilib/paint/cpaneldraw.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

#include <cmath>

#include "uilib/paint/colormixing.h"
#include "uilib/paint/cpainter.h"
#include "uilib/paint/paintprimitives.h"

struct CPanelDraw::Private
{
    QMargins margins;
    QMargins borderWidths;
    StateColors borderColors;
    CornerRadii borderRadius;
    qreal dashOffset = 0;
    QVector<qreal> dashPattern;
    bool fillInsideBorder = false;
    StateColors backgroundColors;
    QMargins padding;
    // True while contentRect may not match the geometry. It stays true as long as rect is invalid,
    // which tells paint to stop.
    bool dirty = true;
    QRect rect;
    QRect contentRect;
    // Not owned. It becomes null when the widget is destroyed, and update then does nothing.
    QPointer<QWidget> widget;
};

CPanelDraw::CPanelDraw(QWidget *widget)
    : CAnimationShow2(widget), d(new Private)
{
    d->widget = widget;
}

// Defined here, where Private is complete, because unique_ptr needs the full type to delete it.
CPanelDraw::~CPanelDraw() = default;

void CPanelDraw::changeGeometry(const QVariant &newValue)
{
    sizeHintChanged(newValue);
    // Set again because an override of sizeHintChanged may have called updateLayout and so cleared
    // the flag.
    d->dirty = true;
    invalidate();
}

void CPanelDraw::setMargins(const QMargins &margins)
{
    if (margins == d->margins)
        return;
    d->dirty = true;
    d->margins = margins;
    changeGeometry(QVariant::fromValue(margins));
}

QMargins CPanelDraw::padding() const
{
    return d->padding;
}

void CPanelDraw::setPadding(const QMargins &padding)
{
    if (padding == d->padding)
        return;
    d->dirty = true;
    d->padding = padding;
    changeGeometry(QVariant::fromValue(padding));
}

void CPanelDraw::setBorderWidths(const QMargins &widths)
{
    if (widths == d->borderWidths)
        return;
    d->dirty = true;
    d->borderWidths = widths;
    changeGeometry(QVariant::fromValue(widths));
}

void CPanelDraw::setBorderRadius(const CornerRadii &radii)
{
    if (radii == d->borderRadius)
        return;
    d->dirty = true;
    d->borderRadius = radii;
    changeGeometry(QVariant::fromValue(radii));
}

QSize CPanelDraw::sizeHint() const
{
    // Counts only the space around the content: margins of 2, border widths of 1 and padding of 4
    // on each side give 2 * (2 + 1 + 4) = 14 in both directions.
    const QMargins &m = d->margins, &b = d->borderWidths, &p = d->padding;
    return QSize(m.left() + m.right() + b.left() + b.right() + p.left() + p.right(),
                 m.top() + m.bottom() + b.top() + b.bottom() + p.top() + p.bottom());
}

QSize CPanelDraw::minimumSizeHint() const
{
    return sizeHint();
}

void CPanelDraw::updateLayout()
{
    if (!d->dirty)
        return;
    // Returns with dirty still set, so the next call tries again once a valid rectangle is there.
    if (!d->rect.isValid()) {
        d->contentRect = QRect();
        return;
    }
    d->contentRect = d->rect.marginsRemoved(d->margins).marginsRemoved(d->borderWidths).marginsRemoved(d->padding);
    d->dirty = false;
}

void CPanelDraw::sizeHintChanged(const QVariant &)
{
}

void CPanelDraw::invalidate()
{
    update();
}

void CPanelDraw::update()
{
    if (d->widget)
        d->widget->update();
}

void CPanelDraw::setSize(QSize size)
{
    if (size == d->rect.size())
        return;
    d->rect.setSize(size);
    d->dirty = true;
    invalidate();
}

void CPanelDraw::setRect(const QRect &rect)
{
    if (rect == d->rect)
        return;
    d->dirty = true;
    d->rect = rect;
    invalidate();
}

void CPanelDraw::setBorderColors(const StateColors &colors)
{
    if (colors == d->borderColors)
        return;
    // Colours do not move the content, so the layout stays valid and a repaint is enough.
    d->borderColors = colors;
    update();
}

void CPanelDraw::setBackgroundColors(const StateColors &colors)
{
    if (colors == d->backgroundColors)
        return;
    d->backgroundColors = colors;
    update();
}

void CPanelDraw::setBorderDashPattern(const QVector<qreal> &pattern, qreal offset)
{
    const bool samePattern = pattern == d->dashPattern;
    // The comparison is relative: starting from an offset of 0, even a tiny step counts as a
    // change.
    if (samePattern && qFuzzyCompare(offset, d->dashOffset))
        return;
    if (!samePattern)
        d->dashPattern = pattern;
    d->dashOffset = offset;
    update();
}

void CPanelDraw::setFillInsideBorder(bool fillInsideBorder)
{
    if (fillInsideBorder == d->fillInsideBorder)
        return;
    d->fillInsideBorder = fillInsideBorder;
    update();
}

QMargins CPanelDraw::margins() const
{
    return d->margins;
}

QMargins CPanelDraw::borderWidths() const
{
    return d->borderWidths;
}

CornerRadii CPanelDraw::borderRadius() const
{
    return d->borderRadius;
}

StateColors CPanelDraw::borderColors() const
{
    return d->borderColors;
}

StateColors CPanelDraw::backgroundColors() const
{
    return d->backgroundColors;
}

QVector<qreal> CPanelDraw::borderDashPattern() const
{
    return d->dashPattern;
}

qreal CPanelDraw::borderDashOffset() const
{
    return d->dashOffset;
}

bool CPanelDraw::fillInsideBorder() const
{
    return d->fillInsideBorder;
}

QRect CPanelDraw::rect() const
{
    return d->rect;
}

QRect CPanelDraw::contentRect() const
{
    // Holds the result of the last layout; after a geometry change it is out of date until
    // updateLayout or paint runs.
    return d->contentRect;
}

QWidget *CPanelDraw::widget() const
{
    return d->widget;
}

bool CPanelDraw::isDirty() const
{
    return d->dirty;
}

void CPanelDraw::paintAnimated(CPainter *painter, const CAnimationWidget *animation)
{
    paint(painter, mixStateColor(d->borderColors, animation), mixStateColor(d->backgroundColors, animation));
}

void CPanelDraw::paint(CPainter *context, const QColor &border, const QColor &background)
{
    updateLayout();
    if (d->dirty)
        return;
    const QMargins &widths = d->borderWidths;
    const bool hasBackground = background.isValid() && background.alpha() > 0;
    const bool hasBorder = border.isValid() && !widths.isNull();
    if (!hasBackground && !hasBorder)
        return;

    const double ratio = context->devicePixelRatio();
    QPen pen(Qt::NoPen);
    if (hasBorder) {
        // Rounded to whole device pixels: a width of 1 at ratio 1.5 becomes round(1.5) / 1.5 =
        // 1.33 units, which is 2 pixels. The drawing helpers read the border width back from this
        // pen.
        pen = QPen(border, std::round(ratio * widths.left()) / ratio, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        if (!d->dashPattern.isEmpty())
            pen.setDashPattern(d->dashPattern);
        pen.setDashOffset(d->dashOffset);
    }

    // The rectangle is clipped to the context before the margins come off, so the margins are
    // measured from the visible edge.
    const QRectF box = context->alignRect(QRectF(d->rect))
                           .intersected(context->rect())
                           .marginsRemoved(context->alignMargins(QMarginsF(d->margins)));
    if (box.isEmpty())
        return;

    QPainter *p = context->painter();
    p->save();
    const QBrush brush = hasBackground ? QBrush(background) : QBrush(Qt::NoBrush);
    const bool uniform = widths.left() == widths.top() && widths.left() == widths.right()
        && widths.left() == widths.bottom();
    if (!d->borderRadius.isNull()) {
        p->setPen(pen);
        p->setBrush(brush);
        drawRoundedRectCorners(p, box, d->borderRadius, d->fillInsideBorder);
    } else if (uniform) {
        p->setPen(pen);
        p->setBrush(brush);
        drawRect(p, box, d->fillInsideBorder);
    } else {
        // Sides of different widths: filled strips, crisp and without a pen.
        p->setRenderHint(QPainter::Antialiasing, false);
        const QMarginsF b = context->alignMargins(QMarginsF(widths));
        if (hasBackground)
            p->fillRect(d->fillInsideBorder ? box.marginsRemoved(b) : box, background);
        if (hasBorder) {
            // The side strips only fill the height between the top and bottom strips, so a
            // translucent border is not painted twice in the corners. For a height of 40 with top
            // 2 and bottom 4 they are 34 high and start at 2.
            const double middle = box.height() - b.top() - b.bottom();
            if (b.left() > 1e-12)
                p->fillRect(QRectF(box.left(), box.top() + b.top(), b.left(), middle), border);
            if (b.top() > 1e-12)
                p->fillRect(QRectF(box.left(), box.top(), box.width(), b.top()), border);
            if (b.right() > 1e-12)
                p->fillRect(QRectF(box.x() + box.width() - b.right(), box.top() + b.top(), b.right(), middle), border);
            if (b.bottom() > 1e-12)
                p->fillRect(QRectF(box.left(), box.y() + box.height() - b.bottom(), box.width(), b.bottom()), border);
        }
    }
    p->restore();
}
