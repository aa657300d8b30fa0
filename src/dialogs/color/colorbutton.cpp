/*
 * Draws a colour swatch as a tinted icon. setColor() keeps the colour and picks icon and tint from
 * it, applyStyle() repeats that after the base class has restyled the button, and paint() rings a
 * filled swatch in grey. In the always-clickable mode event() emits clicked() itself.
 */
#include "dialogs/color/colorbutton.h"

#include "uilib/icons/cicon.h"
#include "uilib/paint/cpainter.h"
#include "uilib/style/statecolors.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QString ColorIcon = QStringLiteral(":/svg/color.svg");
const QString NoColorIcon = QStringLiteral(":/svg/notcolor.svg");

} // namespace

class ColorButton::Private
{
public:
    QColor color;
    // True until the first setColor(), so that applyStyle() leaves the constructor's icon alone.
    bool noColorYet = true;
    bool alwaysClickable = false;
};

ColorButton::ColorButton(int styleType, QWidget *parent, bool deferStyle)
    : CButton(styleType, NoColorIcon, parent, deferStyle)
    , d(new Private)
{
}

ColorButton::~ColorButton() = default;

void ColorButton::setColor(const QColor &color)
{
    d->color = color;
    d->noColorYet = false;
    // Alpha 0 counts as no colour whatever the other components are, while alpha 1 already gets
    // the filled icon.
    if (color.isValid() && color.alpha() != 0) {
        setIcon(ColorIcon);
        setIconColors(makeStateColors(color));
    } else {
        setIcon(NoColorIcon);
        setIconColors(makeStateColors(QColor(0xff, 0x8e, 0x87)));
    }
    setIconTinted(true);
}

QColor ColorButton::color() const
{
    return d->color;
}

void ColorButton::setAlwaysClickable(bool always)
{
    setIgnoreMouse(always);
    d->alwaysClickable = always;
}

bool ColorButton::isAlwaysClickable() const
{
    return d->alwaysClickable;
}

void ColorButton::applyStyle()
{
    CButton::applyStyle();
    // The theme may have reset the tint.
    if (!d->noColorYet)
        setColor(d->color);
}

bool ColorButton::event(QEvent *e)
{
    // The release is still passed on below, so a directly connected slot must not delete the
    // button.
    if (d->alwaysClickable && e->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(e);
        if (me->button() == Qt::LeftButton && QWidget::rect().contains(me->pos()))
            emit clicked();
    }
    return CButton::event(e);
}

void ColorButton::paint(CPainter &painter)
{
    CButton::paint(painter);
    CIcon *current = icon();
    if (!current || current->path() == NoColorIcon)
        return;
    // Keeps light swatches apart from a light background.
    QPainter *p = painter.painter();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setOpacity(0.5);
    p->setPen(QPen(QColor(0x88, 0x88, 0x88), 1));
    p->setBrush(Qt::NoBrush);
    // Half a pixel inwards keeps the 1-pixel line inside the icon: at 20 pixels wide the ellipse
    // runs from 0.5 to 19.5.
    p->drawEllipse(QRectF(iconRect()).adjusted(0.5, 0.5, -0.5, -0.5));
    p->restore();
}
