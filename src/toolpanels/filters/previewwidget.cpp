/*
 * Keeps one picture and paints it beneath the button's own drawing. Setting or loading a picture
 * ends in pictureChanged, which requests a repaint and makes the layout ask for the size again,
 * since the height follows from the picture's proportions. Painting goes through an off-screen
 * buffer that cuts the picture to the frame's rounded shape. With no picture, the widget draws and
 * measures itself as a plain button.
 */
#include "toolpanels/filters/previewwidget.h"

#include "app/imagefilereader.h"
#include "tools/scaledimagecache.h"
#include "tools/util.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

class PreviewWidget::Private
{
public:
    QImage image;
    // Reduced once per picture, not on every paint of the panel's tiles.
    Util::ScaledImageCache shown;
    bool checkerboard = true;
};

PreviewWidget::PreviewWidget(int styleType, QWidget *parent)
    : CButton(styleType, parent)
    , d(new Private)
{
}

PreviewWidget::~PreviewWidget() = default;

void PreviewWidget::setImage(const QImage &image)
{
    d->image = image;
    pictureChanged();
}

void PreviewWidget::setPixmap(const QPixmap &pixmap)
{
    d->image = pixmap.toImage();
    pictureChanged();
}

void PreviewWidget::loadImage(const QString &path)
{
    // Upright as the gallery and the editor show it.
    d->image = ImageFileReader::read(path);
    pictureChanged();
}

void PreviewWidget::clearImage()
{
    d->image = QImage();
}

QImage PreviewWidget::image() const
{
    return d->image;
}

void PreviewWidget::setCheckerboard(bool on)
{
    d->checkerboard = on;
}

bool PreviewWidget::checkerboard() const
{
    return d->checkerboard;
}

void PreviewWidget::setMaximumPreviewHeight(int h)
{
    setMaximumHeight(h);
    QWidget *parent = parentWidget();
    // The width is limited only when the picture, at the width the parent asks for, would be
    // taller than h.
    if (!parent || heightForWidth(parent->sizeHint().width()) <= h)
        return;
    if (d->image.isNull())
        setMaximumWidth(width());
    else
        setMaximumWidth(int(qint64(h) * d->image.width() / d->image.height()));
}

bool PreviewWidget::hasHeightForWidth() const
{
    return !d->image.isNull() || CButton::hasHeightForWidth();
}

int PreviewWidget::heightForWidth(int width) const
{
    if (d->image.isNull())
        return QWidget::heightForWidth(width);
    // Multiplying before dividing keeps the ratio in integers: a 400 by 200 picture at width 150
    // gives 75. The null check above also rules out a zero divisor.
    return int(qint64(width) * d->image.height() / d->image.width());
}

QRect PreviewWidget::innerRect() const
{
    const QRect inner = rect() - padding();
    return inner - borderWidths();
}

void PreviewWidget::paintEvent(QPaintEvent *e)
{
    if (!d->image.isNull()) {
        const QRect inner = innerRect();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (d->checkerboard)
            Util::drawCheckerboard(&painter, inner, inner.width() / 100);

        // The picture goes into a hole of the frame's shape, so its corners
        // follow the frame; everything outside the hole stays the background.
        const qreal ratio = devicePixelRatioF();
        // Allocated in device pixels, while the ratio set next lets the painter work in widget
        // coordinates: 100 by 60 at ratio 2 makes a buffer of 200 by 120.
        QImage buffer(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        buffer.setDevicePixelRatio(ratio);
        const Cpalette *theme = CStyle::current();
        buffer.fill(theme ? theme->color(1014) : QColor(Qt::white));
        {
            // The block ends this painter before the buffer is drawn onto the widget.
            QPainter mask(&buffer);
            mask.setRenderHint(QPainter::Antialiasing);
            mask.setPen(Qt::NoPen);
            // Source mode overwrites the fill with transparency; in the default mode a transparent
            // brush would leave the buffer unchanged.
            mask.setCompositionMode(QPainter::CompositionMode_Source);
            mask.setBrush(QBrush(Qt::transparent, Qt::SolidPattern));
            const CornerRadii radii = borderRadius();
            mask.drawRoundedRect(inner, radii.bottomLeft, radii.topLeft, Qt::AbsoluteSize);
            // The picture now lands only where the buffer is transparent, and in proportion along
            // the antialiased edge.
            mask.setCompositionMode(QPainter::CompositionMode_SourceOut);
            d->shown.draw(&mask, inner, d->image);
        }
        painter.drawImage(QPoint(0, 0), buffer);
    }
    // The frame and the state colours lie over the picture.
    CButton::paintEvent(e);
}

void PreviewWidget::pictureChanged()
{
    update();
    updateGeometry();
}
