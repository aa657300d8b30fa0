/*
 * Works out a target rectangle inside the page and lets the painter scale the picture into it.
 */
#include "app/printpicture.h"

#include <QImage>
#include <QPainter>
#include <QRect>

void paintPictureOnPage(QPainter *painter, const QRect &page, const QImage &picture)
{
    if (!painter || picture.isNull() || page.isEmpty())
        return;
    // Enlarges as well as shrinks: 4000x3000 on a 2000x2000 page becomes 2000x1500.
    const QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), size);
    target.moveCenter(page.center());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, picture);
}
