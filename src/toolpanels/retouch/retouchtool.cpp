/*
 * Builds a caption over a scrolling body that holds two expandable groups of sliders and, below a
 * divider, three action buttons. Section bundles a group's box with its sliders, so both groups
 * are created and named by the same code. The constructor creates the widgets first and calls
 * retranslate last, because that method writes into them.
 */
#include "toolpanels/retouch/retouchtool.h"

#include "toolpanels/panelinsets.h"
#include "toolpanels/paneltitle.h"
#include "toolpanels/selectors/intselector.h"
#include "toolpanels/widgets/expandablebox.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/cscrollarea.h"
#include "uilib/widgets/cwidgettext.h"

#include <QVBoxLayout>

namespace {

// The three sliders of a section: brush width, brush softness, intensity.
struct Section
{
    ExpandableBox *box = nullptr;
    IntSelector *width = nullptr;
    IntSelector *softness = nullptr;
    IntSelector *intensity = nullptr;

    // Has to run before retranslate, which uses the pointers set here. The box is a child of
    // parent and the sliders are created as children of the box, so Section itself deletes
    // nothing.
    void build(QWidget *parent, const QString &icon)
    {
        box = new ExpandableBox(parent);
        box->setContentsMargins(QMargins(12, 16, 12, 16));
        box->setIcon(icon);
        // Looping over the addresses of the members lets one body create each slider and store it
        // in its own field; the list's order is also the order in which they are added to the box.
        for (IntSelector **selector : {&width, &softness, &intensity}) {
            *selector = new IntSelector(box);
            (*selector)->setCenteredScale(1);
            box->addWidget(*selector);
        }
    }

    void retranslate(const QString &title)
    {
        box->setTitle(title);
        width->setTitle(QStringLiteral("Толщина кисти"));
        softness->setTitle(QStringLiteral("Мягкость кисти"));
        intensity->setTitle(QStringLiteral("Интенсивность"));
    }
};

CButton *actionButton(QWidget *parent, const QString &icon)
{
    auto *button = new CButton(1021, icon, parent);
    button->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    button->setIconSpacing(12);
    return button;
}

} // namespace

class RetouchTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
    Section wrinkles;
    Section skin;
    CButton *redEyeButton = nullptr;
    CButton *teethButton = nullptr;
    CButton *shineButton = nullptr;
};

RetouchTool::RetouchTool(QWidget *parent)
    : AbstractTool(Enums::Tool::Retouching, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 16);
    d->titleLabel = header.label;

    auto *area = new CScrollArea(39, this);
    // Lets the area resize the body to its own width instead of keeping the body at its size hint.
    area->setWidgetResizable(true);
    auto *body = new QWidget(area);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    d->wrinkles.build(body, QStringLiteral(":/svg/retouchingtool/wrinkle_removal.svg"));
    d->skin.build(body, QStringLiteral(":/svg/retouchingtool/blur.svg"));
    QVBoxLayout *sections = insetColumn();
    sections->addWidget(d->wrinkles.box);
    sections->addWidget(d->skin.box);
    bodyLayout->addLayout(sections);
    bodyLayout->addWidget(new CDelimiter(1069, Qt::Horizontal, body));
    d->redEyeButton = actionButton(body, QStringLiteral(":/svg/retouchingtool/show.svg"));
    d->teethButton = actionButton(body, QStringLiteral(":/svg/retouchingtool/teeth.svg"));
    d->shineButton = actionButton(body, QStringLiteral(":/svg/retouchingtool/shine.svg"));
    QVBoxLayout *actions = insetColumn();
    for (CButton *button : {d->redEyeButton, d->teethButton, d->shineButton})
        actions->addWidget(button);
    bodyLayout->addLayout(actions);
    // Takes up the spare height, so the groups and buttons stay at the top when the area is taller
    // than they need.
    bodyLayout->addStretch();
    // The body gets its layout before it is handed over, as QScrollArea requires for the widget to
    // show properly.
    area->setWidget(body);
    // Only the area joins the panel's column, so the caption above it does not scroll.
    header.layout->addWidget(area);

    retranslate();
}

// Defined here, where Private is complete, because QScopedPointer needs the full type to delete
// it.
RetouchTool::~RetouchTool() = default;

void RetouchTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Ретушь"));
    d->wrinkles.retranslate(QStringLiteral("Удаление морщин"));
    d->skin.retranslate(QStringLiteral("Сглаживание кожи"));
    d->redEyeButton->setText(QStringLiteral("Устранение эффекта красных глаз"));
    d->teethButton->setText(QStringLiteral("Отбеливание зубов"));
    d->shineButton->setText(QStringLiteral("Удаление бликов"));
}

QString RetouchTool::title() const
{
    return d->titleLabel->text();
}
