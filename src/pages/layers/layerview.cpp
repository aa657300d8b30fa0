/*
 * Puts the shared LayerWidget into a scroll area and swaps it for a text while it has no rows. The
 * list drives the view by signals: a changed row count chooses the page, a checked row is scrolled
 * to. The view asks the list for its count and rows each time and keeps no copy of them.
 */
#include "pages/layers/layerview.h"

#include "pages/layers/layeritemwidget.h"
#include "pages/layers/layerwidget.h"
#include "toolpanels/widgets/panelscrollarea.h"
#include "uilib/widgets/cwidgettext.h"

#include <QStackedLayout>

namespace {

// Room above and below the rows, and between two rows.
constexpr int listMargin = 32;
// Has to equal rowSpacing of the list, or heightForRows gives a wrong height.
constexpr int rowGap = 4;

} // namespace

class LayerView::Private
{
public:
    QStackedLayout *pages = nullptr;
    PanelScrollArea *area = nullptr;
    CWidgetText *empty = nullptr;
};

LayerView::LayerView(QWidget *parent)
    : CPanel(-1, parent, false)
    , d(new Private)
{
    LayerWidget *list = LayerWidget::instance();

    // As wide as the rows ask, which the side bar then gives.
    d->area = new PanelScrollArea(this);
    d->area->setFocusPolicy(Qt::NoFocus);
    d->area->setVisibleMargins(QMargins(0, listMargin, 0, listMargin));
    d->area->setWidget(list);

    d->empty = new CWidgetText(1086, this);
    d->empty->setAlignment(Qt::AlignCenter);
    d->empty->setWordWrap(true);
    d->empty->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    d->pages = new QStackedLayout(this);
    // Page 0 is the list and page 1 the text; choosePage relies on this order.
    d->pages->addWidget(d->area);
    d->pages->addWidget(d->empty);

    connect(this, &CWidgetBase::showed, this, &LayerView::choosePage);
    connect(list, &LayerWidget::rowCountChanged, this, &LayerView::choosePage);
    connect(list, &LayerWidget::itemToggled, this, [this](LayerItemWidget *row, bool checked) {
        // A row losing its check is left alone, so the view does not jump back to it.
        if (checked && row)
            d->area->ensureWidgetVisible(row, true);
    });

    retranslate();
    choosePage();
}

LayerView::~LayerView() = default;

void LayerView::retranslate()
{
    for (LayerItemWidget *row : LayerWidget::instance()->findChildren<LayerItemWidget *>())
        row->retranslate();
    d->empty->setText(QStringLiteral("Объекты не найдены"));
}

int LayerView::heightForRows(int count)
{
    // Three rows have two gaps: three row heights plus 8 plus 64.
    return count * LayerItemWidget::rowHeight() + (count - 1) * rowGap + 2 * listMargin;
}

void LayerView::choosePage()
{
    d->pages->setCurrentIndex(LayerWidget::instance()->count() > 0 ? 0 : 1);
}
