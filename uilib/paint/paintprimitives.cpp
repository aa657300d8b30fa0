/*
 * Stateless drawing helpers for boxes, rounded boxes, arrows, lines and pixmaps. The box functions
 * take the border from the painter's current pen and the fill from its brush, so callers set both
 * first. Rounded boxes with equal corners go through the single-radius function, and mixed corners
 * through a path. The align functions snap coordinates to device pixels when the display ratio is
 * fractional.
 */
#include "uilib/paint/paintprimitives.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cmath>

#include "uilib/paint/blurimage_p.h"

namespace {

double penWidth(const QPainter *painter)
{
    // A NoPen pen still reports a width of 1, so the style has to be checked or a box without a
    // border would be treated as having one.
    const QPen pen = painter->pen();
    return pen.style() == Qt::NoPen ? 0.0 : pen.widthF();
}

bool hasWidth(double w)
{
    return std::abs(w) > 1e-12;
}

double snap(double v, double ratio)
{
    // At ratio 1.5, the value 1 becomes round(1.5) / 1.5 = 1.33, the position of device pixel 2.
    return std::round(v * ratio) / ratio;
}

} // namespace

bool isWholeRatio(double ratio)
{
    return std::abs(ratio - std::trunc(ratio)) <= 1e-12;
}

QRectF alignRectToPixels(double ratio, const QRectF &rect)
{
    if (isWholeRatio(ratio))
        return rect;
    // Snaps the edges rather than the size, so neighbours that share an edge still meet. The size
    // can vary by a pixel: at ratio 1.5, a unit starting at 0 covers 2 device pixels and the one
    // starting at 1 covers only 1.
    return QRectF(QPointF(snap(rect.left(), ratio), snap(rect.top(), ratio)),
                  QPointF(snap(rect.x() + rect.width(), ratio), snap(rect.y() + rect.height(), ratio)));
}

QMarginsF alignMarginsToPixels(double ratio, const QMarginsF &m)
{
    if (isWholeRatio(ratio))
        return m;
    return QMarginsF(snap(m.left(), ratio), snap(m.top(), ratio), snap(m.right(), ratio), snap(m.bottom(), ratio));
}

void drawRect(QPainter *painter, const QRectF &r, bool fillInsideBorder)
{
    if (!r.isValid())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const double w = penWidth(painter);
    if (!hasWidth(w)) {
        painter->fillRect(r, painter->brush());
    } else {
        // Leaving the border area unfilled keeps the background from showing through a translucent
        // or dashed border.
        painter->fillRect(fillInsideBorder ? r.adjusted(w, w, -w, -w) : r, painter->brush());
        painter->setBrush(Qt::NoBrush);
        // A stroke lies half on each side of its line, so the line moves in by half the width. For
        // a width of 2 in a 100 x 20 box the outline is 98 x 18, and its stroke ends exactly at
        // the box edge.
        const QRectF outline = r.adjusted(w / 2, w / 2, -w / 2, -w / 2);
        painter->drawRects(&outline, 1);
    }
    painter->restore();
}

void drawRoundedRect(QPainter *painter, const QRectF &r, double radius, bool fillInsideBorder)
{
    if (!r.isValid())
        return;
    if (std::abs(radius) <= 1e-12) {
        drawRect(painter, r, false);
        return;
    }
    // Copied first, because the fill pass replaces the pen and the outline pass needs it back.
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const double w = penWidth(painter);
    // Fill and outline are separate passes, since their shapes differ. The radius belongs to the
    // centre line of the stroke, so with radius 6 and width 2 the outer edge has radius 7, which
    // the full fill uses too.
    if (hasWidth(w)) {
        painter->setPen(Qt::NoPen);
        if (fillInsideBorder)
            painter->drawRoundedRect(r.adjusted(w, w, -w, -w), radius - w, radius - w, Qt::AbsoluteSize);
        else
            painter->drawRoundedRect(r, radius + w / 2, radius + w / 2, Qt::AbsoluteSize);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(r.adjusted(w / 2, w / 2, -w / 2, -w / 2), radius, radius, Qt::AbsoluteSize);
    } else {
        painter->setBrush(brush);
        painter->drawRoundedRect(r, radius, radius, Qt::AbsoluteSize);
    }
    painter->restore();
}

void drawRoundedRectCorners(QPainter *painter, const QRectF &r, const CornerRadii &radii, bool fillInsideBorder)
{
    if (radii.isUniform()) {
        if (radii.topLeft > 0)
            drawRoundedRect(painter, r, radii.topLeft, fillInsideBorder);
        else
            drawRect(painter, r, false);
        return;
    }
    QRectF box = r;
    const double w = penWidth(painter);
    // Moves the path in by half the pen width, so the stroke does not reach beyond r.
    if (hasWidth(w))
        box.adjust(w / 2, w / 2, -w / 2, -w / 2);
    const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->drawPath(roundedRectPath(box, radii));
    painter->setRenderHint(QPainter::Antialiasing, antialiased);
}

QPainterPath roundedRectPath(const QRectF &r, const CornerRadii &radii)
{
    const double x = r.x(), y = r.y();
    const double right = r.x() + r.width(), bottom = r.y() + r.height();
    const double tl = radii.topLeft, tr = radii.topRight, br = radii.bottomRight, bl = radii.bottomLeft;
    // Runs clockwise from the end of the top-left corner. Qt measures arc angles counterclockwise
    // from three o'clock, hence the sweeps of -90: the top-right arc goes from 90 to 0, the next
    // from 0 to -90. A corner of radius 0 gets no arc, and the two lines meet there. Radii are
    // used as given, so two on one side must fit its length together.
    QPainterPath path;
    path.moveTo(x + tl, y);
    path.lineTo(right - tr, y);
    if (tr > 0)
        path.arcTo(QRectF(right - 2 * tr, y, 2 * tr, 2 * tr), 90, -90);
    path.lineTo(right, bottom - br);
    if (br > 0)
        path.arcTo(QRectF(right - 2 * br, bottom - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(x + bl, bottom);
    if (bl > 0)
        path.arcTo(QRectF(x, bottom - 2 * bl, 2 * bl, 2 * bl), -90, -90);
    path.lineTo(x, y + tl);
    if (tl > 0)
        path.arcTo(QRectF(x, y, 2 * tl, 2 * tl), 180, -90);
    return path;
}

void drawArrow(QPainter *painter, const QRectF &r, const QColor &color, const ArrowParams &params)
{
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QPointF centre = r.marginsRemoved(alignMarginsToPixels(ratio, QMarginsF(params.margins))).center();
    QRectF box(QPointF(0, 0), QSizeF(params.size));
    box.moveCenter(centre);
    box = alignRectToPixels(ratio, box);

    // Points lie half a line width inside the box, so the round caps stay within it. A 10 x 6 box
    // at the origin with line width 2 gives an up arrow through (1, 5), (5, 1) and (9, 5).
    const double h = params.lineWidth / 2;
    const double left = box.left() + h, right = box.x() + box.width() - h;
    const double top = box.top() + h, bottom = box.y() + box.height() - h;
    const double mx = (left + right) / 2, my = (top + bottom) / 2;
    QPainterPath path;
    switch (params.direction) {
    case Qt::UpArrow:
        path.moveTo(left, bottom);
        path.lineTo(mx, top);
        path.lineTo(right, bottom);
        break;
    case Qt::DownArrow:
        path.moveTo(left, top);
        path.lineTo(mx, bottom);
        path.lineTo(right, top);
        break;
    case Qt::LeftArrow:
        path.moveTo(right, top);
        path.lineTo(left, my);
        path.lineTo(right, bottom);
        break;
    case Qt::RightArrow:
        path.moveTo(left, top);
        path.lineTo(right, my);
        path.lineTo(left, bottom);
        break;
    default:
        // Leaves before save, so no painter state is left behind for a direction without an arrow.
        return;
    }

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // fillPath closes the open path by itself, which turns the three points into a triangle.
    if (!hasWidth(params.lineWidth))
        painter->fillPath(path, color);
    else
        painter->strokePath(path, QPen(color, params.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->restore();
}

void drawAlignedLine(QPainter *painter, QPointF from, QPointF to)
{
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const int k = int(ratio + 0.5);
    // An odd number of device pixels per unit centres the line on a pixel.
    const double o = (k % 2 == 0) ? 0.5 : 0.0;
    const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->drawLine(from + QPointF(o, o), to + QPointF(o, o));
    painter->setRenderHint(QPainter::Antialiasing, antialiased);
}

QPixmap renderWidgetToPixmap(QWidget *widget, int blurRadius, int renderFlags, QRect area)
{
    if (!widget)
        return QPixmap();
    const QSize size = area.isEmpty() ? widget->size() : area.size();
    const double ratio = widget->devicePixelRatioF();
    QPixmap pixmap(qRound(size.width() * ratio), qRound(size.height() * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    widget->render(&pixmap, QPoint(0, 0), area.isEmpty() ? QRegion() : QRegion(area),
                   QWidget::RenderFlags(renderFlags));
    if (blurRadius > 0) {
        // With a ratio of 1 the painter works in device pixels, so the image is not scaled again.
        // The blur radius therefore counts device pixels too. The painter has to end before the
        // ratio is put back.
        pixmap.setDevicePixelRatio(1.0);
        QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter p(&pixmap);
        qt_blurImage(&p, image, blurRadius, true, false);
        p.end();
        pixmap.setDevicePixelRatio(ratio);
    }
    return pixmap;
}

QPixmap makeFilledPixmap(QSize logicalSize, double ratio, const QColor &color)
{
    // Rounded up so the pixmap covers the whole logical size: a width of 13 at ratio 1.25 is 16.25
    // and gives 17 pixels.
    QPixmap pixmap(int(std::ceil(logicalSize.width() * ratio)), int(std::ceil(logicalSize.height() * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(color);
    return pixmap;
}

void tintImage(QImage &image, const QColor &color)
{
    // The loop reads each pixel as a 32-bit QRgb, so other formats are converted first and the
    // caller's image changes its format.
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    const uint red = uint(color.red()), green = uint(color.green()), blue = uint(color.blue());
    const auto mul = [](uint c, uint a) {
        // Divides c * a by 255 without a division. For c = 200 and a = 128: 25600 + 100 + 128 =
        // 25828, and shifted right by 8 that is 100. With c = 255 the result is a itself, so a
        // channel never exceeds its alpha, as the premultiplied format requires.
        const uint t = c * a;
        return (t + (t >> 8) + 0x80) >> 8;
    };
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const uint a = uint(qAlpha(line[x]));
            if (premultiplied)
                line[x] = a ? qRgba(int(mul(red, a)), int(mul(green, a)), int(mul(blue, a)), int(a)) : 0u;
            else
                line[x] = qRgba(int(red), int(green), int(blue), int(a));
        }
    }
}
