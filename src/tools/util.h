#pragma once

#include <QDateTime>
#include <QMetaEnum>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QVariant>

class QImage;
class QObject;
class QPainter;
class QRect;
class QSize;

// Small stateless helpers shared by the editor.
namespace Util {

QMetaEnum metaEnum(const QVariant &value, const char *typeName, const QMetaObject *metaObject);
QString enumKey(const QVariant &value, const char *typeName, const QMetaObject *metaObject);

QString uniqueFileName(const QString &path);

void setHidden(const QString &path);
void clearHidden(const QString &path);
bool isHidden(const QString &path);
// The hidden files' names of one folder, for a listing.
QSet<QString> hiddenNames(const QString &folder);

QPainterPath arrowPath(const QRectF &rect, double scale);
QPainterPath polygonPath(int count, const QRectF &rect, double scale);
QPainterPath starPath(int count, const QRectF &rect, double scale);

void drawImage(QPainter *painter, const QRectF &target, const QImage &image);
// A transparent premultiplied picture, null without memory. Its pixels come
// zeroed from the allocator: fresh pages are left for the system to zero at
// their first touch, so a large one costs little until it is drawn on.
QImage transparentImage(const QSize &size);
void drawCheckerboard(QPainter *painter, const QRect &area, int cellSize);

double distance(const QPointF &a, const QPointF &b);

QString dateTimeText(const QDateTime &moment);
QString dataSizeText(qint64 bytes, int precision);
// A count of bytes below a kilobyte in Russian, the unit in the form the
// number asks ("1 байт", "2 байта", "309 байт"); Qt's locale data has
// "байты" for every number.
QString byteCountText(qint64 bytes);
QString addressText(const QObject *object);

} // namespace Util
