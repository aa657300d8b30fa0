/*
 * Paints a soft shadow strip by cutting two ends and a stretched middle out of one blurred, tinted
 * square, which is taken from the shared cache or built when it is not there. An attached line
 * listens to a watcher on its target, takes the target's parent as its own and is moved by
 * placeAtTarget on each geometry change. applyStyle hands the line to the theme, and setShadowSize
 * and setColor hold the values that paintEvent reads. Size changes move an attached line but fix
 * the thickness of one in a layout.
 */
#include "uilib/widgets/cchadowline.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPointer>

#include "uilib/cache/cresourcecache.h"
#include "uilib/paint/blurimage_p.h"
#include "uilib/paint/cpainter.h"
#include "uilib/services/csystemtools.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/watchers/ceventgeom.h"

class CChadowLine::Private : public QObject
{
public:
    explicit Private(CChadowLine *line) : QObject(line), q(line) {}

    CChadowLine *q;
    Qt::Edge edge = Qt::TopEdge;
    int placementMode = 0;
    int shadowSize = 0;
    QColor shadowColor;
    // Weak, because the line is a child of the target's parent and not of the target, so the
    // target can be destroyed first.
    QPointer<QWidget> target;
};

// Works in three passes: a black square inset by the radius, a blur that spreads it into the free
// border, and a tint. One image serves all four edges, as the square is symmetrical.
QPixmap makeEdgeShadowImage(double ratio, int spread, int core, int radius, const QColor &color)
{
    // For a line of size 10 the caller passes spread 20, core 1 and radius 10: the side is 41, and
    // the square filled before the blur is 21 wide. At ratio 1.5 the 61.5 pixels round to 62.
    const int side = core + 2 * spread;
    const int pixels = qRound(side * ratio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(0);
    {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(QRectF(radius, radius, side - 2 * radius, side - 2 * radius), Qt::black);
    }
    {
        // Blurred in device pixels; the ratio goes back on afterwards.
        QImage source = image;
        source.setDevicePixelRatio(1.0);
        QImage blurred(image.size(), QImage::Format_ARGB32_Premultiplied);
        blurred.fill(0);
        QPainter p(&blurred);
        // The colour of the square is of no account here; the tint below replaces it and keeps the
        // coverage.
        qt_blurImage(&p, source, radius, false, true);
        p.end();
        blurred.setDevicePixelRatio(ratio);
        image = blurred;
    }
    {
        QPainter p(&image);
        // SourceIn multiplies the colour by the blurred alpha already in the image, so a
        // half-transparent shadow colour halves the strength everywhere and empty pixels stay
        // empty.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(QRectF(0, 0, image.width() / ratio, image.height() / ratio), color);
    }
    // The strips are cut by pixel position, so an image of another size would shift them; it is
    // scaled back and given its ratio again.
    if (image.size() != QSize(pixels, pixels)) {
        image = image.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        image.setDevicePixelRatio(ratio);
    }
    return QPixmap::fromImage(image);
}

// Everything the pixels depend on is in the key: ratio, size and colour with alpha. Size 4 in
// opaque black at ratio 1.5 gives "1.5-8-4278190080". Edge and placement mode are left out, since
// they only choose which part is cut.
QString edgeShadowCacheKey(double ratio, int size, const QColor &color)
{
    return QStringLiteral("%1-%2-%3")
        .arg(QString::number(ratio, 'g', QLocale::FloatingPointShortest))
        .arg(2 * size)
        .arg(color.rgba());
}

CChadowLine::CChadowLine(int styleType, Qt::Edge edge, int placementMode, QWidget *target, bool deferStyle)
    : QWidget(nullptr), CDrawable(styleType), CAnimationShow2(this), d(new Private(this))
{
    d->edge = edge;
    d->placementMode = placementMode;
    d->target = target;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only an attached line with a target gets a watcher; a line of mode 0 leaves parent, place
    // and visibility to its layout.
    if (placementMode != 0 && target) {
        auto *watcher = new CEventGeom(target, 0);
        connect(watcher, &CEventGeom::parentWidgetChanged, this, [this](QWidget *parent) {
            // setParent hides a widget, so the line's visibility has to be set again afterwards,
            // and it is taken from the target, not from the line's own earlier state.
            const bool shown = d->target && d->target->isVisible();
            setParent(parent);
            raise();
            setVisible(shown && parent);
        });
        connect(watcher, &CEventGeom::visibilityChanged, this, [this](bool visible) {
            // Without a parent the line would become a window of its own. Through
            // the show/hide mix-in, so that a faded-out line comes back opaque.
            setVisibleAnimated(visible && parentWidget(), false);
            raise();
        });
        connect(watcher, &CEventGeom::geometryChanged, this, &CChadowLine::placeAtTarget);
        // The watcher belongs to the target; it must not outlive the line's interest.
        connect(this, &QObject::destroyed, watcher, &QObject::deleteLater);
        // Brings the line to the target's present state at once instead of waiting for the first
        // signal. The shadow size is still 0 here, so the strip has no thickness until
        // setShadowSize places it again.
        setParent(target->parentWidget());
        raise();
        placeAtTarget(target->geometry());
        setVisible(target->isVisible() && parentWidget());
        raise();
    }
    if (!deferStyle)
        applyStyle();
}

CChadowLine::~CChadowLine()
{
    // The record is a Qt child and goes with the widget.
}

void CChadowLine::applyStyle()
{
    if (!isStyled())
        return;
    if (Cpalette *theme = CStyle::current())
        theme->setupShadowLine(this, styleType());
}

// In mode 0 only the thickness is fixed: the height for a top or bottom edge, the width for a left
// or right one. The layout decides the length.
void CChadowLine::setShadowSize(int size)
{
    if (size == d->shadowSize)
        return;
    d->shadowSize = size;
    if (d->placementMode != 0) {
        if (d->target)
            placeAtTarget(d->target->geometry());
    } else if (d->edge == Qt::TopEdge || d->edge == Qt::BottomEdge) {
        setFixedHeight(size);
    } else {
        setFixedWidth(size);
    }
    update();
}

void CChadowLine::setColor(const QColor &color)
{
    if (color == d->shadowColor)
        return;
    d->shadowColor = color;
    update();
}

int CChadowLine::shadowSize() const
{
    return d->shadowSize;
}

QColor CChadowLine::color() const
{
    return d->shadowColor;
}

Qt::Edge CChadowLine::edge() const
{
    return d->edge;
}

int CChadowLine::placementMode() const
{
    return d->placementMode;
}

QWidget *CChadowLine::target() const
{
    return d->target;
}

// Expects the target's geometry in the coordinates of the parent they share. For a target at (10,
// 20) of 100 by 50 and size 4, a bottom line goes to y 70 outside and y 66 inside, 100 wide and 4
// high.
void CChadowLine::placeAtTarget(const QRect &g)
{
    const int s = d->shadowSize;
    const bool inside = d->placementMode == 2;
    QRect r;
    switch (d->edge) {
    case Qt::TopEdge:
        r = inside ? QRect(g.x(), g.y(), g.width(), s) : QRect(g.x(), g.y() - s, g.width(), s);
        break;
    case Qt::LeftEdge:
        r = inside ? QRect(g.x(), g.y(), s, g.height()) : QRect(g.x() - s, g.y(), s, g.height());
        break;
    case Qt::RightEdge:
        r = inside ? QRect(g.x() + g.width() - s, g.y(), s, g.height()) : QRect(g.x() + g.width(), g.y(), s, g.height());
        break;
    case Qt::BottomEdge:
        r = inside ? QRect(g.x(), g.y() + g.height() - s, g.width(), s) : QRect(g.x(), g.y() + g.height(), g.width(), s);
        break;
    }
    setGeometry(r);
    // The line and its target are siblings, so an inside line would be covered by the target if it
    // were below it in the stack.
    raise();
}

// With size 10, ratio 1 and a strip 200 wide, the left piece covers -8 to 12, the right one 188 to
// 208, and the middle fills 12 to 188. Their sources are columns 0 to 20, 21 to 41 and the single
// column 20 of the image.
void CChadowLine::paintEvent(QPaintEvent *)
{
    const int size = d->shadowSize;
    // A size of 0 or a colour that is unset or fully transparent draws nothing, and no image is
    // built or cached for it.
    if (size <= 0 || !d->shadowColor.isValid() || d->shadowColor.alpha() == 0)
        return;
    const double ratio = devicePixelRatioF();
    const int span = 2 * size;
    // The end pieces hang over the strip's ends by this much and are clipped there, which drops
    // the faintest part of their fade.
    const int reach = qRound(size * 0.8);

    QPixmap image;
    CResourceCache *cache = CSystemTools::instance() ? CSystemTools::instance()->resourceCache() : nullptr;
    const QString key = edgeShadowCacheKey(ratio, size, d->shadowColor);
    // Without a cache the image is built anew on each paint; the result on screen is the same.
    if (!cache || !cache->find(key, &image)) {
        image = makeEdgeShadowImage(ratio, span, 1, size, d->shadowColor);
        if (cache)
            cache->insert(key, image);
    }

    // An inside line shows the side of the shadow that faces away from the
    // square, so its darkest part lies on the target's edge.
    Qt::Edge source = d->edge;
    if (d->placementMode == 2) {
        switch (d->edge) {
        case Qt::TopEdge: source = Qt::BottomEdge; break;
        case Qt::BottomEdge: source = Qt::TopEdge; break;
        case Qt::LeftEdge: source = Qt::RightEdge; break;
        case Qt::RightEdge: source = Qt::LeftEdge; break;
        }
    }

    CPainter context(this);
    QPainter *p = context.painter();
    const bool smooth = p->testRenderHint(QPainter::SmoothPixmapTransform);
    // Smoothing would blend neighbouring columns into the one-pixel slice that is stretched over
    // the middle.
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRectF r = context.rect();
    const double end = span * ratio; // device pixels of one end piece
    const double right = r.x() + r.width();
    const double bottom = r.y() + r.height();
    if (d->edge == Qt::TopEdge || d->edge == Qt::BottomEdge) {
        const double rows = r.height() * ratio;
        // Takes the first or the last rows of the image. With 41 rows and a strip 10 high, a top
        // source starts at 0 and a bottom source at 31, so the dark side meets the target's edge.
        const double y = source == Qt::TopEdge ? 0.0 : image.height() - rows;
        const QRectF left(r.left() - reach, r.top(), span, r.height());
        const QRectF rightEnd(right - span + reach, r.top(), span, r.height());
        p->drawPixmap(left, image, QRectF(0, y, end, rows));
        p->drawPixmap(rightEnd, image, QRectF(end + 1, y, end, rows));
        p->drawPixmap(QRectF(QPointF(left.x() + left.width(), r.top()), QPointF(rightEnd.left(), bottom)), image,
                      QRectF(end, y, 1, rows));
    } else {
        // The same cut with the axes swapped: the ends are pieces above and below, and one row is
        // stretched between them.
        const double columns = r.width() * ratio;
        const double x = source == Qt::LeftEdge ? 0.0 : image.width() - columns;
        const QRectF top(r.left(), r.top() - reach, r.width(), span);
        const QRectF bottomEnd(r.left(), bottom - span + reach, r.width(), span);
        p->drawPixmap(top, image, QRectF(x, 0, columns, end));
        p->drawPixmap(bottomEnd, image, QRectF(x, end + 1, columns, end));
        p->drawPixmap(QRectF(QPointF(r.left(), top.y() + top.height()), QPointF(right, bottomEnd.top())), image,
                      QRectF(x, end, columns, 1));
    }
    p->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}
