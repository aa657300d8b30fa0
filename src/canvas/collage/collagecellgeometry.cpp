/*
 * Computes the cell outlines and icon positions of the built-in collage templates from the canvas
 * size. buildCellGeometry finds the name in kTemplates and calls its builder: boxCells for the
 * tables of rectangles and ellipses, a function of its own for the shapes cut from polygons or a
 * heart. Every builder adds its cells through addCell, so the order of adding is the cell index.
 * No state is kept between calls, and the tables are constant.
 */
#include "canvas/collage/collagecellgeometry.h"

#include <QPolygonF>
#include <QRectF>

#include <cstddef>

namespace Collage {

namespace {

using Geometry = QMap<int, CellGeometry>;

// Templates are laid out on a design grid: one unit is W / columns across and
// H / rows down. A value n on the grid is canvas * n / parts, so that "W/3"
// and "W*2/3" come out exactly as they would written by hand.
struct Grid
{
    double columns;
    double rows;
};

// The product is formed before the division, so with whole numbers only the last step can round.
// parts must not be zero.
double along(double canvas, double n, double parts)
{
    return canvas * n / parts;
}

// On a 1200 x 900 canvas with a 3 x 3 grid, the point (1, 1) becomes (400, 300). Both axes scale
// separately, so shapes stretch with the canvas.
QPointF gridPoint(const QSizeF &canvas, const Grid &grid, double x, double y)
{
    return {along(canvas.width(), x, grid.columns), along(canvas.height(), y, grid.rows)};
}

QRectF gridRect(const QSizeF &canvas, const Grid &grid, double x, double y, double w, double h)
{
    return {gridPoint(canvas, grid, x, y),
            QSizeF(along(canvas.width(), w, grid.columns), along(canvas.height(), h, grid.rows))};
}

// Nothing is ever removed from the map, so its size is the next free index: 0, 1, 2 and so on.
// Reordering a table therefore renumbers its cells.
void addCell(Geometry &cells, const QPainterPath &path)
{
    cells.insert(cells.size(), {path, path.boundingRect().center()});
}

// For cells where the middle of the bounding box is a poor place for the icon. A corner triangle
// of collage_02 has that point on its slanted edge.
void addCell(Geometry &cells, const QPainterPath &path, const QPointF &iconCenter)
{
    cells.insert(cells.size(), {path, iconCenter});
}

// --- Rectangles and ellipses on a grid --------------------------------------

enum class Shape { Rect, Ellipse };

// Top-left corner and size in units of the template's grid; the numbers mean nothing without that
// grid.
struct BoxCell
{
    Shape shape;
    double x, y, w, h;
};

// Holds a pointer to the table and not a copy, so the table must outlive it; the ones used here
// are static.
struct BoxTemplate
{
    Grid grid;
    const BoxCell *cells;
    int count;
};

constexpr Shape R = Shape::Rect;
constexpr Shape E = Shape::Ellipse;

const BoxCell kCollage01[] = {
    {R, 0, 0, 1, 1},
    {R, 1, 0, 1, 1},
    {R, 0, 1, 1, 1},
    {R, 1, 1, 1, 1},
};

// One cell across the top third, then three columns of two thirds: at 900 x 900 that is 900 x 300
// over three of 300 x 600.
const BoxCell kCollage05[] = {
    {R, 0, 0, 3, 1},
    {R, 0, 1, 1, 2},
    {R, 1, 1, 1, 2},
    {R, 2, 1, 1, 2},
};

const BoxCell kCollage06[] = {
    {R, 0, 0, 1, 1},
    {R, 1, 0, 1, 1},
    {R, 2, 0, 1, 1},
    {R, 3, 0, 1, 1},
    {R, 4, 0, 1, 1},
};

// The centre picture, then the ring clockwise from the top-left corner.
const BoxCell kCollage07[] = {
    {R, 1, 1, 3, 2},
    {R, 0, 0, 1, 1}, {R, 1, 0, 1, 1}, {R, 2, 0, 1, 1}, {R, 3, 0, 1, 1}, {R, 4, 0, 1, 1},
    {R, 4, 1, 1, 1}, {R, 4, 2, 1, 1}, {R, 4, 3, 1, 1},
    {R, 3, 3, 1, 1}, {R, 2, 3, 1, 1}, {R, 1, 3, 1, 1},
    {R, 0, 3, 1, 1}, {R, 0, 2, 1, 1}, {R, 0, 1, 1, 1},
};

// Twelve columns let rows with different splits share one grid: 5 + 2 + 5, four times 3, and 8 +
// 4. The row heights 2 + 1 + 2 fill the five rows.
const BoxCell kCollage08[] = {
    {R, 0, 0, 5, 2},
    {R, 5, 0, 2, 2},
    {R, 7, 0, 5, 2},
    {R, 0, 2, 3, 1},
    {R, 3, 2, 3, 1},
    {R, 6, 2, 3, 1},
    {R, 9, 2, 3, 1},
    {R, 0, 3, 8, 2},
    {R, 8, 3, 4, 2},
};

// Direct fractions of the canvas on a 1 x 1 grid. The cells leave margins, and cell 0 overlaps the
// edges of cells 1 and 2.
const BoxCell kCollage10[] = {
    {R, 0.3791333333333333, 0.4949777777777778, 0.5607916666666667, 0.42005555555555557},
    {R, 0.7016916666666666, 0.017666666666666667, 0.27416666666666667, 0.48667777777777776},
    {R, 0.225, 0.10483333333333333, 0.26084166666666664, 0.46303333333333335},
    {R, 0.025833333333333333, 0.6174555555555556, 0.21215833333333334, 0.3766},
};

// The left column splits at 0.45 and the right one at about 0.512; the two heights of each column
// must add up to 1 to leave no gap.
const BoxCell kCollage11[] = {
    {R, 0, 0, 0.5, 0.45},
    {R, 0.5, 0, 0.5, 0.5116666666666667},
    {R, 0, 0.45, 0.5, 0.55},
    {R, 0.5, 0.5116666666666667, 0.5, 0.48833333333333334},
};

// A full-width band with 174 units free above and below (174 + 852 + 174 = 1200). The dot ends at
// 138, above the band, and is round only on a square canvas.
const BoxCell kCollage12[] = {
    {R, 0, 174, 1200, 852},
    {E, 36, 36, 102, 102},
};

// Photo 450 x 338.4, dot 38.4 x 38.4.
const BoxCell kCollage13[] = {
    {R, 32.34, 457.36, 450, 338.4},
    {E, 39.61, 404.6, 38.4, 38.4},
    {R, 350.75, 95.7, 450, 338.4},
    {E, 366.84, 44.92, 38.4, 38.4},
    {R, 723.67, 328.82, 450, 338.4},
    {E, 745.59, 282.28, 38.4, 38.4},
    {R, 0, 0, 1200, 900},
};

// Taking the array by reference lets the compiler deduce N, so the count follows the table when
// rows are added or removed.
template <std::size_t N>
constexpr BoxTemplate boxTemplate(double columns, double rows, const BoxCell (&cells)[N])
{
    return {{columns, rows}, cells, int(N)};
}

// Each grid must match the units of its table: cells reaching to 3 across need 3 columns to end at
// the canvas edge.
const BoxTemplate kBox01 = boxTemplate(2, 2, kCollage01);
const BoxTemplate kBox05 = boxTemplate(3, 3, kCollage05);
const BoxTemplate kBox06 = boxTemplate(5, 1, kCollage06);
const BoxTemplate kBox07 = boxTemplate(5, 4, kCollage07);
const BoxTemplate kBox08 = boxTemplate(12, 5, kCollage08);
const BoxTemplate kBox10 = boxTemplate(1, 1, kCollage10);
const BoxTemplate kBox11 = boxTemplate(1, 1, kCollage11);
const BoxTemplate kBox12 = boxTemplate(1200, 1200, kCollage12);
const BoxTemplate kBox13 = boxTemplate(1200, 900, kCollage13);

Geometry boxCells(const BoxTemplate &t, const QSizeF &canvas)
{
    Geometry cells;
    for (int i = 0; i < t.count; ++i) {
        const BoxCell &c = t.cells[i];
        const QRectF box = gridRect(canvas, t.grid, c.x, c.y, c.w, c.h);
        QPainterPath path;
        if (c.shape == Shape::Rect)
            path.addRect(box);
        else
            path.addEllipse(box);
        addCell(cells, path);
    }
    return cells;
}

// --- Polygons ----------------------------------------------------------------

struct GridPoint
{
    double x, y;
};

const Grid kHalves{2, 2};

// Icon centres of the four corner cells of collage_02, _03 and _04.
const Grid kIconGrid900{900, 900};
// Order is top left, top right, bottom left, bottom right. kQuarters and the triangles in
// kCollage02 keep the same order, because one loop index serves both tables.
const GridPoint kCornerIcons[] = {{119, 99}, {752, 99}, {119, 693}, {752, 693}};

// The diamond, then the four corner triangles; the first point closes each.
const GridPoint kCollage02[][5] = {
    {{1, 0}, {2, 1}, {1, 2}, {0, 1}, {1, 0}},
    {{0, 0}, {0, 1}, {1, 0}, {0, 0}},
    {{1, 0}, {2, 0}, {2, 1}, {1, 0}},
    {{0, 1}, {0, 2}, {1, 2}, {0, 1}},
    {{2, 1}, {2, 2}, {1, 2}, {2, 1}},
};
// Triangles leave the fifth point of their row at (0, 0). These counts keep that filler from being
// read as a corner.
const int kCollage02Points[] = {5, 4, 4, 4, 4};

const BoxCell kQuarters[] = {
    {R, 0, 0, 1, 1},
    {R, 1, 0, 1, 1},
    {R, 0, 1, 1, 1},
    {R, 1, 1, 1, 1},
};

// addPolygon does not close the outline, so the points must repeat the first one at the end if the
// last edge is to be part of the path.
QPainterPath gridPolygon(const QSizeF &canvas, const Grid &grid, const GridPoint *points, int count)
{
    QPolygonF polygon;
    for (int i = 0; i < count; ++i)
        polygon << gridPoint(canvas, grid, points[i].x, points[i].y);
    QPainterPath path;
    path.addPolygon(polygon);
    return path;
}

QPointF cornerIcon(const QSizeF &canvas, int corner)
{
    return gridPoint(canvas, kIconGrid900, kCornerIcons[corner].x, kCornerIcons[corner].y);
}

// The diamond is cell 0 with its icon in the middle; triangle i takes corner icon i - 1.
Geometry collage02(const QSizeF &canvas)
{
    Geometry cells;
    addCell(cells, gridPolygon(canvas, kHalves, kCollage02[0], kCollage02Points[0]));
    for (int i = 1; i < 5; ++i)
        addCell(cells, gridPolygon(canvas, kHalves, kCollage02[i], kCollage02Points[i]),
                cornerIcon(canvas, i - 1));
    return cells;
}

// A centre cell over the four quarters, each quarter losing the centre's area.
Geometry centreOverQuarters(const QSizeF &canvas, const QPainterPath &centre,
                            const QPointF &centreIcon)
{
    Geometry cells;
    addCell(cells, centre, centreIcon);
    for (int i = 0; i < 4; ++i) {
        const BoxCell &q = kQuarters[i];
        QPainterPath quarter;
        quarter.addRect(gridRect(canvas, kHalves, q.x, q.y, q.w, q.h));
        // Cutting the centre out keeps the cells from overlapping, so each point of the canvas
        // belongs to one cell only, edges aside.
        addCell(cells, quarter.subtracted(centre), cornerIcon(canvas, i));
    }
    return cells;
}

// On 1200 x 900 the inset is 204 and the diamond's corners are (600, 204), (996, 450), (600, 696)
// and (204, 450). The inset must stay below half the height for the top corner to lie above the
// bottom one.
Geometry collage03(const QSizeF &canvas)
{
    const double w = canvas.width();
    const double h = canvas.height();
    // The inset follows the width on both axes.
    const double d = 0.17 * w;
    QPainterPath diamond;
    diamond.addPolygon(QPolygonF(QVector<QPointF>{{w / 2, d}, {w - d, h / 2}, {w / 2, h - d}, {d, h / 2}, {w / 2, d}}));
    return centreOverQuarters(canvas, diamond, diamond.boundingRect().center());
}

Geometry collage04(const QSizeF &canvas)
{
    const QPointF centre(canvas.width() / 2, canvas.height() / 2);
    const QPainterPath heart = heartPath(centre, QSizeF(0.8 * canvas.width(), 0.8 * canvas.height()));
    return centreOverQuarters(canvas, heart, centre);
}

// collage_09: named points as fractions n / parts of W and H.
struct Fraction
{
    double n, parts;
};

struct NamedPoint
{
    Fraction x, y;
};

// The values index kPoints09, so both lists must keep the same order.
enum Point09 { C, T1, TR, R1, R2, R3, BR, B1, BL, L1, L2, TL };

const NamedPoint kPoints09[] = {
    /* C  */ {{1, 2}, {1, 2}},
    /* T1 */ {{5, 12}, {0, 1}},
    /* TR */ {{1, 1}, {0, 1}},
    /* R1 */ {{1, 1}, {1, 30}},
    /* R2 */ {{1, 1}, {5, 12}},
    /* R3 */ {{1, 1}, {0.75, 1}},
    /* BR */ {{1, 1}, {1, 1}},
    /* B1 */ {{0.58, 1}, {1, 1}},
    /* BL */ {{0, 1}, {1, 1}},
    /* L1 */ {{0, 1}, {5, 6}},
    /* L2 */ {{0, 1}, {1, 3}},
    /* TL */ {{0, 1}, {0, 1}},
};

// One cell between the centre point and the canvas edge, listed without repeating its first point.
// Only the first count entries are valid; a triangle's fourth is filler.
struct Ray
{
    Point09 points[4];
    int count;
    GridPoint icon;
};

const Grid kIconGrid09{900, 1200};

// Clockwise from the top left. Neighbours share a border point, such as T1 or R1, which keeps the
// ring free of gaps. Entry i becomes cell i + 1, after the centre.
const Ray kRays09[] = {
    {{TL, T1, C, L2}, 4, {150, 141}},
    {{T1, TR, R1, C}, 4, {600, 141}},
    {{R1, R2, C}, 3, {783, 341}},
    {{R2, R3, C}, 3, {781, 641}},
    {{R3, BR, B1, C}, 4, {720, 1100}},
    {{B1, BL, L1, C}, 4, {248, 1100}},
    {{L1, L2, C}, 3, {91, 641}},
};

// On a 900 x 1200 canvas R1 is (900, 40), as its y is 1/30 of the height.
QPointF namedPoint(const QSizeF &canvas, Point09 name)
{
    const NamedPoint &p = kPoints09[name];
    return {along(canvas.width(), p.x.n, p.x.parts), along(canvas.height(), p.y.n, p.y.parts)};
}

Geometry collage09(const QSizeF &canvas)
{
    // The centre inset follows the width on all four sides.
    const double q = 0.25 * canvas.width();
    // At 900 x 1200 the inset is 225, so the centre runs from (225, 225) to (675, 975). The height
    // must exceed half the width to leave a centre at all.
    QPainterPath centre;
    centre.addPolygon(QPolygonF(QRectF(0, 0, canvas.width(), canvas.height()).adjusted(q, q, -q, -q)));

    Geometry cells;
    addCell(cells, centre);
    for (const Ray &ray : kRays09) {
        QPolygonF polygon;
        for (int i = 0; i < ray.count; ++i)
            polygon << namedPoint(canvas, ray.points[i]);
        QPainterPath path;
        path.addPolygon(polygon);
        addCell(cells, path.subtracted(centre), gridPoint(canvas, kIconGrid09, ray.icon.x, ray.icon.y));
    }
    return cells;
}

// --- Selection by name -------------------------------------------------------

struct Template
{
    const char *name;
    Geometry (*build)(const QSizeF &canvas);
};

// Lambdas without captures convert to the plain function pointer in build. Two names may share a
// builder, as collage_09 and collage_09H do.
const Template kTemplates[] = {
    {"collage_01", [](const QSizeF &s) { return boxCells(kBox01, s); }},
    {"collage_02", collage02},
    {"collage_03", collage03},
    {"collage_04", collage04},
    {"collage_05", [](const QSizeF &s) { return boxCells(kBox05, s); }},
    {"collage_06", [](const QSizeF &s) { return boxCells(kBox06, s); }},
    {"collage_07", [](const QSizeF &s) { return boxCells(kBox07, s); }},
    {"collage_08", [](const QSizeF &s) { return boxCells(kBox08, s); }},
    {"collage_09", collage09},
    {"collage_09H", collage09},
    {"collage_10", [](const QSizeF &s) { return boxCells(kBox10, s); }},
    {"collage_11", [](const QSizeF &s) { return boxCells(kBox11, s); }},
    {"collage_12", [](const QSizeF &s) { return boxCells(kBox12, s); }},
    {"collage_13", [](const QSizeF &s) { return boxCells(kBox13, s); }},
};

// --- Heart -------------------------------------------------------------------

// In units of the half width a and half height b, relative to the centre:
// the bottom tip, then six cubic segments of two controls and an end point.
const GridPoint kHeartStart{0, 1};
// Each segment starts where the one before ended, and the last returns to the tip, closing the
// outline. y grows downwards, so the notch at -0.772 lies near the top.
const GridPoint kHeartCubics[][3] = {
    {{0.585, 0.563}, {1, 0}, {1, -0.4}},
    {{1, -0.736}, {0.758, -1}, {0.45, -1}},
    {{0.276, -1}, {0.109, -0.912}, {0, -0.772}},
    {{-0.109, -0.912}, {-0.276, -1}, {-0.45, -1}},
    {{-0.758, -1}, {-1, -0.736}, {-1, -0.4}},
    {{-1, 0}, {-0.585, 0.563}, {0, 1}},
};

} // namespace

// The name must match exactly, including case; otherwise the map comes back empty.
QMap<int, CellGeometry> buildCellGeometry(const QString &name, const QSizeF &canvasSize)
{
    for (const Template &t : kTemplates) {
        if (name == QLatin1String(t.name))
            return t.build(canvasSize);
    }
    return {};
}

// Built around the origin and moved to the centre last. For a size of 800 x 600 at (600, 450) the
// factors are 400 and 300, which puts the tip at (600, 750).
QPainterPath heartPath(const QPointF &center, const QSizeF &size)
{
    const double a = size.width() / 2;
    const double b = size.height() / 2;
    const auto at = [a, b](const GridPoint &p) { return QPointF(p.x * a, p.y * b); };

    QPainterPath path;
    path.moveTo(at(kHeartStart));
    for (const auto &cubic : kHeartCubics)
        path.cubicTo(at(cubic[0]), at(cubic[1]), at(cubic[2]));
    return path.translated(center);
}

} // namespace Collage
