/*
 * Installs a column on the panel and puts the caption in a nested layout, so the caption's margins
 * stay separate from those of the widgets the caller appends below.
 */
#include "toolpanels/paneltitle.h"

#include "uilib/widgets/cwidgettext.h"

#include <QVBoxLayout>

PanelTitle addPanelTitle(QWidget *panel, int spacing, const QMargins &titleMargins)
{
    PanelTitle title;
    title.layout = new QVBoxLayout(panel);
    title.layout->setContentsMargins(0, 16, 0, 0);
    title.layout->setSpacing(spacing);
    auto *header = new QVBoxLayout;
    header->setContentsMargins(titleMargins);
    header->setSpacing(0);
    title.label = new CWidgetText(1072, panel);
    header->addWidget(title.label);
    title.layout->addLayout(header);
    return title;
}
