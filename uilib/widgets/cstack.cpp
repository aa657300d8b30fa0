/*
 * Computes the size hints of a stacked widget from four flags, one each for the width and height
 * of the normal and the minimum hint. With a flag set, that dimension comes from QStackedWidget,
 * which takes all pages into account; otherwise it comes from the current page. Setters that
 * change a flag call updateGeometry() so that layouts ask again.
 */
#include "uilib/widgets/cstack.h"

struct CStack::Private
{
    bool widthFromAll = true;
    bool heightFromAll = true;
    bool minimumWidthFromAll = true;
    bool minimumHeightFromAll = true;
};

CStack::CStack(QWidget *parent)
    : QStackedWidget(parent), d(new Private)
{
    // A hint that follows the page changes with it; layouts must ask again.
    connect(this, &QStackedWidget::currentChanged, this, [this] {
        if (!d->widthFromAll || !d->heightFromAll || !d->minimumWidthFromAll || !d->minimumHeightFromAll)
            updateGeometry();
    });
}

CStack::~CStack()
{
    delete d;
}

void CStack::setSizeFromAllPages(Qt::Orientation orientation, bool allPages)
{
    bool &flag = orientation == Qt::Horizontal ? d->widthFromAll : d->heightFromAll;
    bool &minimum = orientation == Qt::Horizontal ? d->minimumWidthFromAll : d->minimumHeightFromAll;
    // Both flags must match before returning: after setMinimumSizeFromAllPages(Qt::Horizontal,
    // false), a call with true finds the width flag already true but still has to reset the
    // minimum.
    if (flag == allPages && minimum == allPages)
        return;
    flag = allPages;
    minimum = allPages;
    updateGeometry();
}

void CStack::setMinimumSizeFromAllPages(Qt::Orientation orientation, bool allPages)
{
    bool &minimum = orientation == Qt::Horizontal ? d->minimumWidthFromAll : d->minimumHeightFromAll;
    if (minimum == allPages)
        return;
    minimum = allPages;
    updateGeometry();
}

bool CStack::sizeFromAllPages(Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal ? d->widthFromAll : d->heightFromAll;
}

QSize CStack::combine(QSize all, QSize page, bool widthFromAll, bool heightFromAll)
{
    // With 300x200 for all pages, 120x80 for the page, and only widthFromAll set, the result is
    // 300x80.
    return QSize(widthFromAll ? all.width() : page.width(), heightFromAll ? all.height() : page.height());
}

QSize CStack::sizeHint() const
{
    if (d->widthFromAll && d->heightFromAll)
        return QStackedWidget::sizeHint();
    QWidget *page = currentWidget();
    // An empty stack has no page to ask; an invalid size tells the layout there is no preference.
    if (!page)
        return QSize(-1, -1);
    return combine(QStackedWidget::sizeHint(), page->sizeHint(), d->widthFromAll, d->heightFromAll);
}

QSize CStack::minimumSizeHint() const
{
    if (d->minimumWidthFromAll && d->minimumHeightFromAll)
        return QStackedWidget::minimumSizeHint();
    QWidget *page = currentWidget();
    if (!page)
        return QSize(-1, -1);
    return combine(QStackedWidget::minimumSizeHint(), page->minimumSizeHint(), d->minimumWidthFromAll,
                   d->minimumHeightFromAll);
}
