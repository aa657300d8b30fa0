/*
 * Builds a row of two icon buttons and turns each click into valueChanged with BACKWARD (-1) or
 * FORWARD (1). The value and title setters that the base asks for do nothing, as there is no state
 * to show and no title label.
 */
#include "toolpanels/selectors/zindexselector.h"

#include "uilib/widgets/cbutton.h"

#include <QBoxLayout>

class ZIndexSelector::Private
{
public:
    CButton *back = nullptr;
    CButton *front = nullptr;
};

ZIndexSelector::ZIndexSelector(QWidget *parent)
    : InterfaceSelector(parent)
    , d(new Private)
{
    // Registering the enum lets valueChanged carry it through queued connections as well as direct
    // ones.
    qRegisterMetaType<ZIndexSelector::Type>();
    d->back = new CButton(1046, QStringLiteral(":/svg/toback.svg"), this);
    d->front = new CButton(1046, QStringLiteral(":/svg/tofront.svg"), this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(24, 0, 24, 0);
    row->setSpacing(8);
    row->addWidget(d->back);
    row->addWidget(d->front);
    layout->addLayout(row);

    connect(d->back, &CButton::clicked, this, [this] { emit valueChanged(BACKWARD); });
    connect(d->front, &CButton::clicked, this, [this] { emit valueChanged(FORWARD); });
    retranslate();
}

ZIndexSelector::~ZIndexSelector() = default;

void ZIndexSelector::setValue(const QVariant &)
{
}

void ZIndexSelector::setTitle(const QString &)
{
}

void ZIndexSelector::retranslate()
{
    d->back->setText(QStringLiteral("Назад"));
    d->front->setText(QStringLiteral("Вперёд"));
}
