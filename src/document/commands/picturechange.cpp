#include "document/commands/picturechange.h"

#include <QColorSpace>
#include <QImage>
#include <QLoggingCategory>
#include <QRect>

#include <cstring>

namespace {

Q_LOGGING_CATEGORY(lcHistory, "editor.history", QtInfoMsg)

// Whole pixels of whole bytes and no colour table: a box of bytes stands for
// a box of pixels.
bool isByteAddressed(const QImage &image)
{
    return !image.isNull() && image.depth() % 8 == 0 && image.colorCount() == 0;
}

// Everything but the pixels and their format is alike, so that a copy of one
// picture in the other's format with the box pasted in is the other.
bool isComparable(const QImage &a, const QImage &b)
{
    return isByteAddressed(a) && isByteAddressed(b) && a.size() == b.size()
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

// A 64-bit mix of the picture's size, format and pixel bytes (row padding
// left out): a picture that differs from another in any pixel gives another
// value but for a chance too small to count.
quint64 fingerprint(const QImage &image)
{
    if (image.isNull())
        return 0;
    constexpr quint64 prime = 0x9e3779b97f4a7c15ULL;
    auto mix = [](quint64 h, quint64 v) {
        h ^= v + prime + (h << 6) + (h >> 2);
        return h * 0xff51afd7ed558ccdULL;
    };
    quint64 lanes[4] = {quint64(image.width()), quint64(image.height()), quint64(image.format()), prime};
    const qsizetype rowBytes = (qsizetype(image.width()) * image.depth() + 7) / 8;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        qsizetype i = 0;
        // Four independent lanes keep the multiplications from waiting on each other.
        for (; i + 32 <= rowBytes; i += 32) {
            for (int lane = 0; lane < 4; ++lane) {
                quint64 word;
                std::memcpy(&word, row + i + 8 * lane, 8);
                lanes[lane] = (lanes[lane] ^ word) * prime;
            }
        }
        quint64 tail = quint64(y);
        for (; i < rowBytes; ++i)
            tail = (tail ^ row[i]) * prime;
        lanes[y % 4] = mix(lanes[y % 4], tail);
    }
    return mix(mix(lanes[0], lanes[1]), mix(lanes[2], lanes[3]));
}

void paste(QImage &target, const QImage &part, const QPoint &at)
{
    const int bytesPerPixel = target.depth() / 8;
    const size_t bytes = size_t(part.width()) * size_t(bytesPerPixel);
    const qsizetype offset = qsizetype(at.x()) * bytesPerPixel;
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(target.scanLine(at.y() + y) + offset, part.constScanLine(y), bytes);
}

// The rows of the picture before, as the picture after is to be compared with
// them: in the format after, and, when that is another one, back in their
// own, which must give the rows before again.
class Rows
{
public:
    Rows(const QImage &before, QImage::Format format)
        : m_before(before)
        , m_format(format)
    {
    }

    bool convert(int y)
    {
        if (m_before.format() == m_format)
            return true;
        // As converting the whole picture converts each row.
        QImage line(m_before.constScanLine(y), m_before.width(), 1, m_before.bytesPerLine(), m_before.format());
        if (m_before.colorSpace().isValid())
            line.setColorSpace(m_before.colorSpace());
        m_converted = line.convertToFormat(m_format);
        m_back = m_converted.convertToFormat(m_before.format());
        return !m_converted.isNull() && !m_back.isNull();
    }

    const uchar *converted(int y) const
    {
        return m_before.format() == m_format ? m_before.constScanLine(y) : m_converted.constBits();
    }

    // Null when the format is the same.
    const uchar *back() const
    {
        return m_before.format() == m_format ? nullptr : m_back.constBits();
    }

private:
    const QImage &m_before;
    const QImage::Format m_format;
    QImage m_converted;
    QImage m_back;
};

// Widens [left, right] by the pixels of a row pair that differ outside it;
// false when the rows are alike.
bool widen(const uchar *a, const uchar *b, int width, int bytesPerPixel, int &left, int &right)
{
    const qsizetype rowBytes = qsizetype(width) * bytesPerPixel;
    if (std::memcmp(a, b, size_t(rowBytes)) == 0)
        return false;
    const qsizetype first = firstDifference(a, b, qsizetype(left) * bytesPerPixel);
    if (first < qsizetype(left) * bytesPerPixel)
        left = int(first / bytesPerPixel);
    const qsizetype from = qsizetype(right + 1) * bytesPerPixel;
    const qsizetype last = lastDifference(a + from, b + from, rowBytes - from);
    if (last >= 0)
        right = int((from + last) / bytesPerPixel);
    return true;
}

// The box of the changed pixels into rect; false when the pictures cannot be
// compared or a row could not be converted.
bool findChange(const QImage &before, const QImage &after, QRect *rect)
{
    *rect = QRect();
    if (!isByteAddressed(before) || !isByteAddressed(after) || before.size() != after.size())
        return false;
    const int width = before.width();
    const int afterBytes = after.depth() / 8;
    const int beforeBytes = before.depth() / 8;
    Rows rows(before, after.format());
    int top = -1;
    int bottom = -1;
    int left = width;
    int right = -1;
    for (int y = 0; y < before.height(); ++y) {
        if (!rows.convert(y))
            return false;
        bool differs = widen(rows.converted(y), after.constScanLine(y), width, afterBytes, left, right);
        // A pixel another format does not keep counts as changed: outside the
        // box the picture before is made from the one after by converting it.
        if (rows.back() && widen(rows.back(), before.constScanLine(y), width, beforeBytes, left, right))
            differs = true;
        if (differs) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    if (top >= 0)
        *rect = QRect(QPoint(left, top), QPoint(right, bottom));
    return true;
}

} // namespace

class PictureChange::Private : public QSharedData
{
public:
    enum Side { Unknown, Before, After };

    // Which of the two pictures the one shown is, or Unknown when it is
    // neither: a box pasted onto another picture would make a third one.
    Side sideOf(const QImage &shown) const
    {
        if (shown.isNull() || shown.size() != size)
            return Unknown;
        // The picture this change gave last, untouched since, needs no look.
        if (shown.cacheKey() == knownKey)
            return knownSide;
        const quint64 print = fingerprint(shown);
        if (shown.format() == afterFormat && print == afterPrint)
            return After;
        if (shown.format() == beforeFormat && print == beforePrint)
            return Before;
        return Unknown;
    }

    void know(const QImage &shown, Side side)
    {
        knownKey = shown.cacheKey();
        knownSide = side;
    }

    // The picture shown in the format given with the box pasted in, in a copy.
    QImage pasted(const QImage &shown, const QImage &part, QImage::Format format) const
    {
        QImage result;
        if (shown.format() != format)
            result = shown.convertToFormat(format);
        else if (rect.isEmpty())
            return shown;
        else
            result = shown.copy();
        if (!result.isNull() && !rect.isEmpty())
            paste(result, part, rect.topLeft());
        return result;
    }

    bool partial = false;
    QSize size;
    QImage::Format beforeFormat = QImage::Format_Invalid;
    QImage::Format afterFormat = QImage::Format_Invalid;
    QRect rect;
    // The box's pixels or the whole picture, each in its picture's format:
    // before while the edit is done, after while it is undone.
    QImage before;
    QImage after;
    // Of the whole pictures, for a partial change: the box is pasted only
    // onto the picture it was cut from.
    quint64 beforePrint = 0;
    quint64 afterPrint = 0;
    qint64 knownKey = 0;
    Side knownSide = Unknown;
};

PictureChange::PictureChange()
    : d(new Private)
{
}

PictureChange::PictureChange(const QImage &before, const QImage &after)
    : d(new Private)
{
    d->size = after.size();
    d->beforeFormat = before.format();
    d->afterFormat = after.format();
    d->rect = after.rect();
    d->before = before;
    QRect changed;
    if (!isComparable(before, after) || !findChange(before, after, &changed))
        return;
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
    d->beforePrint = fingerprint(before);
    d->afterPrint = fingerprint(after);
    d->know(after, Private::After);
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
    const Private::Side side = d->sideOf(shown);
    if (side == Private::Before)
        return shown;
    if (side != Private::After) {
        qCWarning(lcHistory) << "An undone step left the picture shown as it is: it is not the picture that step made.";
        return QImage();
    }
    if (!d->rect.isEmpty()) {
        d->after = shown.copy(d->rect);
        if (d->after.isNull())
            return QImage();
    }
    const QImage result = d->pasted(shown, d->before, d->beforeFormat);
    d->know(result, Private::Before);
    return result;
}

QImage PictureChange::redo(const QImage &shown)
{
    QImage after;
    if (!d->partial) {
        after = d->after;
    } else {
        const Private::Side side = d->sideOf(shown);
        if (side == Private::After) {
            after = shown;
        } else if (side == Private::Before && (!d->after.isNull() || d->rect.isEmpty())) {
            after = d->pasted(shown, d->after, d->afterFormat);
            d->know(after, Private::After);
        } else if (side == Private::Unknown) {
            qCWarning(lcHistory) << "A redone step left the picture shown as it is: it is not the picture that step found.";
        }
    }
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
    QRect rect;
    findChange(before, after, &rect);
    return rect;
}
