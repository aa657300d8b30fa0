/*
 * Flows items into rows and reports the height this takes for a given width. doLayout() does both
 * jobs: setGeometry() has it place the items, heightForWidth() has it measure only. Height and
 * minimum size are cached, and invalidate() drops both caches, so a change to the items or
 * spacings has to go through it.
 */
#include "uilib/layout/ccustomlayout.h"

#include <QStyle>
#include <QWidget>

namespace {

// The spacing of whatever holds the layout: an outer layout or a widget's style.
int smartSpacing(const QLayout *layout, QStyle::PixelMetric metric)
{
    QObject *owner = layout->parent();
    if (!owner)
        return -1;
    if (owner->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(owner);
        return widget->style()->pixelMetric(metric, nullptr, widget);
    }
    if (auto *outer = qobject_cast<QLayout *>(owner))
        return outer->spacing();
    return -1;
}

} // namespace

struct CCustomLayout::Private
{
    // Caches of the last height-for-width and minimum size computations.
    int cachedWidth = -1;
    int cachedHeight = -1;
    QSize cachedMinimumSize;
    QList<QLayoutItem *> items;
    int horizontalSpacing = -1;
    int verticalSpacing = -1;
};

CCustomLayout::CCustomLayout(QWidget *parent, const QMargins &contentsMargins,
                             int horizontalSpacing, int verticalSpacing)
    : QLayout(parent)
    , d(new Private)
{
    d->horizontalSpacing = horizontalSpacing;
    d->verticalSpacing = verticalSpacing;
    // This invalidates the layout, which reaches d, so d has to exist by now.
    setContentsMargins(contentsMargins);
}

CCustomLayout::~CCustomLayout()
{
    // The layout owns its items. takeAt() still uses d, also through invalidate(), so d is deleted
    // last.
    while (QLayoutItem *item = takeAt(0))
        delete item;
    delete d;
}

// A negative value makes doLayout() ask the parent for its spacing.
void CCustomLayout::setHorizontalSpacing(int spacing)
{
    if (d->horizontalSpacing == spacing)
        return;
    d->horizontalSpacing = spacing;
    invalidate();
}

void CCustomLayout::setVerticalSpacing(int spacing)
{
    if (d->verticalSpacing == spacing)
        return;
    d->verticalSpacing = spacing;
    invalidate();
}

void CCustomLayout::addItem(QLayoutItem *item)
{
    d->items.append(item);
    invalidate();
}

QLayoutItem *CCustomLayout::itemAt(int index) const
{
    // An index out of range gives null, which is how Qt's own loops over a layout find the end.
    return d->items.value(index, nullptr);
}

// The item passes to the caller, who has to delete it; null for a bad index ends the destructor's
// loop.
QLayoutItem *CCustomLayout::takeAt(int index)
{
    if (index < 0 || index >= d->items.size())
        return nullptr;
    QLayoutItem *item = d->items.takeAt(index);
    invalidate();
    return item;
}

int CCustomLayout::count() const
{
    return d->items.size();
}

// Each item takes its size hint. In a width of 100 without margins, items of 40 by 20 with gaps of
// 10 and 5 go to x 0 and 50; the third would end at 140, so it starts a row at y 25 and the height
// is 45.
int CCustomLayout::doLayout(const QRect &rect, QList<QLayoutItem *> items, bool testOnly)
{
    const QMargins m = contentsMargins();
    const int hs = d->horizontalSpacing >= 0 ? d->horizontalSpacing
                                             : smartSpacing(this, QStyle::PM_LayoutHorizontalSpacing);
    const int vs = d->verticalSpacing >= 0 ? d->verticalSpacing
                                           : smartSpacing(this, QStyle::PM_LayoutVerticalSpacing);

    // One past the last usable pixel, so an item that ends exactly here still fits.
    const int right = rect.left() + rect.width() - m.right();
    int x = rect.x() + m.left();
    int y = rect.y() + m.top();
    int rowHeight = 0;

    for (QLayoutItem *item : items) {
        const QSize s = item->sizeHint();
        int nextX = x + s.width() + hs;
        // An item wider than the row alone stays at the row start and overflows.
        if (x + s.width() > right && rowHeight > 0) {
            x = rect.x() + m.left();
            y += rowHeight + vs;
            rowHeight = 0;
            nextX = x + s.width() + hs;
        }
        if (!testOnly)
            item->setGeometry(QRect(QPoint(x, y), s));
        rowHeight = qMax(rowHeight, s.height());
        x = nextX;
    }
    return y + rowHeight + m.bottom() - rect.y();
}

QSize CCustomLayout::sizeHint() const
{
    return minimumSize();
}

QSize CCustomLayout::minimumSize() const
{
    // An invalid size marks the cache as empty. The minimum is that of the largest item plus
    // margins, since the other items can wrap below it.
    if (!d->cachedMinimumSize.isValid()) {
        QSize size(0, 0);
        for (const QLayoutItem *item : qAsConst(d->items))
            size = size.expandedTo(item->minimumSize());
        const QMargins m = contentsMargins();
        size += QSize(m.left() + m.right(), m.top() + m.bottom());
        d->cachedMinimumSize = size;
    }
    return d->cachedMinimumSize;
}

Qt::Orientations CCustomLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

void CCustomLayout::setGeometry(const QRect &rect)
{
    if (rect == geometry())
        return;
    // Stores rect, which the comparison above reads next time.
    QLayout::setGeometry(rect);
    doLayout(rect, d->items, false);
}

bool CCustomLayout::hasHeightForWidth() const
{
    return true;
}

int CCustomLayout::heightForWidth(int width) const
{
    if (width != d->cachedWidth) {
        d->cachedWidth = width;
        // Measuring places nothing, so it is safe on a const layout.
        d->cachedHeight = const_cast<CCustomLayout *>(this)->doLayout(QRect(0, 0, width, 0),
                                                                      d->items, true);
    }
    return d->cachedHeight;
}

// Items are not squeezed below their size hints, so the least height is the normal one.
int CCustomLayout::minimumHeightForWidth(int width) const
{
    return heightForWidth(width);
}

void CCustomLayout::invalidate()
{
    d->cachedWidth = -1;
    d->cachedHeight = -1;
    d->cachedMinimumSize = QSize();
    QLayout::invalidate();
}
