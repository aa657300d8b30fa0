#include "toolpanels/objectsettings/stickerobjectsettings.h"

#include "document/graphicsobject.h"
#include "toolpanels/selectors/intselector.h"
#include "toolpanels/selectors/shadowselector.h"
#include "toolpanels/selectors/zindexselector.h"

#include <QBoxLayout>

namespace {

const QLatin1String stickerOpacityKey("Opacity");
const QLatin1String stickerShadowKey("Shadow");

} // namespace

class StickerObjectSettings::Private
{
public:
    IntSelector *opacity = nullptr;
    ShadowSelector *shadow = nullptr;
    ZIndexSelector *zIndex = nullptr;
};

StickerObjectSettings *StickerObjectSettings::instance()
{
    return SharedPanel<StickerObjectSettings>::instance();
}

void StickerObjectSettings::destroyInstance()
{
    SharedPanel<StickerObjectSettings>::destroy();
}

Properties StickerObjectSettings::defaultValues()
{
    return Properties{
        {stickerOpacityKey, 100},
        {QLatin1String("ZIndex"), 0},
        {stickerShadowKey, 0},
    };
}

StickerObjectSettings::StickerObjectSettings(QWidget *parent)
    : AbstractSettings(parent)
    , d(new Private)
{
    d->opacity = new IntSelector(this);
    d->opacity->setMode(IntSelector::Percent);
    d->opacity->setValue(100);
    d->shadow = new ShadowSelector(this);
    d->shadow->setSizeVisible(true);
    d->zIndex = new ZIndexSelector(this);

    connect(d->opacity, &IntSelector::valueChanged, this, [this](int value) { setValue(stickerOpacityKey, value); });
    connect(d->shadow, &ShadowSelector::valueChanged, this,
            [this](QLatin1String property, const QVariant &value) { setValue(property, value); });
    connect(d->zIndex, &ZIndexSelector::valueChanged, this,
            [this](ZIndexSelector::Type step) { setValue(QLatin1String("ZIndex"), int(step)); });

    QVBoxLayout *layout = panelLayout(QMargins(0, 16, 0, 12));
    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    auto *row = new QVBoxLayout;
    row->setContentsMargins(20, 0, 24, 0);
    row->setSpacing(16);
    row->addWidget(d->opacity);
    rows->addLayout(row);
    layout->addLayout(rows);
    layout->addLayout(delimitedBlock({d->shadow}));
    layout->addWidget(d->zIndex);
    layout->addStretch();

    retranslate();
}

StickerObjectSettings::~StickerObjectSettings() = default;

void StickerObjectSettings::setObject(GraphicsObject *object)
{
    if (object) {
        const Properties properties = object->properties();
        const auto opacity = properties.constFind(stickerOpacityKey);
        if (opacity != properties.cend())
            d->opacity->setValue(opacity.value());
        return;
    }
    const Properties &kept = storedValues();
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        if (it.key() == stickerOpacityKey)
            d->opacity->setValue(it.value());
        else if (it.key() == stickerShadowKey)
            d->shadow->setValue(it.value());
    }
}

void StickerObjectSettings::retranslate()
{
    d->zIndex->retranslate();
    d->shadow->retranslate();
    d->opacity->setTitle(QStringLiteral("Непрозрачность изображения"));
}
