/*
 * Paints a checkerboard just where QLabel will draw its pixmap, ending its own painter before the
 * base opens another on the same widget.
 */
#include "dialogs/preview.h"

#include "tools/util.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

void Preview::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        const QPixmap shown = pixmap(Qt::ReturnByValue);
        const qreal ratio = shown.devicePixelRatio();
        // Device pixels to label units: 520 pixels at ratio 2 take 260.
        const QSize size(qRound(shown.width() / ratio), qRound(shown.height() / ratio));
        const QRect area = QStyle::alignedRect(QApplication::layoutDirection(), alignment(), size, rect()) & rect();
        Util::drawCheckerboard(&painter, area, event->rect().width() / 100);
    }
    QLabel::paintEvent(event);
}
