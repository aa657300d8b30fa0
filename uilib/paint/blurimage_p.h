#pragma once

// Qt's image blur. libQt5Widgets exports it, but no installed header declares it.

#include <QtWidgets/qtwidgetsglobal.h>

QT_BEGIN_NAMESPACE
class QImage;
class QPainter;

extern Q_WIDGETS_EXPORT void qt_blurImage(QPainter *p, QImage &blurImage, qreal radius, bool quality,
                                          bool alphaOnly, int transposed = 0);
extern Q_WIDGETS_EXPORT void qt_blurImage(QImage &blurImage, qreal radius, bool quality, int transposed = 0);
QT_END_NAMESPACE
