/*
 * Gives the set-up rows short calls that read colours from the theme and pass settings on to one
 * button painter and, where it has one, its widget. Role colours are looked up on each call, while
 * the two overlay colours and the widget pointer are taken once, in the constructor. Size, policy
 * and cursor calls need the widget; the look settings need only the painter. None of the objects
 * pointed to is owned, so they must outlive the ButtonLook.
 */
#include "app/theme/buttonlook.h"

#include <QWidget>

#include "app/theme/style.h"
#include "uilib/effects/cshadoweffect.h"
#include "uilib/paint/cbuttondraw.h"
#include "uilib/paint/colormixing.h"
#include "uilib/widgets/cbutton.h"

// Neither pointer may be null: the theme is asked for its overlays and the painter for its widget
// right here.
ButtonLook::ButtonLook(Style *theme, CButtonDraw *painter)
    : hov(theme->hoverOverlayColor(QColor()))
    , prs(theme->pressedOverlayColor(QColor()))
    , m_theme(theme)
    , m_painter(painter)
    , m_widget(painter->widget())
{
}

QColor ButtonLook::r(int role) const
{
    return m_theme->color(role);
}

QColor ButtonLook::text() const
{
    return m_theme->textColor();
}

QColor ButtonLook::secondaryText() const
{
    return m_theme->secondaryTextColor();
}

QColor ButtonLook::overWhite(int role) const
{
    return blendColorOver(Qt::white, r(role));
}

// The base comes first in both calls, so over(1, 1002) lays role 1002 on top of role 1.
QColor ButtonLook::over(int baseRole, int role) const
{
    return blendColorOver(r(baseRole), r(role));
}

StateColors ButtonLook::set(const QColor &n, const QColor &h, const QColor &p, const QColor &d, const QColor &c,
                            const QColor &ch, const QColor &cp, const QColor &cd)
{
    return StateColors(n, h, p, d, c, ch, cp, cd);
}

// Repeats the four colours as the second group: both(a, b, c, d) equals set(a, b, c, d, a, b, c,
// d).
StateColors ButtonLook::both(const QColor &n, const QColor &h, const QColor &p, const QColor &d)
{
    return StateColors(n, h, p, d, n, h, p, d);
}

StateColors ButtonLook::from(const QColor &c)
{
    return makeStateColors(c);
}

// Reads what the painter holds at this moment, so the result depends on the place of the call: a
// row that wants the base's fill must ask before it sets its own.
StateColors ButtonLook::currentFill() const
{
    return m_painter->backgroundColors();
}

StateColors ButtonLook::currentText() const
{
    return m_painter->textColors();
}

void ButtonLook::fill(const StateColors &colors)
{
    m_painter->setBackgroundColors(colors);
}

void ButtonLook::border(const StateColors &colors)
{
    m_painter->setBorderColors(colors);
}

void ButtonLook::textColors(const StateColors &colors)
{
    m_painter->setTextColors(colors);
}

void ButtonLook::subText(const StateColors &colors)
{
    m_painter->setSubTextColors(colors);
}

void ButtonLook::tint(const StateColors &colors)
{
    m_painter->setIconColors(colors);
}

void ButtonLook::indicatorColors(const StateColors &colors)
{
    m_painter->setIndicatorColors(colors);
}

void ButtonLook::borderWidths(int all)
{
    borderWidths(all, all, all, all);
}

// The order is that of QMargins: borderWidths(0, 1, 0, 1) leaves only a top and a bottom line.
void ButtonLook::borderWidths(int left, int top, int right, int bottom)
{
    m_painter->setBorderWidths(QMargins(left, top, right, bottom));
}

void ButtonLook::radius(int all)
{
    m_painter->setBorderRadius(CornerRadii(all));
}

void ButtonLook::dash(qreal line, qreal gap, qreal offset)
{
    m_painter->setBorderDashPattern({line, gap}, offset);
}

void ButtonLook::padding(int all)
{
    padding(all, all, all, all);
}

void ButtonLook::padding(int left, int top, int right, int bottom)
{
    m_painter->setPadding(QMargins(left, top, right, bottom));
}

void ButtonLook::margins(int all)
{
    margins(all, all, all, all);
}

void ButtonLook::margins(int left, int top, int right, int bottom)
{
    m_painter->setMargins(QMargins(left, top, right, bottom));
}

void ButtonLook::font(int pixelSize, int weight)
{
    m_painter->setPixelFont(pixelSize, weight);
}

void ButtonLook::subFont(int pixelSize, int weight)
{
    m_painter->setSubTextPixelFont(pixelSize, weight);
}

void ButtonLook::icon(const QString &path)
{
    m_painter->setIcon(path);
}

void ButtonLook::iconSize(QSize size)
{
    m_painter->setIconSize(size);
}

void ButtonLook::iconEdge(Qt::Edge edge)
{
    m_painter->setIconPosition(edge);
}

void ButtonLook::iconGap(int gap)
{
    m_painter->setIconSpacing(gap);
}

void ButtonLook::subGap(int gap)
{
    m_painter->setSubTextSpacing(gap);
}

void ButtonLook::subBeside()
{
    m_painter->setSubTextOrientation(Qt::Horizontal);
}

void ButtonLook::alignLeft()
{
    m_painter->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void ButtonLook::tinted(bool on)
{
    m_painter->setIconTinted(on);
}

void ButtonLook::fillInside()
{
    m_painter->setFillInsideBorder(true);
}

// Both arrows are set in one call, so a second arrow left by the base is replaced too, by a
// default-built one.
void ButtonLook::indicator(int width, int height, double lineWidth)
{
    m_painter->setIndicator(ArrowParams(QSize(width, height), QMargins(), Qt::DownArrow, lineWidth), ArrowParams());
}

void ButtonLook::noIndicator()
{
    m_painter->setIndicator(ArrowParams(), ArrowParams());
}

// Without a widget the size is skipped, yet the painter settings of the same row still apply. In
// Qt a fixed size sets the minimum and the maximum together, so a row that builds on a fixed size
// has to fix it anew: a new minimum alone would leave the old maximum in place.
void ButtonLook::fixedSize(int width, int height)
{
    if (m_widget)
        m_widget->setFixedSize(width, height);
}

void ButtonLook::fixedWidth(int width)
{
    if (m_widget)
        m_widget->setFixedWidth(width);
}

void ButtonLook::fixedHeight(int height)
{
    if (m_widget)
        m_widget->setFixedHeight(height);
}

void ButtonLook::minSize(int width, int height)
{
    if (m_widget)
        m_widget->setMinimumSize(width, height);
}

void ButtonLook::minSize(QSize size)
{
    minSize(size.width(), size.height());
}

// Zero lifts a minimum width that a base set-up may have put on the widget.
void ButtonLook::minWidth(int width)
{
    if (m_widget)
        m_widget->setMinimumWidth(width);
}

void ButtonLook::maxHeight(int height)
{
    if (m_widget)
        m_widget->setMaximumHeight(height);
}

void ButtonLook::policy(QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    if (m_widget)
        m_widget->setSizePolicy(horizontal, vertical);
}

void ButtonLook::cursor(Qt::CursorShape shape)
{
    if (m_widget)
        m_widget->setCursor(shape);
}

// Only a painter that is also a CButton can be made checkable; for another kind, such as a caption
// given the same type, the call does nothing.
void ButtonLook::checkable()
{
    if (auto *button = dynamic_cast<CButton *>(m_painter))
        button->setCheckable(true);
}

// An effect already on the widget stays with its colour, offset and blur, so setting up the same
// widget again does not stack or recolour shadows. As the base runs before the row, an effect from
// the base also wins over the row's own.
void ButtonLook::shadow(int colorRole, int dx, int dy, int blur)
{
    if (!m_widget || m_widget->graphicsEffect())
        return;
    auto *effect = new CShadowEffect(m_widget);
    effect->setColor(r(colorRole));
    effect->setOffset(QPointF(dx, dy));
    effect->setBlurRadius(blur);
}

Style *ButtonLook::theme() const
{
    return m_theme;
}

CButtonDraw *ButtonLook::painter() const
{
    return m_painter;
}

// Null for a painter without a widget, so callers have to check.
QWidget *ButtonLook::widget() const
{
    return m_widget;
}
