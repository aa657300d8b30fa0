/*
 * Stacks a checkable header button over a content panel and ties them together by the header's
 * toggled signal, which runs setExpanded. Widgets and layouts from the owner go into the inner
 * content layout, so they slide with the panel.
 */
#include "toolpanels/widgets/expandablebox.h"

#include "uilib/style/arrowparams.h"
#include "uilib/widgets/cbutton.h"

#include <QVBoxLayout>

namespace {

// The arrow shows what a click will do: up to shut an open box, down to open a shut one.
ArrowParams chevron(bool expanded)
{
    return ArrowParams(QSize(10, 6), QMargins(), expanded ? Qt::UpArrow : Qt::DownArrow, 1.5);
}

} // namespace

class ExpandableBox::Private
{
public:
    CButton *header = nullptr;
    CPanel *content = nullptr;
    QVBoxLayout *contentLayout = nullptr;
};

ExpandableBox::ExpandableBox(QWidget *parent)
    : CPanel(1068, parent)
    , d(new Private)
{
    setBorderRadius(CornerRadii(4));
    setBorderWidths(QMargins(1, 1, 1, 1));
    // The Maximum policy keeps the box from growing taller than its size hint when the owner's
    // layout has height to spare.
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);

    d->header = new CButton(1050, this);
    d->header->setCheckable(true);
    // Checked means expanded. This is set before toggled is connected, so the box starts open
    // without playing the slide.
    d->header->setCheckedSilently(true);
    d->header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    d->content = new CPanel(1068, this);
    d->contentLayout = new QVBoxLayout(d->content);
    d->contentLayout->setContentsMargins(16, 16, 16, 16);
    d->contentLayout->setSpacing(16);
    d->content->setSlideEdge(Qt::TopEdge, 16);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(d->header);
    column->addWidget(d->content);
    column->addStretch();

    // The header joins the open content below it.
    d->header->setBorderRadius(CornerRadii(4, 4, 0, 0));
    d->header->setIndicator(chevron(true), ArrowParams());
    connect(d->header, &CButton::toggled, this, &ExpandableBox::setExpanded);
}

ExpandableBox::~ExpandableBox() = default;

void ExpandableBox::setTitle(const QString &title)
{
    d->header->setText(title);
}

void ExpandableBox::setIcon(const QString &path)
{
    d->header->setIcon(path);
}

void ExpandableBox::addWidget(QWidget *widget)
{
    d->contentLayout->addWidget(widget);
}

void ExpandableBox::addLayout(QLayout *layout, int stretch)
{
    d->contentLayout->addLayout(layout, stretch);
}

// Hides the QWidget function of the same name: the margins go to the content layout, and the
// header keeps the full width of the box.
void ExpandableBox::setContentsMargins(const QMargins &margins)
{
    d->contentLayout->setContentsMargins(margins);
}

void ExpandableBox::setExpanded(bool expanded)
{
    if (expanded)
        d->content->showAnimated();
    else
        d->content->hideAnimated();
    // An open box rounds just the header's upper corners; a shut one has nothing below the header,
    // so all four are rounded.
    d->header->setBorderRadius(expanded ? CornerRadii(4, 4, 0, 0) : CornerRadii(4));
    d->header->setIndicator(chevron(expanded), ArrowParams());
}
