/*
 * Shows saturation and value for one hue as a picture and turns mouse positions into colours. The
 * mouse handlers go through pickAt() and setHsv() to store(), which clamps the values and asks for
 * a repaint, after which setHsv() emits the colour. The picture is cached and depends just on hue
 * and size, so store() rebuilds it for a new hue and resizeEvent() for a new size. paintEvent()
 * then draws the cached picture with the ring on top.
 */
#include "dialogs/color/colorpickerhsv.h"

#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>

namespace {

// Room around the square for the ring and its shade, which reach 7.3 pixels past the edge when the
// point lies on it.
constexpr int Inset = 9;
constexpr int RingPenWidth = 2;
constexpr int RingRadius = 5;
constexpr double ShadeRadius = 7.3;

} // namespace

class ColorPickerHSV::Private
{
public:
    int hue = 0;
    int saturation = 255;
    int value = 255;
    // In widget coordinates; empty until the first resize, and pickAt() ignores the mouse while it
    // is.
    QRect square;
    QPixmap picture;
};

ColorPickerHSV::ColorPickerHSV(QWidget *parent)
    : CPanel(1068, parent)
    , d(new Private)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(260, 195);
    emit colorSelected(color());
}

ColorPickerHSV::~ColorPickerHSV() = default;

bool ColorPickerHSV::store(int h, int s, int v)
{
    // Clamping comes before the comparison, so an out-of-range value that ends up at the current
    // one changes nothing. It also turns hue -1 into 0.
    h = qBound(0, h, 359);
    s = qBound(0, s, 255);
    v = qBound(0, v, 255);
    if (h == d->hue && s == d->saturation && v == d->value)
        return false;
    d->saturation = s;
    d->value = v;
    // The new hue has to be stored first, as updateSquare() reads it. Saturation and value just
    // move the ring, so the picture stays.
    if (h != d->hue) {
        d->hue = h;
        updateSquare();
    }
    update();
    return true;
}

void ColorPickerHSV::setHsv(int h, int s, int v)
{
    store(h, s, v);
    emit colorSelected(color());
}

void ColorPickerHSV::setHsvSilently(int h, int s, int v)
{
    store(h, s, v);
}

int ColorPickerHSV::hue() const
{
    return d->hue;
}

int ColorPickerHSV::saturation() const
{
    return d->saturation;
}

int ColorPickerHSV::value() const
{
    return d->value;
}

QColor ColorPickerHSV::color() const
{
    // As RGB: colours compare by specification too, and the palette's are RGB.
    return QColor::fromHsv(d->hue, d->saturation, d->value, 255).toRgb();
}

QPointF ColorPickerHSV::handlePosition() const
{
    // Saturation grows to the right and value upwards: in a square 242 wide at left 9, saturation
    // 51 lies at 9 + 0.2 * 242 = 57.4.
    const QRectF r(d->square);
    return QPointF(r.left() + d->saturation / 255.0 * r.width(),
                   r.top() + r.height() - d->value / 255.0 * r.height());
}

void ColorPickerHSV::updateSquare()
{
    const int w = d->square.width();
    const int h = d->square.height();
    // An empty square gets a null pixmap, which also drops the picture of an earlier size.
    if (w <= 0 || h <= 0) {
        d->picture = QPixmap();
        return;
    }
    QImage image(w, h, QImage::Format_RGB32);
    const double hue = d->hue / 359.0;
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // The top row has value 1 and the bottom row 1 / h; the columns run from saturation 0 to
        // (w - 1) / w.
        const double value = 1.0 - double(y) / h;
        for (int x = 0; x < w; ++x)
            line[x] = QColor::fromHsvF(hue, double(x) / w, value, 1).rgb();
    }
    d->picture = QPixmap::fromImage(image);
}

void ColorPickerHSV::pickAt(const QPoint &pos)
{
    const QPoint p = pos - contentsRect().topLeft();
    const QRect &r = d->square;
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // Positions left of or above the square count as its edge, and those beyond the other sides
    // are clamped in store(). In a square of 242 by 177, a point 121 right and 59 down gives
    // saturation 121 * 255 / 242 = 127 and value 255 - 85 = 170.
    const int s = qMax(0, p.x() - r.left()) * 255 / r.width();
    const int v = 255 - qMax(0, p.y() - r.top()) * 255 / r.height();
    setHsv(d->hue, s, v);
}

void ColorPickerHSV::mousePressEvent(QMouseEvent *event)
{
    pickAt(event->pos());
}

void ColorPickerHSV::mouseMoveEvent(QMouseEvent *event)
{
    pickAt(event->pos());
}

void ColorPickerHSV::resizeEvent(QResizeEvent *event)
{
    CPanel::resizeEvent(event);
    d->square = QRect(0, 0, width(), height()).adjusted(Inset, Inset, -Inset, -Inset);
    updateSquare();
    update();
}

void ColorPickerHSV::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before the base class paints, since a widget allows
        // one active painter at a time.
        QPainter painter(this);
        painter.drawPixmap(d->square.topLeft(), d->picture);

        QColor frame;
        if (Cpalette *theme = CStyle::current())
            frame = theme->color(3);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(frame, 1));
        // Half a pixel outwards puts the 1-pixel frame around the picture, not over its outermost
        // pixels.
        painter.drawRect(QRectF(d->square).adjusted(-0.5, -0.5, 0.5, 0.5));

        const QPointF centre = handlePosition();
        painter.setRenderHint(QPainter::Antialiasing);
        // The ring reaches 5 + 1 = 6 pixels from the centre, so the shade shows as a soft edge
        // from there to 7.3.
        QRadialGradient shade(centre, ShadeRadius);
        shade.setColorAt(0, Qt::black);
        shade.setColorAt(1, Qt::white);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        // Beyond its radius the shade is white, which multiplies to nothing.
        const QRectF shadeRect(centre.x() - ShadeRadius, centre.y() - ShadeRadius, 2 * ShadeRadius, 2 * ShadeRadius);
        painter.drawRect(shadeRect.intersected(QRectF(event->rect())));
        // Without this the white ring would be multiplied too and leave no trace.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

        painter.setPen(QPen(Qt::white, RingPenWidth));
        painter.setBrush(color());
        painter.drawEllipse(centre, RingRadius, RingRadius);
    }
    CPanel::paintEvent(event);
}
