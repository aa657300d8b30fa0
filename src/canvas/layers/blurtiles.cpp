#include "canvas/layers/blurtiles.h"

#include "canvas/gl/openglcontext.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

// A pass is of a block of up to PassTiles x PassTiles tiles, always of one
// size for a picture: the engine keeps its frame buffer and textures for the
// next pass, where each new size would cost new ones. Only the block's tiles
// a stroke needs are blurred: a press waits for the passes under its dab.
constexpr int TileSize = 32;
constexpr int PassTiles = 8;

} // namespace

class BlurTiles::Private
{
public:
    explicit Private(float radius) : radius(radius) {}

    void fit(const QSize &size)
    {
        if (size == pictureSize)
            return;
        pictureSize = size;
        image = QImage();
        columns = (size.width() + TileSize - 1) / TileSize;
        rows = (size.height() + TileSize - 1) / TileSize;
        made.assign(size_t(columns) * size_t(rows), false);
        reach = QSize();
    }

    std::vector<bool>::reference tile(int column, int row) { return made[size_t(row) * size_t(columns) + size_t(column)]; }

    // Of the tiles from (left, top) to (right, bottom).
    bool lacksAny(int left, int top, int right, int bottom)
    {
        for (int r = top; r <= bottom; ++r) {
            for (int c = left; c <= right; ++c) {
                if (!tile(c, r))
                    return true;
            }
        }
        return false;
    }

    // One pass over the block at (column, row) that blurs only its tiles in
    // tiles, a box of tile columns and rows; those the copy lacks go in.
    bool pass(OpenGLContext *engine, const QImage &picture, int column, int row, int across, int down,
              const QRect &tiles)
    {
        const QRect block(column * TileSize, row * TileSize, across * TileSize, down * TileSize);
        const QRect drawn(tiles.left() * TileSize, tiles.top() * TileSize, tiles.width() * TileSize,
                          tiles.height() * TileSize);
        QImage result = engine->blurImage(picture, radius, block, drawn);
        if (result.isNull())
            return false;
        reach = reach.expandedTo(engine->blurReach(picture.size(), radius));
        if (image.isNull()) {
            image = QImage(pictureSize, result.format());
            if (image.isNull())
                return false;
        }
        // The engine's way of blurring changed since the first tiles.
        if (result.format() != image.format())
            result = result.convertToFormat(image.format());
        if (result.isNull() || result.depth() != 32 || image.depth() != 32)
            return false;
        for (int r = tiles.top(); r <= tiles.bottom(); ++r) {
            for (int c = tiles.left(); c <= tiles.right(); ++c) {
                if (tile(c, r))
                    continue;
                const QRect area = QRect(c * TileSize, r * TileSize, TileSize, TileSize) & image.rect();
                const size_t bytes = size_t(area.width()) * 4;
                const int offset = area.left() - block.left();
                for (int y = area.top(); y <= area.bottom(); ++y) {
                    std::memcpy(image.scanLine(y) + size_t(area.left()) * 4,
                                result.constScanLine(y - block.top()) + size_t(offset) * 4, bytes);
                }
                tile(c, r) = true;
            }
        }
        return true;
    }

    const float radius;
    QSize pictureSize;
    int columns = 0;
    int rows = 0;
    std::vector<bool> made;
    QImage image;
    // Of the passes that made the tiles: how far a change of the picture
    // bears on them.
    QSize reach;
};

BlurTiles::BlurTiles(float radius)
    : d(new Private(radius))
{
}

BlurTiles::~BlurTiles() = default;

void BlurTiles::invalidate()
{
    std::fill(d->made.begin(), d->made.end(), false);
    d->reach = QSize();
}

void BlurTiles::invalidate(const QRect &changed)
{
    if (d->reach.isEmpty())
        return;
    const QRect reached = changed.adjusted(-d->reach.width(), -d->reach.height(), d->reach.width(), d->reach.height())
                          & QRect(QPoint(0, 0), d->pictureSize);
    if (reached.isEmpty())
        return;
    for (int r = reached.top() / TileSize; r <= reached.bottom() / TileSize; ++r) {
        for (int c = reached.left() / TileSize; c <= reached.right() / TileSize; ++c)
            d->tile(c, r) = false;
    }
}

void BlurTiles::clear()
{
    d->fit(QSize());
}

bool BlurTiles::ensure(OpenGLContext *engine, const QImage &picture, const QRect &area)
{
    d->fit(picture.size());
    const QRect wanted = area & picture.rect();
    if (wanted.isEmpty())
        return true;
    // The box of the missing tiles, blurred in as few passes as the block allows.
    int left = INT_MAX;
    int right = -1;
    int top = INT_MAX;
    int bottom = -1;
    for (int r = wanted.top() / TileSize; r <= wanted.bottom() / TileSize; ++r) {
        for (int c = wanted.left() / TileSize; c <= wanted.right() / TileSize; ++c) {
            if (d->tile(c, r))
                continue;
            left = std::min(left, c);
            right = std::max(right, c);
            top = std::min(top, r);
            bottom = std::max(bottom, r);
        }
    }
    if (right < 0)
        return true;
    if (!engine)
        return false;
    const int across = std::min(PassTiles, d->columns);
    const int down = std::min(PassTiles, d->rows);
    bool complete = true;
    for (int r = top; r <= bottom; r += down) {
        for (int c = left; c <= right; c += across) {
            // Kept within the grid: a block overhangs the picture by less than a tile.
            const int column = std::min(c, d->columns - across);
            const int row = std::min(r, d->rows - down);
            // Of the block, only the tiles in the box of the missing ones are
            // blurred; those made already come along, but never call for a pass.
            const QRect tiles(QPoint(std::max(column, left), std::max(row, top)),
                              QPoint(std::min(column + across - 1, right), std::min(row + down - 1, bottom)));
            const bool needed = d->lacksAny(tiles.left(), tiles.top(), tiles.right(), tiles.bottom());
            if (needed && !d->pass(engine, picture, column, row, across, down, tiles))
                complete = false;
        }
    }
    return complete;
}

const QImage &BlurTiles::image() const
{
    return d->image;
}
