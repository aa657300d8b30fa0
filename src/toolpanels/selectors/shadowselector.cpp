/*
 * Edits one shadow record through a switch, three kind buttons and two sliders. Each handler
 * changes its own part of the stored record and then calls report(), which emits the record whole,
 * so the parts it did not touch go along unchanged. setValue() works the other way: it replaces
 * the record and brings the controls into line with silent setters, so loading a shadow reports
 * nothing.
 */
#include "toolpanels/selectors/shadowselector.h"

#include "app/properties.h"
#include "document/shadow.h"
#include "toolpanels/selectors/intselector.h"

#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/cwidgettext.h"

#include <QBoxLayout>
#include <QGridLayout>

namespace {

const QLatin1String ShadowKey("Shadow");

} // namespace

class ShadowSelector::Private
{
public:
    Shadow::Data data;
    CButton *toggle = nullptr;
    QWidget *body = nullptr;
    CButtonGroup *kinds = nullptr;
    CWidgetText *kindLabels[3] = {};
    IntSelector *opacity = nullptr;
    IntSelector *size = nullptr;
};

ShadowSelector::ShadowSelector(QWidget *parent)
    : InterfaceSelector(parent)
    , d(new Private)
{
    qRegisterMetaType<QLatin1String>();
    Shadow::registerMetaType();

    d->toggle = new CButton(15, this);
    d->toggle->setIconPosition(Qt::RightEdge);
    d->toggle->setCheckable(true);

    d->body = new QWidget(this);
    d->body->hide();
    auto *bodyLayout = new QVBoxLayout(d->body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 12, 0, 8);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(4);
    d->kinds = new CButtonGroup(1049, this);
    const struct { ShadowType type; const char *icon; } kinds[] = {
        {Soft, ":/svg/shadow/soft.png"},
        {Standard, ":/svg/shadow/standard.png"},
        {Retro, ":/svg/shadow/retro.png"},
    };
    // Column 0 is soft, 1 standard and 2 retro. retranslate() fills kindLabels by the same
    // indexes, so the two orders must change together.
    for (int column = 0; column < 3; ++column) {
        CButton *button = d->kinds->addButton(QVariant::fromValue(kinds[column].type), QLatin1String(kinds[column].icon));
        grid->addWidget(button, 0, column);
        d->kindLabels[column] = new CWidgetText(1078, d->body);
        grid->addWidget(d->kindLabels[column], 1, column, Qt::AlignCenter);
    }
    d->kinds->setCheckedDataSilently(QVariant::fromValue(Standard));
    bodyLayout->addLayout(grid);

    d->opacity = new IntSelector(d->body);
    d->opacity->setMode(IntSelector::Percent);
    d->opacity->setValue(30);
    bodyLayout->addWidget(d->opacity);

    d->size = new IntSelector(d->body);
    d->size->setMinimum(1);
    d->size->setMaximum(20);
    d->size->setValue(8);
    d->size->hide();
    bodyLayout->addWidget(d->size);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(d->toggle);
    layout->addWidget(d->body);

    connect(d->toggle, &CButton::toggled, this, [this](bool on) {
        d->body->setVisible(on);
        d->data.enabled = on;
        report();
    });
    connect(d->kinds, &CButtonGroup::toggled, this, [this](CButton *button, const QVariant &kind) {
        if (!button)
            return;
        // The enum's numbers are the blur radii themselves, so choosing Soft stores 16, Standard 8
        // and Retro 0.
        d->data.blurRadius = kind.toInt();
        // The test is against None, which is -1, and not against zero, because Retro is 0 and
        // still a shadow.
        d->data.enabled = kind.toInt() != None;
        report();
    });
    connect(d->opacity, &IntSelector::valueChanged, this, [this](int v) {
        // The slider counts in percent, the record in fractions: 30 becomes 0.3.
        d->data.opacity = v / 100.0;
        report();
    });
    connect(d->size, &IntSelector::valueChanged, this, [this](int v) {
        // One slider drives both offsets, so moving it evens out an uneven shadow: with offsets 3
        // and 5, a move to 8 makes both 8.
        d->data.xOffset = d->data.yOffset = v;
        report();
    });

    retranslate();
}

ShadowSelector::~ShadowSelector() = default;

void ShadowSelector::setValue(const QVariant &value)
{
    d->data = Shadow::fromVariant(value);
    d->toggle->setCheckedSilently(d->data.enabled);
    d->body->setVisible(d->data.enabled);
    // A radius without a kind of its own leaves the kind buttons as they are.
    d->kinds->setCheckedDataSilently(d->data.blurRadius);
    // Only the horizontal offset is shown, without any fraction. The record keeps both offsets as
    // loaded until the slider is moved.
    d->size->setValueSilently(int(d->data.xOffset));
    // Rounded: a stored 0.29 is 29 %, not 28.
    d->opacity->setValueSilently(qRound(d->data.opacity * 100));
}

// The title is ignored: the switch carries its own text, set by retranslate().
void ShadowSelector::setTitle(const QString &)
{
}

void ShadowSelector::setSizeVisible(bool visible)
{
    // The slider sits in the body, so it appears only while the body is shown too.
    d->size->setVisible(visible);
}

void ShadowSelector::retranslate()
{
    d->toggle->setText(QStringLiteral("Тень"));
    d->kindLabels[0]->setText(QStringLiteral("Мягкая"));
    d->kindLabels[1]->setText(QStringLiteral("Стандартная"));
    d->kindLabels[2]->setText(QStringLiteral("Винтажная"));
    d->opacity->setTitle(QStringLiteral("Непрозрачность тени"));
    d->size->setTitle(QStringLiteral("Размер тени"));
}

void ShadowSelector::report()
{
    emit valueChanged(ShadowKey, Shadow::toVariant(d->data));
}
