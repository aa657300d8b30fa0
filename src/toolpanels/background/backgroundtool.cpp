/*
 * Puts the two pages of the background change in a stack under a shared row with the back button,
 * the subtitle and the step number. Page 1 asks to go on through next(), and the back button
 * returns; both end in showStep(), which changes the page, the button and the number together.
 * Captions come from retranslate(), which also passes the call to both pages, as they do not set
 * their own when built.
 */
#include "toolpanels/background/backgroundtool.h"

#include "toolpanels/background/backgroundpage1.h"
#include "toolpanels/background/backgroundpage2.h"
#include "toolpanels/panelinsets.h"
#include "toolpanels/paneltitle.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cscrollarea.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/widgets/cwidgettexticon.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

class BackgroundTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
    CButton *backButton = nullptr;
    CWidgetText *subtitle = nullptr;
    CWidgetTextIcon *stepIndicator = nullptr;
    QStackedWidget *pages = nullptr;
    BackgroundPage1 *page1 = nullptr;
    BackgroundPage2 *page2 = nullptr;
};

BackgroundTool::BackgroundTool(QWidget *parent)
    : AbstractTool(Enums::Tool::BackgroundChange, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 16);
    d->titleLabel = header.label;

    auto *area = new CScrollArea(39, this);
    area->setWidgetResizable(true);
    auto *body = new QWidget(area);
    auto *bodyLayout = new QVBoxLayout(body);

    d->backButton = new CButton(1029, QStringLiteral(":/svg/setTHeight.svg"), body);
    d->subtitle = new CWidgetText(1078, body);
    d->subtitle->setFixedHeight(40);
    d->stepIndicator = new CWidgetTextIcon(1057, body);
    // The fixed half of the indicator. showStep() writes the number in front of it, giving 1/2 or
    // 2/2.
    d->stepIndicator->setSubText(QStringLiteral("/2"));
    QHBoxLayout *steps = insetRow(12);
    steps->addWidget(d->backButton);
    steps->addWidget(d->subtitle);
    steps->addStretch();
    steps->addWidget(d->stepIndicator);
    bodyLayout->addLayout(steps);

    d->pages = new QStackedWidget(body);
    d->page1 = new BackgroundPage1(d->pages);
    d->page2 = new BackgroundPage2(d->pages);
    d->pages->addWidget(d->page1);
    d->pages->addWidget(d->page2);
    auto *pageColumn = new QVBoxLayout;
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setSpacing(0);
    pageColumn->addWidget(d->pages);
    bodyLayout->addLayout(pageColumn);
    bodyLayout->addStretch();
    area->setWidget(body);
    header.layout->addWidget(area);

    connect(d->page1, &BackgroundPage1::next, this, [this] { showStep(2); });
    connect(d->backButton, &CButton::clicked, this, [this] { showStep(1); });
    // The first state is set by the same method as later changes, so the back button starts hidden
    // and the number starts at 1.
    showStep(1);
    // Has to come after both pages are created, because it calls into them.
    retranslate();
}

BackgroundTool::~BackgroundTool() = default;

void BackgroundTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Изменение фона"));
    d->subtitle->setText(QStringLiteral("Выделить передний план"));
    d->page1->retranslate();
    d->page2->retranslate();
}

// Read back from the label, so it follows whatever retranslate() last wrote there.
QString BackgroundTool::title() const
{
    return d->titleLabel->text();
}

CButton *BackgroundTool::backButton() const
{
    return d->backButton;
}

CWidgetText *BackgroundTool::subtitle() const
{
    return d->subtitle;
}

CWidgetTextIcon *BackgroundTool::stepIndicator() const
{
    return d->stepIndicator;
}

QStackedWidget *BackgroundTool::pages() const
{
    return d->pages;
}

BackgroundPage1 *BackgroundTool::selectionPage() const
{
    return d->page1;
}

BackgroundPage2 *BackgroundTool::backgroundPage() const
{
    return d->page2;
}

// The one place where the step changes, so page, back button and number cannot disagree. A step
// other than 2 counts as the first.
void BackgroundTool::showStep(int step)
{
    const bool second = step == 2;
    // The two page types have no common pointer type that the conditional operator could find
    // alone; casting one side to QWidget lets the other convert.
    d->pages->setCurrentWidget(second ? static_cast<QWidget *>(d->page2) : d->page1);
    d->backButton->setVisible(second);
    d->stepIndicator->setText(second ? QStringLiteral("2") : QStringLiteral("1"));
}
