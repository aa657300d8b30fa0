/*
 * Builds the sticker panel from three selectors and switches what they show between a followed
 * sticker and the kept values. The constructor ties the selectors to reportChanges, which carries
 * the user's edits out. In the other direction setObject fills the selectors once, and
 * showObjectValue passes on a later change of the sticker's opacity.
 */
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
    d->opacity = newPercentSelector(100);
    d->shadow = newShadowSelector();
    d->zIndex = new ZIndexSelector(this);

    reportChanges(stickerOpacityKey, d->opacity);
    reportChanges(d->shadow);
    reportChanges(d->zIndex);

    QVBoxLayout *layout = panelLayout(QMargins(0, 16, 0, 12));
    layout->addLayout(selectorRows({d->opacity}));
    layout->addLayout(delimitedBlock({d->shadow}));
    layout->addWidget(d->zIndex);
    layout->addStretch();

    // Has to follow the creation of the selectors, as it calls into all three; it also gives the
    // opacity selector its title.
    retranslate();
}

StickerObjectSettings::~StickerObjectSettings() = default;

void StickerObjectSettings::setObject(GraphicsObject *object)
{
    follow(object);
    if (object) {
        const Properties properties = object->properties();
        // A sticker without an Opacity entry leaves the selector as it is: if 40 was shown before,
        // 40 stays.
        const auto opacity = properties.constFind(stickerOpacityKey);
        if (opacity != properties.cend())
            d->opacity->setValue(opacity.value());
        return;
    }
    // With no sticker, both opacity and shadow come back from the kept values; other keys, such as
    // ZIndex, are passed over.
    const Properties &kept = storedValues();
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        if (it.key() == stickerOpacityKey)
            d->opacity->setValue(it.value());
        else if (it.key() == stickerShadowKey)
            d->shadow->setValue(it.value());
    }
}

void StickerObjectSettings::showObjectValue(QLatin1String key, const QVariant &value)
{
    // Same rule as in setObject: changes of the sticker's other keys do not reach the selectors
    // from here.
    if (key == stickerOpacityKey)
        d->opacity->setValue(value);
}

void StickerObjectSettings::retranslate()
{
    d->zIndex->retranslate();
    d->shadow->retranslate();
    d->opacity->setTitle(QStringLiteral("Непрозрачность изображения"));
}
