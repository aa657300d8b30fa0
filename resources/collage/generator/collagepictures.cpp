/*
 * Paints the pictures that go over or under the cells of some collage templates: a strip of tape,
 * one post page and a stack of post cards. Each starts as a transparent premultiplied image, is
 * painted with antialiasing and is returned as plain ARGB32. The two kinds of post are drawn in
 * layout units scaled to the canvas, while the cell outlines they get from PlacedCells are in
 * canvas pixels. Holes are cut after the painting they go through, because anything painted later
 * would cover them again.
 */
#include "collagepictures.h"

#include "placedcells.h"

#include "canvas/collage/collagecellgeometry.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

const QColor kCard(0xff, 0xff, 0xff);
const QColor kCardEdge(0xd8, 0xdb, 0xe0);
const QColor kText(0x26, 0x26, 0x26);
const QColor kSubText(0xa8, 0xac, 0xb3);
const QColor kRingFrom(0xf5, 0x9e, 0x2e);
const QColor kRingTo(0xd6, 0x2e, 0x8a);

// A new QImage holds undefined pixels, so the fill is needed. The alpha channel is what lets cut()
// make holes.
QImage transparent(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// `hole` is in canvas pixels while the caller's painter may be scaled, so the transform is reset
// for the fill. Clear mode ignores the brush colour and erases to transparent. The save and
// restore give the caller its transform and composition mode back.
void cut(QPainter &p, const QPainterPath &hole)
{
    p.save();
    p.resetTransform();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillPath(hole, Qt::black);
    p.restore();
}

// A corner radius of half the height gives round ends. Like the other drawing helpers it leaves
// its pen and brush on the painter, so each of them sets both before it draws.
void bar(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

// Heart, speech bubble, paper plane and bookmark outlines, in a row that
// starts at `origin`; `size` is one icon's height.
void actionIcons(QPainter &p, const QPointF &origin, double size, double bookmarkX)
{
    QPen pen(kText, size * 0.09);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);

    // Distance between icon centres: at size 46 it is 73.6, so a row starting at x = 36 has its
    // centres at 59, 132.6 and 206.2.
    const double step = size * 1.6;
    const QPointF c0 = origin + QPointF(size / 2, size / 2);
    p.drawPath(Collage::heartPath(c0, QSizeF(size, size * 0.9)));

    const QPointF c1 = c0 + QPointF(step, 0);
    QPainterPath bubble;
    bubble.addEllipse(c1, size * 0.47, size * 0.45);
    // The tail overlaps the ellipse. Uniting the two drops the lines inside, so the pen strokes
    // one continuous outline.
    QPainterPath tail;
    tail.moveTo(c1 + QPointF(-size * 0.38, size * 0.2));
    tail.lineTo(c1 + QPointF(-size * 0.5, size * 0.5));
    tail.lineTo(c1 + QPointF(-size * 0.12, size * 0.42));
    p.drawPath(bubble.united(tail));

    const QPointF c2 = c1 + QPointF(step, 0);
    p.drawPolygon(QPolygonF(QVector<QPointF>{c2 + QPointF(-size * 0.5, -size * 0.42), c2 + QPointF(size * 0.5, -size * 0.42),
                            c2 + QPointF(-size * 0.05, size * 0.5), c2 + QPointF(-size * 0.12, -size * 0.05)}));
    // The fold, from the polygon's inner corner to its right tip.
    p.drawLine(c2 + QPointF(-size * 0.12, -size * 0.05), c2 + QPointF(size * 0.5, -size * 0.42));

    // `bookmarkX` is the left edge, and only the height comes from `origin`. The fourth point, at
    // 0.72 of the height, makes the notch in the lower edge.
    const QPointF b(bookmarkX, origin.y());
    p.drawPolygon(QPolygonF(QVector<QPointF>{b, b + QPointF(size * 0.7, 0), b + QPointF(size * 0.7, size),
                            b + QPointF(size * 0.35, size * 0.72), b + QPointF(0, size)}));
}

// Centres are 3.2 radii apart, which leaves 1.2 radii between dots: radius 6 around x = 1140 gives
// 1120.8, 1140 and 1159.2.
void moreDots(QPainter &p, const QPointF &centre, double radius)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kText);
    for (int i = -1; i <= 1; ++i)
        p.drawEllipse(centre + QPointF(i * radius * 3.2, 0), radius, radius);
}

void ring(QPainter &p, const QRectF &avatar, double width)
{
    QLinearGradient g(avatar.bottomLeft(), avatar.topRight());
    g.setColorAt(0, kRingFrom);
    g.setColorAt(1, kRingTo);
    p.setPen(QPen(QBrush(g), width));
    p.setBrush(Qt::NoBrush);
    // The pen is centred on the ellipse, so the ring starts 0.7 of its width outside the avatar.
    // Width 5 gives a gap of 6 and a ring from 3.5 to 8.5 units out.
    const double gap = width * 1.2;
    p.drawEllipse(avatar.adjusted(-gap, -gap, gap, gap));
}

// The list is sorted by stacking, so a cell's position in it is not its index. The pointer leads
// into the caller's list and lasts only as long as that list stays unchanged; null means no such
// cell.
const PlacedCells::Cell *cellAt(const QVector<PlacedCells::Cell> &cells, int index)
{
    for (const PlacedCells::Cell &c : cells) {
        if (c.index == index)
            return &c;
    }
    return nullptr;
}

} // namespace

QImage CollagePictures::tape(const QSize &size)
{
    QImage image = transparent(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Laid along the diagonal, short enough that both torn ends stay inside.
    const double angle = qRadiansToDegrees(std::atan2(double(size.height()), double(size.width())));
    const double width = std::min(size.width(), size.height()) * 0.32;
    const double c = std::cos(qDegreesToRadians(angle));
    const double s = std::sin(qDegreesToRadians(angle));
    // A strip of length L turned by the angle is L * c + width * s wide and L * s + width * c
    // high. Solving both for L and taking the smaller keeps it inside, with 3% to spare. For 100 x
    // 100 the width is 32 and the length about 106.
    const double length = std::min((size.width() - width * s) / c, (size.height() - width * c) / s) * 0.97;

    p.translate(size.width() / 2.0, size.height() / 2.0);
    p.rotate(angle);

    const int teeth = 9;
    QPolygonF strip;
    // Down the left end, then up the right one, so the polygon does not cross itself. Odd points
    // move inwards by 4% of the width, which makes the torn edge.
    for (int i = 0; i <= teeth; ++i)
        strip << QPointF(-length / 2 + (i % 2 ? width * 0.04 : 0), -width / 2 + width * i / teeth);
    for (int i = 0; i <= teeth; ++i)
        strip << QPointF(length / 2 - (i % 2 ? width * 0.04 : 0), width / 2 - width * i / teeth);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf1, 0xe6, 0xc4, 205));
    p.drawPolygon(strip);
    // The gradient is in the strip's own turned coordinates, so it runs across the tape's width.
    QLinearGradient sheen(0, -width / 2, 0, width / 2);
    sheen.setColorAt(0, QColor(255, 255, 255, 70));
    sheen.setColorAt(0.35, QColor(255, 255, 255, 10));
    sheen.setColorAt(1, QColor(255, 255, 255, 45));
    p.setBrush(sheen);
    p.drawPolygon(strip);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage CollagePictures::post(const Collage::Setting &setting)
{
    const QVector<PlacedCells::Cell> cells = PlacedCells::of(setting);
    QImage image = transparent(setting.canvasSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), kCard);

    // Drawn on the template's 1200 x 1200 layout.
    p.scale(setting.canvasSize.width() / 1200.0, setting.canvasSize.height() / 1200.0);
    ring(p, QRectF(36, 36, 102, 102), 5);
    bar(p, QRectF(166, 66, 260, 20), kText);
    bar(p, QRectF(166, 100, 170, 16), kSubText);
    moreDots(p, QPointF(1140, 87), 6);
    actionIcons(p, QPointF(36, 1052), 46, 1118);
    bar(p, QRectF(36, 1128, 230, 18), kText);
    bar(p, QRectF(36, 1160, 520, 16), kSubText);

    // The outlines already have canvas size; cut() drops the scale set above.
    for (const PlacedCells::Cell &c : cells)
        cut(p, c.outline);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage CollagePictures::posts(const Collage::Setting &setting)
{
    const QVector<PlacedCells::Cell> cells = PlacedCells::of(setting);
    QImage image = transparent(setting.canvasSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Cells 0, 2, 4 are the photos, each followed by its avatar; the cards stack
    // like their photos, so a higher card hides what lies under it.
    const double unit = setting.canvasSize.width() / 1200.0;
    QVector<int> photos{0, 2, 4};
    // Cells without a stacking value count as 2, as in PlacedCells, and equal values keep the
    // order 0, 2, 4.
    std::stable_sort(photos.begin(), photos.end(), [&](int a, int b) {
        return setting.zValues.value(a, 2) < setting.zValues.value(b, 2);
    });
    for (int photo : photos) {
        const PlacedCells::Cell *picture = cellAt(cells, photo);
        const PlacedCells::Cell *avatar = cellAt(cells, photo + 1);
        if (!picture || !avatar)
            continue;
        // The frame before rotation: the bounding rectangle of the turned outline would be larger
        // than the photo.
        const QRectF frame = Collage::buildCellGeometry(QStringLiteral("collage_13"), QSizeF(setting.canvasSize))
                                 .value(photo).path.boundingRect();
        // Back to layout units, since the painter scales by `unit` again: on a 2400 wide canvas an
        // 800 pixel frame gives 400.
        const double w = frame.width() / unit;
        const double h = frame.height() / unit;

        // Card coordinates: the photo's top-left corner, turned with the photo, in layout units.
        p.save();
        p.translate(frame.topLeft());
        // Turning about the frame's top-left corner matches PlacedCells, so the card lines up with
        // its hole.
        p.rotate(picture->rotation);
        p.scale(unit, unit);
        const QRectF card(-12, -64, w + 24, h + 64 + 56);
        p.setPen(QPen(kCardEdge, 1.2));
        p.setBrush(kCard);
        p.drawRoundedRect(card, 8, 8);
        bar(p, QRectF(66, -44, 118, 11), kText);
        bar(p, QRectF(66, -27, 78, 9), kSubText);
        moreDots(p, QPointF(w - 20, -32), 2.6);
        actionIcons(p, QPointF(4, h + 10), 20, w - 18);
        bar(p, QRectF(4, h + 40, 150, 8), kSubText);
        p.restore();

        // Cut before the next card is drawn, so that a higher card can close the part of the hole
        // it covers.
        cut(p, picture->outline);
        cut(p, avatar->outline);
    }
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}
