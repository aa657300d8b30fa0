#include "uilib/widgets/cstack.h"

struct CStack::Private
{
    bool widthFromAll = true;
    bool heightFromAll = true;
};

CStack::CStack(QWidget *parent)
    : QStackedWidget(parent), d(new Private)
{
    // A hint that follows the page changes with it; layouts must ask again.
    connect(this, &QStackedWidget::currentChanged, this, [this] {
        if (!d->widthFromAll || !d->heightFromAll)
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
    if (flag == allPages)
        return;
    flag = allPages;
    updateGeometry();
}

bool CStack::sizeFromAllPages(Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal ? d->widthFromAll : d->heightFromAll;
}

QSize CStack::combine(QSize all, QSize page) const
{
    return QSize(d->widthFromAll ? all.width() : page.width(), d->heightFromAll ? all.height() : page.height());
}

QSize CStack::sizeHint() const
{
    if (d->widthFromAll && d->heightFromAll)
        return QStackedWidget::sizeHint();
    QWidget *page = currentWidget();
    if (!page)
        return QSize(-1, -1);
    return combine(QStackedWidget::sizeHint(), page->sizeHint());
}

QSize CStack::minimumSizeHint() const
{
    if (d->widthFromAll && d->heightFromAll)
        return QStackedWidget::minimumSizeHint();
    QWidget *page = currentWidget();
    if (!page)
        return QSize(-1, -1);
    return combine(QStackedWidget::minimumSizeHint(), page->minimumSizeHint());
}
