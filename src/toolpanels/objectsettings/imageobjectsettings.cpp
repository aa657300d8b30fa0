#include "toolpanels/objectsettings/imageobjectsettings.h"

#include "app/enums.h"
#include "app/settingsprovider.h"
#include "document/graphicsobject.h"
#include "toolpanels/objectsettings/drawobjectsettings.h"
#include "toolpanels/selectors/colorselector.h"
#include "toolpanels/selectors/intselector.h"
#include "toolpanels/selectors/shadowselector.h"
#include "toolpanels/selectors/shapetypeselector.h"
#include "toolpanels/selectors/zindexselector.h"

#include "uilib/widgets/cbutton.h"

#include <QBoxLayout>
#include <QColor>

namespace {

const QString imageSettingsKey = QStringLiteral("ImageObjectSettings");

QLatin1String imageKey(const char *name)
{
    return QLatin1String(name);
}

// What a picture's outline shape adds to the keys every picture shows.
QSet<QLatin1String> keysOfShape(int shape)
{
    switch (shape) {
    case Enums::RectangleShape:
    case Enums::BoxShape:
        return {imageKey("RoundedCorners"), imageKey("OutlineSize"), imageKey("OutlineColor")};
    case Enums::EllipseShape:
        return {imageKey("OutlineSize"), imageKey("OutlineColor")};
    case Enums::PolygonShape:
    case Enums::StarShape:
        return {imageKey("Count"), imageKey("OutlineSize"), imageKey("OutlineColor")};
    default:
        return {};
    }
}

int toInt(const QVariant &value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : 0;
}

} // namespace

class ImageObjectSettings::Private
{
public:
    IntSelector *opacity = nullptr;
    IntSelector *roundedCorners = nullptr;
    IntSelector *count = nullptr;
    IntSelector *outlineSize = nullptr;
    ShapeTypeSelector *shape = nullptr;
    ColorSelector *outlineColor = nullptr;
    ShadowSelector *shadow = nullptr;
    ZIndexSelector *zIndex = nullptr;
};

ImageObjectSettings *ImageObjectSettings::instance()
{
    return SharedPanel<ImageObjectSettings>::instance();
}

void ImageObjectSettings::destroyInstance()
{
    SharedPanel<ImageObjectSettings>::destroy();
}

Properties ImageObjectSettings::defaultValues()
{
    return Properties{
        {imageKey("Opacity"), 100},
        {imageKey("ShapeType"), QVariant::fromValue(Enums::RectangleShape)},
        {imageKey("ZIndex"), 0},
        {imageKey("RoundedCorners"), 0},
        {imageKey("Count"), 3},
        {imageKey("OutlineSize"), 0},
        {imageKey("OutlineColor"), QColor(0, 0, 0, 0)},
        {imageKey("Shadow"), 0},
    };
}

QSet<QLatin1String> ImageObjectSettings::visibleKeys()
{
    return DrawObjectSettings::visibleKeys(Enums::ImageDrawing);
}

ImageObjectSettings::ImageObjectSettings(QWidget *parent)
    : AbstractSettings(parent)
    , d(new Private)
{
    d->opacity = new IntSelector(this);
    d->opacity->setMode(IntSelector::Percent);
    d->opacity->setValue(100);
    d->roundedCorners = new IntSelector(this);
    d->roundedCorners->setMode(IntSelector::Percent);
    d->roundedCorners->setValue(0);
    d->count = new IntSelector(this);
    d->count->setMaximum(25);
    d->count->setMinimum(3);
    d->outlineSize = new IntSelector(this);
    d->shape = new ShapeTypeSelector(this);
    d->outlineColor = new ColorSelector(Qt::Horizontal, this);
    d->shadow = new ShadowSelector(this);
    d->shadow->setSizeVisible(true);
    d->zIndex = new ZIndexSelector(this);

    const struct {
        const char *key;
        IntSelector *selector;
    } intSelectors[] = {{"Opacity", d->opacity},
                        {"RoundedCorners", d->roundedCorners},
                        {"Count", d->count},
                        {"OutlineSize", d->outlineSize}};
    for (const auto &entry : intSelectors) {
        const QLatin1String name = imageKey(entry.key);
        registerControl(name, entry.selector);
        connect(entry.selector, &IntSelector::valueChanged, this, [this, name](int value) { setValue(name, value); });
    }
    registerControl(imageKey("ShapeType"), d->shape);
    connect(d->shape, &ShapeTypeSelector::toggled, this, [this](CButton *button, const QVariant &shape) {
        // Only a button that became checked names a shape.
        if (!button)
            return;
        showControlsForShape(toInt(shape));
        setValue(imageKey("ShapeType"), shape);
    });
    registerControl(imageKey("OutlineColor"), d->outlineColor);
    connect(d->outlineColor, &ColorSelector::selected, this,
            [this](const QColor &color) { setValue(imageKey("OutlineColor"), color); });
    registerControl(imageKey("Shadow"), d->shadow);
    connect(d->shadow, &ShadowSelector::valueChanged, this,
            [this](QLatin1String property, const QVariant &value) { setValue(property, value); });
    registerControl(imageKey("ZIndex"), d->zIndex);
    connect(d->zIndex, &ZIndexSelector::valueChanged, this,
            [this](ZIndexSelector::Type step) { setValue(imageKey("ZIndex"), int(step)); });

    QVBoxLayout *layout = panelLayout(QMargins(0, 16, 0, 12));
    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    for (QWidget *selector : std::initializer_list<QWidget *>{d->opacity, d->shape, d->roundedCorners, d->count,
                                                               d->outlineSize}) {
        QBoxLayout *row = nullptr;
        if (selector == d->shape) {
            row = new QHBoxLayout;
            row->setContentsMargins(24, 0, 24, 0);
        } else {
            row = new QVBoxLayout;
            row->setContentsMargins(20, 0, 24, 0);
        }
        row->setSpacing(16);
        row->addWidget(selector);
        rows->addLayout(row);
    }
    layout->addLayout(rows);
    auto *outline = new QVBoxLayout;
    outline->setContentsMargins(24, 0, 24, 0);
    outline->setSpacing(16);
    outline->addWidget(d->outlineColor);
    layout->addLayout(outline);
    layout->addLayout(delimitedBlock({d->shadow}));
    layout->addWidget(d->zIndex);
    layout->addStretch();

    retranslate();
    storedValues() = loadSettings(imageSettingsKey, defaultValues());
    setValues(storedValues());
}

ImageObjectSettings::~ImageObjectSettings()
{
    // A shadow lasts until the program ends, not into the next run.
    storedValues().insert(imageKey("Shadow"), 0);
    saveSettings(imageSettingsKey, defaultValues(), &SettingsProvider::setImageObjectSettings);
}

void ImageObjectSettings::setObject(GraphicsObject *object)
{
    if (!object) {
        const Properties kept = storedValues();
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            applyStoredValue(it.key(), it.value());
        return;
    }
    // A cut-out has the outline of what was cut: it takes no shape.
    QSet<QLatin1String> keys = visibleKeys();
    if (toInt(object->value(imageKey("ImageSource"))) == Enums::CutOut)
        keys.remove(imageKey("ShapeType"));
    else
        keys.unite(keysOfShape(toInt(object->value(imageKey("ShapeType")))));
    showControls(keys);
    setValues(object->properties());
}

void ImageObjectSettings::applyStoredValue(QLatin1String name, const QVariant &value)
{
    if (name == QLatin1String("ShapeType")) {
        d->shape->setValue(value);
        showControlsForShape(toInt(value));
        return;
    }
    static const char *const shownKeys[] = {"Opacity", "RoundedCorners", "Count", "OutlineSize", "OutlineColor",
                                            "Shadow"};
    for (const char *shown : shownKeys) {
        if (name == QLatin1String(shown)) {
            controls().value(name)->setValue(value);
            return;
        }
    }
}

void ImageObjectSettings::showControlsForShape(int shape)
{
    showControls(visibleKeys().unite(keysOfShape(shape)));
}

void ImageObjectSettings::showControls(const QSet<QLatin1String> &keys)
{
    for (auto it = controls().cbegin(); it != controls().cend(); ++it)
        it.value()->setVisible(keys.contains(it.key()));
}

void ImageObjectSettings::retranslate()
{
    d->zIndex->retranslate();
    d->shadow->retranslate();
    d->opacity->setTitle(QStringLiteral("Непрозрачность изображения"));
    d->roundedCorners->setTitle(QStringLiteral("Скруглить углы"));
    d->count->setTitle(QStringLiteral("Количество вершин"));
    d->outlineSize->setTitle(QStringLiteral("Толщина контура"));
    d->outlineColor->setTitle(QStringLiteral("Цвет контура"));
    d->shape->setTitle(QStringLiteral("Форма изображения"));
}
