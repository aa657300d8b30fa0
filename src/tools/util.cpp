/*
 * Free functions that keep no state between calls: enum names, file names and the hidden mark,
 * outlines, picture drawing and allocation, and Russian texts. enumKey() relies on metaEnum() for
 * the lookup. polygonPath() and starPath() compute corners around the origin and leave size and
 * place to fittedOutline(), while arrowPath() goes through RoundedPolygon, which in turn measures
 * its edges with distance(). dataSizeText() hands small sizes to byteCountText().
 */
#include "tools/util.h"

#include "platform/hiddenfileattribute.h"
#include "tools/roundedpolygon.h"

#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionGraphicsItem>
#include <QtMath>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#endif

namespace Util {

namespace {

// A null meta-object or an unknown name gives an invalid QMetaEnum, so metaEnum() can chain
// lookups without checking each one.
QMetaEnum enumeratorOf(const QMetaObject *metaObject, const QByteArray &enumName)
{
    if (!metaObject)
        return QMetaEnum();
    const int index = metaObject->indexOfEnumerator(enumName.constData());
    return index >= 0 ? metaObject->enumerator(index) : QMetaEnum();
}

const QMetaObject *metaObjectOfType(const QByteArray &typeName)
{
    // A type name not registered with QMetaType gives null, which enumeratorOf() accepts.
    const int type = QMetaType::type(typeName.constData());
    return type != QMetaType::UnknownType ? QMetaType::metaObjectForType(type) : nullptr;
}

// Outline through the given corners, scaled to fill rect and centred in it.
QPainterPath fittedOutline(const QVector<QPointF> &corners, const QRectF &rect)
{
    QPainterPath path;
    path.moveTo(corners.first());
    for (int i = 1; i < corners.size(); ++i)
        path.lineTo(corners.at(i));
    path.lineTo(corners.first());

    // Corners on one line or in one point have no area, and the divisions below would be by zero.
    const QRectF bounds = path.controlPointRect();
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return QPainterPath();
    // Each axis has its own factor: corners spanning 10 x 20 in a 30 x 30 rect are scaled by 3 and
    // 1.5. The outline is centred only after that, since scaling moves its centre too.
    const QTransform scale = QTransform::fromScale(rect.width() / bounds.width(),
                                                   rect.height() / bounds.height());
    QPainterPath fitted;
    fitted.addPolygon(path.toFillPolygon(scale));
    fitted.translate(rect.normalized().center() - fitted.controlPointRect().center());
    return fitted;
}

} // namespace

// Tries the bare enum name in the Qt namespace, then in metaObject, then in the type's own
// meta-object, then in the class named before the last "::". The first match wins, so the order
// matters when two classes use the same enum name. An empty typeName means the type of value.
QMetaEnum metaEnum(const QVariant &value, const char *typeName, const QMetaObject *metaObject)
{
    QByteArray fullName(typeName);
    if (fullName.isEmpty())
        fullName = value.typeName();

    QByteArray scope;
    QByteArray enumName = fullName;
    const int split = fullName.lastIndexOf("::");
    if (split >= 0) {
        scope = fullName.left(split);
        enumName = fullName.mid(split + 2);
    }

    QMetaEnum found = enumeratorOf(qt_getQtMetaObject(), enumName);
    if (!found.isValid())
        found = enumeratorOf(metaObject, enumName);
    if (!found.isValid())
        found = enumeratorOf(metaObjectOfType(fullName), enumName);
    if (!found.isValid() && !scope.isEmpty()) {
        const QMetaObject *scopeObject = metaObjectOfType(scope);
        // QObject classes are usually registered by pointer, so the scope is also tried with a
        // star.
        if (!scopeObject)
            scopeObject = metaObjectOfType(scope + '*');
        found = enumeratorOf(scopeObject, enumName);
    }
    if (!found.isValid() && metaObject) {
        // A class inside a namespace: look for the enum under that namespace.
        const QByteArray className(metaObject->className());
        // For class A::B and type B::Mode this retries with A::B::Mode. Passing no meta-object
        // keeps the retry from recursing again.
        const int last = className.lastIndexOf("::");
        if (last > 0)
            return Util::metaEnum(value, (className.left(last + 2) + fullName).constData(), nullptr);
    }
    return found;
}

QString enumKey(const QVariant &value, const char *typeName, const QMetaObject *metaObject)
{
    const QMetaEnum e = metaEnum(value, typeName, metaObject);
    if (!e.name())
        return QString();

    int number = 0;
    // A flags type may have no conversion to int, and toInt() would then give 0, so its four bytes
    // are copied as they are. The size check keeps memcpy within the value.
    if (e.isFlag() && QMetaType::sizeOf(value.userType()) == 4) {
        if (const void *data = value.constData())
            std::memcpy(&number, data, sizeof number);
    } else {
        number = value.toInt();
    }
    // Combined flags come out as keys joined by "|". A plain value that matches no key gives an
    // empty string.
    return QString::fromUtf8(e.isFlag() ? e.valueToKeys(number) : QByteArray(e.valueToKey(number)));
}

QString uniqueFileName(const QString &path)
{
    if (!QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    // The number goes before the first dot of the name: when a.tar.gz exists, a_1.tar.gz is tried,
    // then a_2.tar.gz, until one is free.
    for (int n = 1;; ++n) {
        const QString candidate = info.path() + QLatin1Char('/') + info.baseName()
            + QStringLiteral("_%0.").arg(n) + info.completeSuffix();
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// A path that does not exist is passed over silently, as in clearHidden().
void setHidden(const QString &path)
{
    if (QFileInfo::exists(path))
        HiddenFileAttribute::set(path, true);
}

void clearHidden(const QString &path)
{
    if (QFileInfo::exists(path))
        HiddenFileAttribute::set(path, false);
}

bool isHidden(const QString &path)
{
    return HiddenFileAttribute::isSet(path);
}

QSet<QString> hiddenNames(const QString &folder)
{
    return HiddenFileAttribute::namesIn(folder);
}

// Only the rect's width and vertical centre count; the thickness follows s. With s = 1 the head is
// 33 long and 40 high before rounding, and the shaft is 2 thick.
QPainterPath arrowPath(const QRectF &rect, double s)
{
    const QPointF left(rect.left(), rect.center().y());
    const QPointF right(rect.right(), rect.center().y());
    const double length = distance(left, right);

    // Drawn with the tip at the origin and the shaft running to positive x. Radius 0 keeps the two
    // notches between head and shaft sharp.
    RoundedPolygon outline;
    outline.addCorner({length, -s}, s);
    outline.addCorner({19.5 * s, -7 * s}, 0);
    outline.addCorner({33 * s, -18.5 * s}, s);
    outline.addCorner({32 * s, -20 * s}, s);
    outline.addCorner({0, 0}, s);
    outline.addCorner({32 * s, 20 * s}, s);
    outline.addCorner({33 * s, 18.5 * s}, s);
    outline.addCorner({19.5 * s, 7 * s}, 0);
    outline.addCorner({length, s}, s);

    // Points are rotated first, then moved: the tip lands on right, and the shaft's end at x =
    // length lands on left.
    QTransform placement;
    placement.translate(right.x(), right.y());
    placement.rotate(180);
    return placement.map(outline.path());
}

QPainterPath polygonPath(int count, const QRectF &rect, double scale)
{
    // A rectangle spanned backwards is too small, not a mirror image.
    if (count < 3 || rect.width() < 2 || rect.height() < 2)
        return QPainterPath();
    const QRectF r = rect.normalized();
    const double rx = r.width() * scale / 2;
    const double ry = r.height() * scale / 2;

    QVector<QPointF> corners;
    for (int i = 0; i < count; ++i) {
        // The quarter turn taken off puts the first corner at the top, as y grows downwards.
        const double angle = 2 * M_PI * i / count - M_PI / 2;
        corners.append({rx * std::cos(angle), ry * std::sin(angle)});
    }
    return fittedOutline(corners, rect);
}

// Corners alternate between tips at even i and notches at odd i, at 0.382 of the tips' radius. A
// count of 5 gives 10 corners, 36 degrees apart, with the first tip at the top.
QPainterPath starPath(int count, const QRectF &rect, double scale)
{
    if (count < 2 || rect.width() < 2 || rect.height() < 2)
        return QPainterPath();
    const QRectF r = rect.normalized();
    const double rx = r.width() * scale / 2;
    const double ry = r.height() * scale / 2;

    QVector<QPointF> corners;
    for (int i = 0; i < 2 * count; ++i) {
        const double angle = M_PI * i / count - M_PI / 2;
        const double factor = i % 2 == 0 ? 1.0 : 0.382;
        corners.append({factor * rx * std::cos(angle), factor * ry * std::sin(angle)});
    }
    return fittedOutline(corners, rect);
}

void drawImage(QPainter *painter, const QRectF &target, const QImage &image)
{
    const QRect t = target.toRect();
    const double f = std::min(1.0, QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform()));
    // Reduce the picture to the size it covers on the device before drawing it.
    const QImage scaled = image.scaled(QSize(qRound(t.width() * f), qRound(t.height() * f)),
                                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The copy is stretched back to t in the painter's coordinates; when reduced, the painter's
    // own scale then brings it to about one copy pixel per device pixel.
    painter->drawImage(t, scaled);
    painter->restore();
}

#ifdef Q_OS_UNIX
namespace {

// munmap needs the length as well as the address, but QImage passes its cleanup function a single
// pointer, so both travel in this record.
struct MappedPixels
{
    void *start;
    size_t length;
};

// QImage calls this when the last image sharing the pixels goes; it frees the record too.
void unmapPixels(void *info)
{
    auto *mapped = static_cast<MappedPixels *>(info);
    ::munmap(mapped->start, mapped->length);
    delete mapped;
}

} // namespace
#endif

// All-zero bytes are transparent in premultiplied ARGB, so zeroed memory needs no fill. An empty
// size, a row too long or failed memory gives a null image, which callers must expect.
QImage transparentImage(const QSize &size)
{
    if (size.isEmpty())
        return QImage();
    const qsizetype stride = qsizetype(size.width()) * 4;
    // The bytes of a row must fit an int: a width of 536870911 gives 2147483644 and passes, one
    // more pixel does not.
    if (stride > std::numeric_limits<int>::max())
        return QImage();
#ifdef Q_OS_UNIX
    // Fresh pages read as zero and are only touched where something draws;
    // calloc would clear the whole picture on memory the heap keeps.
    const size_t length = size_t(size.height()) * size_t(stride);
    void *start = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start != MAP_FAILED) {
        // The image owns the mapping only once it has this record; if the record cannot be
        // allocated, the mapping is given back here.
        auto *mapped = new (std::nothrow) MappedPixels{start, length};
        if (mapped)
            return QImage(static_cast<uchar *>(start), size.width(), size.height(), stride,
                          QImage::Format_ARGB32_Premultiplied, unmapPixels, mapped);
        ::munmap(start, length);
    }
    return QImage();
#else
    void *pixels = std::calloc(size_t(size.height()), size_t(stride));
    if (!pixels)
        return QImage();
    return QImage(static_cast<uchar *>(pixels), size.width(), size.height(), stride,
                  QImage::Format_ARGB32_Premultiplied, std::free, pixels);
#endif
}

void drawCheckerboard(QPainter *painter, const QRect &area, int cellSize)
{
    if (cellSize <= 0)
        return;
    // One tile holds two by two cells, so a cell size of 8 gives a 16 x 16 tile that repeats
    // without a seam.
    QPixmap tile(2 * cellSize, 2 * cellSize);
    tile.fill(QColor(0xFF, 0xFF, 0xFF));
    {
        // The inner block ends this painter before the pixmap is used as a brush.
        QPainter tilePainter(&tile);
        const QColor grey(0xB3, 0xB3, 0xB3);
        tilePainter.fillRect(cellSize, 0, cellSize, cellSize, grey);
        tilePainter.fillRect(0, cellSize, cellSize, cellSize, grey);
    }
    // The pattern starts at the painter's brush origin, not at the area's corner, so areas painted
    // separately line up.
    painter->fillRect(area, QBrush(tile));
}

double distance(const QPointF &a, const QPointF &b)
{
    return std::sqrt((a.x() - b.x()) * (a.x() - b.x()) + (a.y() - b.y()) * (a.y() - b.y()));
}

QString dateTimeText(const QDateTime &moment)
{
    const QLocale locale(QStringLiteral("ru_RU"));
    QString format = locale.dateTimeFormat(QLocale::LongFormat);
    // The long format may end in the time zone, which is left out along with the space before it.
    if (format.endsWith(QLatin1String(" t")))
        format.chop(2);
    return locale.toString(moment, format);
}

QString dataSizeText(qint64 bytes, int precision)
{
    // Below 1024 the exact count is shown and precision is ignored; from there on units are
    // multiples of 1024, so 1536 is one and a half.
    if (qAbs(bytes) < 1024)
        return byteCountText(bytes);
    return QLocale(QStringLiteral("ru_RU")).formattedDataSize(bytes, precision, QLocale::DataSizeTraditionalFormat);
}

QString byteCountText(qint64 bytes)
{
    const qint64 ones = qAbs(bytes) % 10;
    const qint64 tens = qAbs(bytes) % 100;
    // Russian uses a separate form after 2 to 4, except 12 to 14: 22 and 103 take it, 12 and 112
    // do not. The sign plays no part.
    const bool few = ones >= 2 && ones <= 4 && (tens < 12 || tens > 14);
    return QLocale(QStringLiteral("ru_RU")).toString(bytes) + (few ? QStringLiteral(" байта") : QStringLiteral(" байт"));
}

QString addressText(const QObject *object)
{
    // The zero-padded pointer form is Qt's own printf extension.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
    return QString::asprintf("%08p", static_cast<const void *>(object));
#pragma GCC diagnostic pop
}

} // namespace Util
