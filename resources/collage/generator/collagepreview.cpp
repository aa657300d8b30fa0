/*
 * Draws a small picture of a collage template: background picture, then the cells from the bottom
 * of the stack up, then the foreground picture. Both public methods share draw(), which works in
 * canvas coordinates and lets the painter scale them down to the preview.
 */
#include "collagepreview.h"

#include "placedcells.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

const QColor kFrame(0x2b, 0x30, 0x3a);
const QColor kTiles[] = {QColor(0xc8, 0xd6, 0xe5), QColor(0xe6, 0xd3, 0xbd), QColor(0xcd, 0xe2, 0xc8),
                         QColor(0xdd, 0xc9, 0xe0)};
const qreal kOutline = 2.0;   // preview pixels

void drawPicture(QPainter &p, const QHash<QString, QImage> &pictures, const QString &path, const QRectF &rect)
{
    // A path that is not in the hash gives a null image, which is skipped; renderCells passes an
    // empty hash and so draws cells alone.
    const QImage image = pictures.value(path);
    if (path.isEmpty() || image.isNull())
        return;
    // The layer places pictures on whole canvas pixels.
    p.drawImage(QRectF(rect.toRect()), image);
}

QImage draw(const Collage::Setting &setting, const QSizeF &canvas, const QHash<QString, QImage> &pictures,
            int longSide)
{
    // A 1200 x 900 canvas with a long side of 160 gives a 160 x 120 preview.
    const double scale = longSide / std::max(canvas.width(), canvas.height());
    QImage image(int(std::lround(canvas.width() * scale)), int(std::lround(canvas.height() * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(kFrame);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(scale, scale);

    drawPicture(p, pictures, setting.backgroundImage, setting.backgroundRect);
    QPen outline(kFrame, kOutline);
    // A cosmetic pen ignores the painter's scale, so the outline stays 2 preview pixels wide on
    // any canvas.
    outline.setCosmetic(true);
    outline.setJoinStyle(Qt::MiterJoin);
    for (const PlacedCells::Cell &cell : PlacedCells::of(setting, canvas)) {
        // Colours repeat after the fourth: cell 5 gets the second tile.
        p.fillPath(cell.outline, kTiles[cell.index % int(std::size(kTiles))]);
        p.strokePath(cell.outline, outline);
    }
    drawPicture(p, pictures, setting.foregroundImage, setting.foregroundRect);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage CollagePreview::render(const Collage::Setting &setting, const QHash<QString, QImage> &pictures,
                              int longSide)
{
    return draw(setting, QSizeF(setting.canvasSize), pictures, longSide);
}

QImage CollagePreview::renderCells(const Collage::Setting &setting, const QSizeF &canvas, int longSide)
{
    return draw(setting, canvas, {}, longSide);
}
