/*
 * Measures, places and paints a button's content: icon, text, sub-text and an arrow indicator,
 * inside the content rectangle that CPanelDraw supplies. The work is lazy and runs in two cached
 * steps, text metrics first and then rectangles, each guarded by its own flag in Private. Setters
 * that change a text or font clear both, setters that only move things clear the layout, and
 * colour setters leave both alone. updateLayout() refreshes what is stale before the rectangles
 * are read, while sizeHint() needs the metrics but not the rectangles.
 */
#include "uilib/paint/cbuttondraw.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "uilib/animation/canimationwidget.h"
#include "uilib/helpers/recthelpers.h"
#include "uilib/icons/cicon.h"
#include "uilib/icons/ciconrepo.h"
#include "uilib/icons/drawicon.h"
#include "uilib/paint/colormixing.h"
#include "uilib/paint/cpainter.h"
#include "uilib/paint/paintprimitives.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

namespace {

const QString kEllipsis = QStringLiteral("...");

// Masks that split a set of alignment flags, for cases where layoutContent() picks one direction
// itself.
constexpr int kVerticalBits = Qt::AlignTop | Qt::AlignBottom | Qt::AlignVCenter | Qt::AlignBaseline;
constexpr int kHorizontalBits =
    Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify | Qt::AlignAbsolute;

QFont pixelFont(int pixelSize, int weight)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// Draws one line of text with its capitals centred on the rectangle's middle.
bool drawLine(QPainter *painter, const QString &text, const QRectF &rect, QSize textSize,
              int capHeight)
{
    QString shown = text;
    bool elided = false;
    // Less room than measured means the end is cut with an ellipsis. The painter's own font
    // metrics do the cutting, so the right font has to be selected before the call.
    if (rect.width() < textSize.width()) {
        shown = painter->fontMetrics().elidedText(text, Qt::ElideRight, int(std::floor(rect.width())));
        elided = true;
    }
    // drawText() takes a baseline: with the middle at 20 and capitals 9 high it is 24.5, so they
    // span 15.5 to 24.5.
    painter->drawText(QPointF(rect.x(), rect.center().y() + capHeight / 2.0), shown);
    return elided;
}

// Reads the size back after setting the font and forces it if the painter ended up with another,
// since the layout was measured with the requested one.
void selectFont(QPainter *painter, const QFont &font)
{
    painter->setFont(font);
    if (painter->font().pixelSize() != font.pixelSize()) {
        QFont adjusted = painter->font();
        adjusted.setPixelSize(font.pixelSize());
        painter->setFont(adjusted);
    }
}

} // namespace

struct CButtonDraw::Private
{
    // Used beside the icon, before the indicator and between text and sub-text on one line;
    // iconSpacingV is used above or below the icon.
    int iconSpacingH = 0;
    int iconSpacingV = 0;
    StateColors textColors;
    int iconPosition = Qt::LeftEdge;
    // Comes from CIconRepo and is not deleted here; null without a repository.
    CIcon *icon = nullptr;
    bool iconTinted = false;
    QSize iconSize;
    // While false, the icon follows the text colours, as the sub-text does while subTextColorsSet
    // is false.
    bool iconColorsSet = false;
    StateColors iconColors;
    QString text;
    QFont font;
    int textAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
    bool textElided = false;
    QString subText;
    QFont subTextFont;
    int subTextSpacing = 0;
    bool subTextColorsSet = false;
    StateColors subTextColors;
    int subTextOrientation = Qt::Vertical;
    // Shown while unchecked, indicatorChecked while checked; the layout keeps room for the larger
    // of the two.
    ArrowParams indicator;
    ArrowParams indicatorChecked;
    StateColors indicatorColors;
    bool layoutDirty = true;
    QRect iconRect;
    QRectF textRect;
    QRectF subTextRect;
    QRect indicatorRect;
    // Covers the sizes and cap heights below; layoutDirty covers the four rectangles above.
    bool metricsValid = false;
    QSize textSize;
    QSize elideSize;
    int textCapHeight = 0;
    int subTextCapHeight = 0;
    QSize subTextSize;
    QSize subElideSize;
};

CButtonDraw::CButtonDraw(QWidget *widget)
    : CPanelDraw(widget)
    , d(new Private)
{
}

CButtonDraw::~CButtonDraw() = default;

void CButtonDraw::textChanged(const QString &)
{
}

void CButtonDraw::subTextChanged(const QString &)
{
}

// For changes that move content but leave the measured texts alone. newValue is only passed on to
// sizeHintChanged().
void CButtonDraw::relayout(const QVariant &newValue)
{
    sizeHintChanged(newValue);
    invalidate();
}

// The metrics are dropped first, as a size hint asked for during relayout() would otherwise still
// return the old text's size.
void CButtonDraw::remeasure(const QVariant &newValue)
{
    d->metricsValid = false;
    relayout(newValue);
}

void CButtonDraw::setText(const QString &text)
{
    if (text == d->text)
        return;
    d->text = text;
    remeasure(text);
    textChanged(text);
}

void CButtonDraw::setSubText(const QString &subText)
{
    if (subText == d->subText)
        return;
    d->subText = subText;
    remeasure(subText);
    subTextChanged(subText);
}

void CButtonDraw::setPixelFont(int pixelSize, int weight)
{
    const QFont font = pixelFont(pixelSize, weight);
    QWidget *w = widget();
    // WA_SetFont tells whether the widget has an explicit font. Without one the font is set even
    // if it looks equal, so that it stops being inherited; with one, an equal font is skipped.
    if (w && !w->testAttribute(Qt::WA_SetFont)) {
        w->setFont(font);
    } else {
        if (font == this->font())
            return;
        if (w)
            w->setFont(font);
        else
            d->font = font;
    }
    remeasure(QVariant::fromValue(font));
}

void CButtonDraw::setSubTextFont(const QFont &font)
{
    if (font == d->subTextFont)
        return;
    d->subTextFont = font;
    remeasure(QVariant::fromValue(font));
}

void CButtonDraw::setSubTextPixelFont(int pixelSize, int weight)
{
    setSubTextFont(pixelFont(pixelSize, weight));
}

void CButtonDraw::setTextAlignment(int flags)
{
    if (flags == d->textAlignment)
        return;
    d->textAlignment = flags;
    relayout(flags);
}

void CButtonDraw::setSubTextOrientation(Qt::Orientation orientation)
{
    if (orientation == d->subTextOrientation)
        return;
    d->subTextOrientation = orientation;
    relayout(int(orientation));
}

void CButtonDraw::setSubTextSpacing(int spacing)
{
    if (spacing == d->subTextSpacing)
        return;
    d->subTextSpacing = spacing;
    relayout(spacing);
}

void CButtonDraw::setIconSpacing(int spacing)
{
    if (spacing == d->iconSpacingH && spacing == d->iconSpacingV)
        return;
    d->iconSpacingH = spacing;
    d->iconSpacingV = spacing;
    relayout(spacing);
}

void CButtonDraw::setIconPosition(Qt::Edge edge)
{
    if (edge == d->iconPosition)
        return;
    d->iconPosition = edge;
    relayout(int(edge));
}

void CButtonDraw::setIconSize(QSize size)
{
    if (size == d->iconSize)
        return;
    d->iconSize = size;
    relayout(size);
}

void CButtonDraw::setIcon(const QString &path)
{
    CIconRepo *repo = CIconRepo::instance();
    d->icon = repo ? repo->icon(path) : nullptr;
    relayout(path);
}

void CButtonDraw::setIconName(const char *path)
{
    CIconRepo *repo = CIconRepo::instance();
    d->icon = repo ? repo->iconUtf8(path) : nullptr;
    relayout(QString::fromUtf8(path));
}

void CButtonDraw::setIconTinted(bool tinted)
{
    if (tinted == d->iconTinted)
        return;
    d->iconTinted = tinted;
    sizeHintChanged(tinted);
    // A repaint is enough, as the tint moves nothing.
    update();
}

void CButtonDraw::setIconColors(const StateColors &colors)
{
    // The flag is checked too, so a first call with colours equal to the default ones still counts
    // as setting them.
    if (d->iconColorsSet && colors == d->iconColors)
        return;
    d->iconColors = colors;
    d->iconColorsSet = true;
    // Without the tint an icon would take only the alpha of these colours, so setting them turns
    // it on.
    if (!d->iconTinted) {
        d->iconTinted = true;
        sizeHintChanged(true);
    }
    update();
}

void CButtonDraw::setTextColors(const StateColors &colors)
{
    if (colors == d->textColors)
        return;
    d->textColors = colors;
    update();
}

void CButtonDraw::setSubTextColors(const StateColors &colors)
{
    if (d->subTextColorsSet && colors == d->subTextColors)
        return;
    d->subTextColors = colors;
    d->subTextColorsSet = true;
    update();
}

void CButtonDraw::setIndicatorColors(const StateColors &colors)
{
    if (colors == d->indicatorColors)
        return;
    d->indicatorColors = colors;
    update();
}

void CButtonDraw::setIndicator(const ArrowParams &unchecked, const ArrowParams &checked)
{
    auto same = [](const ArrowParams &a, const ArrowParams &b) {
        return a.size == b.size && a.margins == b.margins && a.direction == b.direction;
    };
    if (same(unchecked, d->indicator) && same(checked, d->indicatorChecked))
        return;
    d->indicator = unchecked;
    d->indicatorChecked = checked;
    relayout(QVariant::fromValue(unchecked.outerSize()));
}

QString CButtonDraw::text() const
{
    return d->text;
}

QString CButtonDraw::subText() const
{
    return d->subText;
}

QFont CButtonDraw::font() const
{
    QWidget *w = widget();
    return w ? w->font() : d->font;
}

QFont CButtonDraw::subTextFont() const
{
    return d->subTextFont;
}

int CButtonDraw::textAlignment() const
{
    return d->textAlignment;
}

StateColors CButtonDraw::textColors() const
{
    return d->textColors;
}

StateColors CButtonDraw::subTextColors() const
{
    return d->subTextColors;
}

StateColors CButtonDraw::iconColors() const
{
    return d->iconColors;
}

StateColors CButtonDraw::indicatorColors() const
{
    return d->indicatorColors;
}

ArrowParams CButtonDraw::indicator() const
{
    return d->indicator;
}

bool CButtonDraw::isIconTinted() const
{
    return d->iconTinted;
}

int CButtonDraw::iconSpacing() const
{
    return d->iconSpacingH;
}

int CButtonDraw::subTextSpacing() const
{
    return d->subTextSpacing;
}

Qt::Orientation CButtonDraw::subTextOrientation() const
{
    return Qt::Orientation(d->subTextOrientation);
}

CIcon *CButtonDraw::icon() const
{
    return d->icon;
}

QSize CButtonDraw::iconSize() const
{
    return d->iconSize;
}

Qt::Edge CButtonDraw::iconPosition() const
{
    return Qt::Edge(d->iconPosition);
}

bool CButtonDraw::hasIcon() const
{
    return d->icon && d->icon->isValid();
}

bool CButtonDraw::hasIndicator() const
{
    return !d->indicator.isEmpty() || !d->indicatorChecked.isEmpty();
}

// An explicit size wins over the icon's own; with neither, the returned size is invalid.
QSize CButtonDraw::iconExtent() const
{
    if (d->iconSize.isValid() || !d->icon)
        return d->iconSize;
    return d->icon->size();
}

// The larger width and the larger height of both arrows, so that a toggle does not shift the text:
// 8 by 4 and 6 by 10 give 8 by 10.
QSize CButtonDraw::indicatorExtent() const
{
    return d->indicator.outerSize().expandedTo(d->indicatorChecked.outerSize());
}

// The rectangles are worked out on demand, hence the cast in this const getter and in the next
// three.
QRect CButtonDraw::iconRect() const
{
    const_cast<CButtonDraw *>(this)->updateLayout();
    return d->iconRect;
}

QRect CButtonDraw::textRect() const
{
    const_cast<CButtonDraw *>(this)->updateLayout();
    return d->textRect.toAlignedRect();
}

QRect CButtonDraw::subTextRect() const
{
    const_cast<CButtonDraw *>(this)->updateLayout();
    return d->subTextRect.toAlignedRect();
}

QRect CButtonDraw::indicatorRect() const
{
    const_cast<CButtonDraw *>(this)->updateLayout();
    return d->indicatorRect;
}

bool CButtonDraw::isTextElided() const
{
    // Tells whether the latest paint had to cut the text or the sub-text; false until the first
    // one.
    return d->textElided;
}

void CButtonDraw::invalidateLayout()
{
    d->metricsValid = false;
    d->layoutDirty = true;
    relayout(QVariant());
}

void CButtonDraw::invalidate()
{
    d->layoutDirty = true;
    CPanelDraw::invalidate();
}

void CButtonDraw::measureTexts() const
{
    if (d->metricsValid)
        return;
    // An absent text keeps an invalid size, which sizeForContent() reads as not there.
    d->textSize = d->elideSize = d->subTextSize = d->subElideSize = QSize();
    d->textCapHeight = d->subTextCapHeight = 0;
    if (!d->text.isEmpty() || !d->subText.isEmpty()) {
        const QFont textFont = font();
        const QFontMetrics metrics(textFont);
        if (!d->text.isEmpty()) {
            d->textSize = metrics.size(0, d->text);
            d->elideSize = metrics.size(0, kEllipsis);
            d->textCapHeight = metrics.capHeight();
        }
        if (!d->subText.isEmpty()) {
            const QFontMetrics subMetrics =
                d->subTextFont == textFont ? metrics : QFontMetrics(d->subTextFont);
            d->subTextSize = subMetrics.size(0, d->subText);
            d->subElideSize = subMetrics.size(0, kEllipsis);
            d->subTextCapHeight = subMetrics.capHeight();
        }
    }
    d->metricsValid = true;
}

void CButtonDraw::updateLayout()
{
    // The order matters: layoutContent() needs the text sizes, and the base class is brought up to
    // date before contentRect() is read.
    measureTexts();
    CPanelDraw::updateLayout();
    if (d->layoutDirty)
        layoutContent(contentRect());
}

// Hands out the room in turns: icon and indicator take their sides of c, and the texts share the
// rest. The icon may then move once more to sit next to centred text.
void CButtonDraw::layoutContent(const QRect &c)
{
    d->iconRect = QRect();
    d->textRect = QRectF();
    d->subTextRect = QRectF();
    d->indicatorRect = QRect();
    // Leaves layoutDirty set, so the next call tries again.
    if (!c.isValid())
        return;

    const bool icon = hasIcon();
    const bool indicator = hasIndicator();
    const bool hasText = !d->text.isEmpty();
    const bool hasSubText = !d->subText.isEmpty();
    const int gapH = d->iconSpacingH;
    const int gapV = d->iconSpacingV;

    if (icon) {
        int alignment = Qt::AlignCenter;
        if (hasText || hasSubText || indicator) {
            switch (d->iconPosition) {
            case Qt::TopEdge: alignment = Qt::AlignHCenter | Qt::AlignTop; break;
            case Qt::LeftEdge: alignment = Qt::AlignLeft | Qt::AlignVCenter; break;
            case Qt::RightEdge: alignment = Qt::AlignRight | Qt::AlignVCenter; break;
            case Qt::BottomEdge: alignment = Qt::AlignHCenter | Qt::AlignBottom; break;
            default: break;
            }
        }
        d->iconRect = alignedRect(alignment, c, iconExtent(), true);
    }
    if (indicator)
        d->indicatorRect = alignedRect(Qt::AlignRight | Qt::AlignVCenter, c, indicatorExtent(), true);

    if (!hasText && !hasSubText) {
        d->layoutDirty = false;
        return;
    }

    // QRectF edges are true ends, without the off-by-one of QRect::right(). With c 100 wide, a
    // left icon of 16, an indicator of 8 and gaps of 4, the texts get 20 to 88.
    QRectF r(c);
    if (icon) {
        switch (d->iconPosition) {
        case Qt::TopEdge: r.setTop(r.top() + d->iconRect.height() + gapV); break;
        case Qt::LeftEdge: r.setLeft(r.left() + d->iconRect.width() + gapH); break;
        case Qt::RightEdge: r.setRight(r.right() - d->iconRect.width() - gapH); break;
        case Qt::BottomEdge: r.setBottom(r.bottom() - d->iconRect.height() - gapV); break;
        default: break;
        }
    }
    if (indicator)
        r.setRight(r.right() - d->indicatorRect.width() - gapH);

    const int alignment = d->textAlignment;
    if (hasText && !hasSubText) {
        d->textRect = alignedRectF(alignment, r, d->textSize, true);
    } else if (!hasText) {
        d->subTextRect = alignedRectF(alignment, r, d->subTextSize, true);
    } else if (d->subTextOrientation == Qt::Horizontal) {
        // Centres both texts as one run: in a width of 100, texts of 40 and 20 with a gap of 4
        // leave 36 free, so r becomes 18 to 82. The text then fills 18 to 58 and the sub-text 62
        // to 82.
        if (alignment & Qt::AlignHCenter) {
            // Only shrink: a run wider than the room stays clipped to it.
            const double free = r.width() - d->textSize.width() - d->subTextSize.width() - gapH;
            if (free > 0)
                r.adjust(free / 2, 0, -free / 2, 0);
        }
        // The sub-text is placed first, at the right end, and the text gets what is left, so the
        // text is the first to be cut.
        d->subTextRect = alignedRectF(Qt::AlignRight | (alignment & kVerticalBits), r, d->subTextSize, true);
        r.setRight(d->subTextRect.left() - gapH);
        d->textRect = alignedRectF(alignment, r, d->textSize, true);
    } else {
        // Stacked texts are centred as one block whatever the vertical flags say. With a height of
        // 40, a text of 16, a sub-text of 12 and a spacing of 2, the text runs from 5 to 21 and
        // the sub-text from 23 to 35, which leaves 5 on both sides.
        const int h = alignment & kHorizontalBits;
        QRectF r2 = r;
        r2.setBottom(r.bottom()
                     - (r.height() + d->subTextSpacing + d->subTextSize.height() - d->textSize.height()) / 2);
        d->textRect = alignedRectF(h | Qt::AlignBottom, r2, d->textSize, true);
        r2.setTop(d->textRect.bottom() + d->subTextSpacing);
        r2.setBottom(r.bottom());
        d->subTextRect = alignedRectF(h | Qt::AlignTop, r2, d->subTextSize, true);
    }

    // Centred text can leave a hole between itself and an icon at the edge, so the icon is pulled
    // towards the nearest text.
    if (icon && (alignment & Qt::AlignHCenter)) {
        if (d->iconPosition == Qt::LeftEdge) {
            double x = c.right();
            if (!d->textRect.isEmpty())
                x = std::min(x, d->textRect.left());
            if (!d->subTextRect.isEmpty())
                x = std::min(x, d->subTextRect.left());
            x -= gapH;
            // QRect::right() names the last pixel, hence the 1: text at 60 with a gap of 4 puts
            // the icon's last pixel at 55.
            if (x > d->iconRect.right())
                d->iconRect.moveRight(qRound(x) - 1);
        } else if (d->iconPosition == Qt::RightEdge) {
            double x = c.left();
            if (!d->textRect.isEmpty())
                x = std::max(x, d->textRect.right());
            if (!d->subTextRect.isEmpty())
                x = std::max(x, d->subTextRect.right());
            x += gapH;
            if (d->iconRect.left() > x)
                d->iconRect.moveLeft(qRound(x) + 1);
        }
    }
    d->layoutDirty = false;
}

QSize CButtonDraw::sizeHint() const
{
    measureTexts();
    return sizeForContent(d->textSize, d->subTextSize);
}

QSize CButtonDraw::minimumSizeHint() const
{
    measureTexts();
    QWidget *w = widget();
    // A widget that may shrink sideways needs room for just the ellipses, since drawLine() can cut
    // its texts; others keep the full width.
    if (w && (w->sizePolicy().horizontalPolicy() & QSizePolicy::ShrinkFlag))
        return sizeForContent(d->elideSize, d->subElideSize);
    return sizeForContent(d->textSize, d->subTextSize);
}

// Adds up the parts by icon position and text orientation, then adds the panel's own hint. The
// flags for the parts are ints so that they can also count the gaps.
QSize CButtonDraw::sizeForContent(QSize text, QSize subText) const
{
    const int i = hasIcon() ? 1 : 0;
    const int t = text.isEmpty() ? 0 : 1;
    const int s = subText.isEmpty() ? 0 : 1;
    const int n = hasIndicator() ? 1 : 0;
    const QSize is = iconExtent();
    const int gapH = d->iconSpacingH;
    const int gapV = d->iconSpacingV;
    const bool beside = d->subTextOrientation == Qt::Horizontal;
    const int tw = t ? text.width() : 0, th = t ? text.height() : 0;
    const int sw = s ? subText.width() : 0, sh = s ? subText.height() : 0;

    int w = 0;
    int h = 0;
    if (d->iconPosition == Qt::LeftEdge || d->iconPosition == Qt::RightEdge) {
        w = i ? is.width() : 0;
        h = i ? std::max(0, is.height()) : 0;
        if (t || s) {
            if (beside) {
                w += tw + sw;
                h = std::max({h, th, sh});
            } else {
                w += std::max(tw, sw);
                h = std::max(h, th + sh);
            }
        }
        // One gap between neighbours, with the texts counted as one part: an icon of 16, a text of
        // 40 and an arrow of 8 with gaps of 4 give 72 once the arrow's width is added below.
        w += (i + ((t || s) ? 1 : 0) + n - 1) * gapH;
        if (beside && t && s)
            w += gapH;
    } else if (!beside) {
        w = i ? std::max(0, is.width()) : 0;
        h = i ? std::max(0, is.height()) : 0;
        if (t) {
            w = std::max(w, tw);
            h += th;
        }
        if (s) {
            w = std::max(w, sw);
            h += sh;
        }
        // The indicator stands to the right for each icon position, so it costs width and a
        // horizontal gap.
        if (n && (i || t || s))
            w += gapH;
        h += (t + s + i - 1) * gapV;
    } else {
        // Icon above or below a run of text and sub-text side by side.
        const int runW = tw + sw + (t && s ? gapH : 0);
        w = std::max(i ? std::max(0, is.width()) : 0, runW);
        h = (i ? std::max(0, is.height()) : 0) + std::max(th, sh);
        if (i && (t || s))
            h += gapV;
        if (n && (i || t || s))
            w += gapH;
    }
    if (n) {
        const QSize ind = indicatorExtent();
        w += ind.width();
        h = std::max(h, ind.height());
    }
    return QSize(w, h) + CPanelDraw::sizeHint();
}

void CButtonDraw::paint(CPainter *painter, const CAnimationWidget *animation)
{
    const bool iconValid = d->icon && d->icon->isValid();
    QColor textColor;
    // Mixed only if something will use it: the text, or an icon or sub-text without colours of its
    // own.
    if (!d->text.isEmpty() || (!d->subText.isEmpty() && !d->subTextColorsSet)
        || (iconValid && !d->iconColorsSet))
        textColor = mixStateColor(d->textColors, animation);
    QColor subTextColor = textColor;
    if (d->subTextColorsSet && !d->subText.isEmpty())
        subTextColor = mixStateColor(d->subTextColors, animation);

    if (iconValid) {
        updateLayout();
        if (d->iconRect.isValid()) {
            const QColor c = d->iconColorsSet ? mixStateColor(d->iconColors, animation) : textColor;
            if (c.alpha() > 0) {
                QColor tint;
                if (d->iconTinted) {
                    tint = c;
                    // The alpha goes into the painter's opacity instead, so that it is applied
                    // once and an untinted icon fades with it too: opacity 0.8 and alpha 0.5 give
                    // 0.4.
                    tint.setAlphaF(1.0);
                }
                QPainter *p = painter->painter();
                const double opacity = p->opacity();
                p->setOpacity(opacity * c.alphaF());
                drawIconWithProgress(d->icon, p, d->iconRect, Qt::AlignCenter, d->iconRect.size(), tint,
                                     animation);
                // Put back before the texts and the indicator are drawn with the same painter.
                p->setOpacity(opacity);
            }
        }
    }

    QColor indicatorColor;
    if (hasIndicator())
        indicatorColor = mixStateColor(d->indicatorColors, animation);
    paintContent(painter, textColor, subTextColor, indicatorColor, animation && animation->isChecked());
}

void CButtonDraw::paintContent(CPainter *painter, const QColor &textColor, const QColor &subTextColor,
                               const QColor &indicatorColor, bool checked)
{
    // paint() lays out only for a valid icon, so this call covers buttons without one.
    updateLayout();
    d->textElided = false;
    QPainter *p = painter->painter();
    if (d->textRect.isValid() || d->subTextRect.isValid()) {
        // Keeps the pen and font changes away from the indicator and from the caller.
        p->save();
        if (d->textRect.isValid()) {
            selectFont(p, font());
            const double ratio = painter->devicePixelRatio();
            p->setPen(QPen(textColor, std::round(ratio) / ratio, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            d->textElided |= drawLine(p, d->text, d->textRect, d->textSize, d->textCapHeight);
        }
        if (d->subTextRect.isValid()) {
            selectFont(p, d->subTextFont);
            p->setPen(subTextColor);
            d->textElided |= drawLine(p, d->subText, d->subTextRect, d->subTextSize, d->subTextCapHeight);
        }
        p->restore();
    }
    if (d->indicatorRect.isValid()) {
        const QRectF r = painter->alignRect(QRectF(d->indicatorRect));
        // An empty checked arrow falls back to the unchecked one.
        const ArrowParams &arrow =
            checked && !d->indicatorChecked.isEmpty() ? d->indicatorChecked : d->indicator;
        drawArrow(p, r, indicatorColor, arrow);
    }
}

// Without a current palette the text colours are set from an invalid colour and the icon spacing
// keeps its value.
void CButtonDraw::applyThemeTextDefaults()
{
    const Cpalette *theme = CStyle::current();
    const QColor text = theme ? theme->color(16) : QColor();
    setTextColors(StateColors(text, Qt::transparent, Qt::transparent, QColor(), text, Qt::transparent,
                              Qt::transparent, QColor()));
    if (theme)
        setIconSpacing(theme->metric(18));
}
