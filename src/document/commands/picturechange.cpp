#include "document/commands/picturechange.h"

#include <QColorSpace>
#include <QImage>
#include <QRect>

#include <cstring>

namespace {

// Whole pixels of whole bytes and no colour table: a box of bytes stands for
// a box of pixels.
bool isByteAddressed(const QImage &image)
{
    return !image.isNull() && image.depth() % 8 == 0 && image.colorCount() == 0;
}

// Everything but the pixels is alike, so that a copy of one picture with the
// box pasted in is the other.
bool isComparable(const QImage &a, const QImage &b)
{
    return isByteAddressed(a) && a.size() == b.size() && a.format() == b.format()
           && a.dotsPerMeterX() == b.dotsPerMeterX() && a.dotsPerMeterY() == b.dotsPerMeterY()
           && a.offset() == b.offset() && a.devicePixelRatio() == b.devicePixelRatio()
           && a.colorSpace() == b.colorSpace() && a.text() == b.text();
}

qsizetype firstDifference(const uchar *a, const uchar *b, qsizetype size)
{
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 x;
        quint64 y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            break;
    }
    for (; i < size; ++i) {
        if (a[i] != b[i])
            return i;
    }
    return size;
}

qsizetype lastDifference(const uchar *a, const uchar *b, qsizetype size)
{
    qsizetype i = size;
    for (; i >= 8; i -= 8) {
        quint64 x;
        quint64 y;
        std::memcpy(&x, a + i - 8, 8);
        std::memcpy(&y, b + i - 8, 8);
        if (x != y)
            break;
    }
    for (--i; i >= 0; --i) {
        if (a[i] != b[i])
            return i;
    }
    return -1;
}

void paste(QImage &target, const QImage &part, const QPoint &at)
{
    const int bytesPerPixel = target.depth() / 8;
    const size_t bytes = size_t(part.width()) * size_t(bytesPerPixel);
    const qsizetype offset = qsizetype(at.x()) * bytesPerPixel;
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(target.scanLine(at.y() + y) + offset, part.constScanLine(y), bytes);
}

} // namespace

class PictureChange::Private : public QSharedData
{
public:
    bool fits(const QImage &shown) const
    {
        return shown.size() == size && shown.format() == format;
    }

    // The picture shown with the box pasted in, in a copy.
    QImage pasted(const QImage &shown, const QImage &part) const
    {
        if (rect.isEmpty())
            return shown;
        QImage result = shown.copy();
        if (!result.isNull())
            paste(result, part, rect.topLeft());
        return result;
    }

    bool partial = false;
    QSize size;
    QImage::Format format = QImage::Format_Invalid;
    QRect rect;
    // The box's pixels or the whole picture: before while the edit is done,
    // after while it is undone.
    QImage before;
    QImage after;
};

PictureChange::PictureChange()
    : d(new Private)
{
}

PictureChange::PictureChange(const QImage &before, const QImage &after)
    : d(new Private)
{
    d->size = after.size();
    d->format = after.format();
    d->rect = after.rect();
    d->before = before;
    if (!isComparable(before, after))
        return;
    const QRect changed = changedRect(before, after);
    // A box of half the picture or more, before and after, holds as much as
    // the whole picture.
    if (2 * qint64(changed.width()) * changed.height() >= qint64(d->size.width()) * d->size.height())
        return;
    const QImage part = changed.isEmpty() ? QImage() : before.copy(changed);
    // Without memory for the box the whole picture stays.
    if (!changed.isEmpty() && part.isNull())
        return;
    d->partial = true;
    d->rect = changed;
    d->before = part;
}

PictureChange::PictureChange(const PictureChange &other) = default;
PictureChange &PictureChange::operator=(const PictureChange &other) = default;
PictureChange::~PictureChange() = default;

QImage PictureChange::undo(const QImage &shown)
{
    if (!d->partial) {
        d->after = shown;
        return d->before;
    }
    d->after = QImage();
    if (!d->fits(shown))
        return QImage();
    if (!d->rect.isEmpty()) {
        d->after = shown.copy(d->rect);
        if (d->after.isNull())
            return QImage();
    }
    return d->pasted(shown, d->before);
}

QImage PictureChange::redo(const QImage &shown)
{
    QImage after;
    if (!d->partial)
        after = d->after;
    else if (d->fits(shown) && (!d->after.isNull() || d->rect.isEmpty()))
        after = d->pasted(shown, d->after);
    d->after = QImage();
    return after;
}

bool PictureChange::isPartial() const
{
    return d->partial;
}

QRect PictureChange::rect() const
{
    return d->rect;
}

QRect PictureChange::changedRect(const QImage &before, const QImage &after)
{
    if (!isByteAddressed(before) || before.size() != after.size() || before.format() != after.format())
        return QRect();
    const int width = before.width();
    const int height = before.height();
    const int bytesPerPixel = before.depth() / 8;
    const qsizetype rowBytes = qsizetype(width) * bytesPerPixel;
    auto rowDiffers = [&](int y) {
        return std::memcmp(before.constScanLine(y), after.constScanLine(y), size_t(rowBytes)) != 0;
    };
    int top = 0;
    while (top < height && !rowDiffers(top))
        ++top;
    if (top == height)
        return QRect();
    int bottom = height - 1;
    while (bottom > top && !rowDiffers(bottom))
        --bottom;

    // Each row only needs looking at beyond the columns found so far.
    int left = width;
    int right = -1;
    for (int y = top; y <= bottom && (left > 0 || right < width - 1); ++y) {
        const uchar *a = before.constScanLine(y);
        const uchar *b = after.constScanLine(y);
        const qsizetype first = firstDifference(a, b, qsizetype(left) * bytesPerPixel);
        if (first < qsizetype(left) * bytesPerPixel)
            left = int(first / bytesPerPixel);
        const qsizetype from = qsizetype(right + 1) * bytesPerPixel;
        const qsizetype last = lastDifference(a + from, b + from, rowBytes - from);
        if (last >= 0)
            right = int((from + last) / bytesPerPixel);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}
