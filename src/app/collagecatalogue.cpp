/*
 * Builds the list of collage templates in code: entry() fills a setting, preview() adds the
 * resource path of a numbered picture, and collageSettings() then decorates three finished entries
 * with overlay or background pictures. Those three are found by their position in the list, so
 * inserting, removing or moving a template means correcting the indexes as well.
 */
#include "app/collagecatalogue.h"

namespace {

const QSize kSquare(3264, 3264);
const QSize kLandscape(4096, 3072);
const QSize kPortrait(3072, 4096);

// Where rotations or zValues are given, they hold one value per cell, in cell order; an empty list
// leaves the template without any of its own.
Collage::Setting entry(const QString &preview, int cellCount, const QSize &canvas,
                       const QList<double> &rotations = {}, const QList<int> &zValues = {})
{
    Collage::Setting s;
    s.preview = preview;
    s.cellCount = cellCount;
    s.canvasSize = canvas;
    s.rotations = rotations;
    s.zValues = zValues;
    return s;
}

Collage::Setting preview(const char *name, int cellCount, const QSize &canvas,
                         const QList<double> &rotations = {}, const QList<int> &zValues = {})
{
    return entry(QStringLiteral(":/collage/preview/") + QLatin1String(name) + QStringLiteral(".png"),
                 cellCount, canvas, rotations, zValues);
}

QRectF wholeCanvas(const QSize &canvas)
{
    return QRectF(0, 0, canvas.width(), canvas.height());
}

} // namespace

QList<Collage::Setting> CollageCatalogue::collageSettings()
{
    // Positions count from 0 with the "no collage" entry, and "collage_09H" takes a place too, so
    // "collage_11" is at 12, "collage_12" at 13 and "collage_13" at 14.
    QList<Collage::Setting> list{
        entry(QStringLiteral(":/collage/none_collage.svg"), 1, kSquare),
        preview("collage_01", 4, kSquare),
        preview("collage_02", 5, kSquare),
        preview("collage_03", 5, kSquare, {}, {3, 2, 2, 2, 2}),
        preview("collage_04", 5, kSquare, {}, {3, 1, 1, 1, 1}),
        preview("collage_05", 4, kSquare),
        preview("collage_06", 5, kLandscape),
        preview("collage_07", 15, kLandscape),
        preview("collage_08", 9, kLandscape),
        preview("collage_09", 8, kPortrait),
        preview("collage_09H", 8, kLandscape),
        preview("collage_10", 4, kLandscape, {2.33, 12.47, -10.56, -32.68}, {3, 2, 2, 2}),
        preview("collage_11", 4, kPortrait),
        preview("collage_12", 2, kSquare, {}, {2, 2}),
        preview("collage_13", 7, kLandscape, {-6.51, -6.51, 3.23, 3.23, 9.95, 9.95, 0},
                {3, 3, 4, 4, 5, 5, 2}),
    };

    // A strip of tape over the seams, placed on a 900 x 1200 layout.
    Collage::Setting &tape = list[12];
    // The layout and the 3072 x 4096 canvas have the same proportions, so both axes scale by about
    // 3.413 and the tape keeps its shape: its left edge goes from 307.42 to about 1049, its top
    // from 394.47 to about 1346.
    const double w = tape.canvasSize.width();
    const double h = tape.canvasSize.height();
    tape.foregroundImage = QStringLiteral(":/collage/skotch.png");
    tape.foregroundRect = QRectF(w * 307.42 / 900, h * 394.47 / 1200, w * 285.14 / 900, h * 410.81 / 1200);

    Collage::Setting &post = list[13];
    post.backgroundImage = QStringLiteral(":/collage/insta_post.png");
    post.backgroundRect = wholeCanvas(post.canvasSize);

    Collage::Setting &posts = list[14];
    posts.foregroundImage = QStringLiteral(":/collage/instagram2.png");
    posts.foregroundRect = wholeCanvas(posts.canvasSize);

    return list;
}

Collage::Setting CollageCatalogue::defaultCollageSetting()
{
    // Builds the whole list to take one entry, which relies on the list never being empty.
    return collageSettings().first();
}
