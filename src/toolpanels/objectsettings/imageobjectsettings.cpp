/*
 * Edits a picture's opacity, shape, outline, shadow and z-order, and keeps the look for the next
 * picture. What is visible depends on two properties together: the shape adds its own selectors,
 * and a cut-out picture has none of them. That choice is made anew when an object is set, when the
 * user picks a shape and when the followed object changes either property. Without an object the
 * kept values decide, by the shape alone. Values are loaded in the constructor and saved in the
 * destructor.
 */
#include "toolpanels/objectsettings/imageobjectsettings.h"

#include "app/enums.h"
#include "app/settingsprovider.h"
#include "document/graphicsobject.h"
#include "toolpanels/objectsettings/drawobjectsettings.h"
#include "toolpanels/panelinsets.h"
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
    // A shape not listed adds nothing, so the picture keeps just the common selectors.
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

// A missing or unreadable value counts as 0, and callers then treat it as the enumerator with that
// number.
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

// Size 0 and a transparent colour mean that a picture starts without an outline. The shadow is the
// plain number 0, the same value the destructor puts back before it compares and saves.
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
    // Holds the shape and shadow keys but none for outline, corners or count; those come from
    // keysOfShape().
    return DrawObjectSettings::visibleKeys(Enums::ImageDrawing);
}

ImageObjectSettings::ImageObjectSettings(QWidget *parent)
    : AbstractSettings(parent)
    , d(new Private)
{
    d->opacity = newPercentSelector(100);
    d->roundedCorners = newPercentSelector(0);
    d->count = newCountSelector();
    d->outlineSize = new IntSelector(this);
    d->shape = new ShapeTypeSelector(this);
    d->outlineColor = new ColorSelector(Qt::Horizontal, this);
    d->shadow = newShadowSelector();
    d->zIndex = new ZIndexSelector(this);

    const struct {
        const char *key;
        IntSelector *selector;
    } intSelectors[] = {{"Opacity", d->opacity},
                        {"RoundedCorners", d->roundedCorners},
                        {"Count", d->count},
                        {"OutlineSize", d->outlineSize}};
    for (const auto &entry : intSelectors) {
        registerControl(imageKey(entry.key), entry.selector);
        reportChanges(imageKey(entry.key), entry.selector);
    }
    registerControl(imageKey("ShapeType"), d->shape);
    connect(d->shape, &ShapeTypeSelector::toggled, this, [this](CButton *button, const QVariant &shape) {
        // Only a button that became checked names a shape.
        if (!button)
            return;
        // The selectors have to be switched here: while setValue() reports, the change coming back
        // from the object is ignored, so showObjectValue() won't do it. Doing it first also means
        // that slots on changedValue see the panel settled.
        showControlsForShape(toInt(shape));
        setValue(imageKey("ShapeType"), shape);
    });
    registerControl(imageKey("OutlineColor"), d->outlineColor);
    reportChanges(imageKey("OutlineColor"), d->outlineColor);
    registerControl(imageKey("Shadow"), d->shadow);
    reportChanges(d->shadow);
    registerControl(imageKey("ZIndex"), d->zIndex);
    reportChanges(d->zIndex);

    QVBoxLayout *layout = panelLayout(QMargins(0, 16, 0, 12));
    QVBoxLayout *rows = selectorRows({d->opacity, d->roundedCorners, d->count, d->outlineSize});
    // The shape buttons line up with the blocks below, not with the sliders.
    QHBoxLayout *shapeRow = insetRow(16);
    shapeRow->addWidget(d->shape);
    // Index 1 puts the shape buttons right after opacity, ahead of rounded corners, count and
    // outline size, which move down by one.
    rows->insertLayout(1, shapeRow);
    layout->addLayout(rows);
    QVBoxLayout *outline = insetColumn(16);
    outline->addWidget(d->outlineColor);
    layout->addLayout(outline);
    layout->addLayout(delimitedBlock({d->shadow}));
    layout->addWidget(d->zIndex);
    layout->addStretch();

    retranslate();
    storedValues() = loadSettings(imageSettingsKey, defaultValues());
    // Fills the selectors but doesn't choose which are visible; setObject() does that, with or
    // without an object.
    setValues(storedValues());
}

ImageObjectSettings::~ImageObjectSettings()
{
    // A shadow lasts until the program ends, not into the next run.
    storedValues().insert(imageKey("Shadow"), 0);
    // Comes after the shadow is reset, or the shadow would be written as well. If nothing else
    // differs from the stored table, no write takes place.
    saveSettings(imageSettingsKey, defaultValues(), &SettingsProvider::setImageObjectSettings);
}

void ImageObjectSettings::setObject(GraphicsObject *object)
{
    follow(object);
    if (!object) {
        // The loop walks a copy, so a change to the kept table while a selector is being set can't
        // upset the iterators. Every kept key is offered, and applyStoredValue() drops those it
        // doesn't handle.
        const Properties kept = storedValues();
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            applyStoredValue(it.key(), it.value());
        return;
    }
    // The controls are chosen before they are filled, and setValues() fills the hidden ones too,
    // so they hold the right values if a later shape reveals them.
    showControlsFor(object);
    setValues(object->properties());
}

void ImageObjectSettings::showControlsFor(GraphicsObject *object)
{
    // A cut-out has the outline of what was cut: it takes no shape.
    QSet<QLatin1String> keys = visibleKeys();
    // A cut-out loses the shape buttons and gets no shape's keys either, which leaves opacity,
    // shadow and z-order. An ordinary polygon picture shows these three and the shape buttons,
    // count, outline size and outline colour.
    if (toInt(object->value(imageKey("ImageSource"))) == Enums::CutOut)
        keys.remove(imageKey("ShapeType"));
    else
        keys.unite(keysOfShape(toInt(object->value(imageKey("ShapeType")))));
    showControls(keys);
}

void ImageObjectSettings::showObjectValue(QLatin1String key, const QVariant &value)
{
    // The shape decides which of its selectors show.
    if (key == QLatin1String("ShapeType") || key == QLatin1String("ImageSource")) {
        // Both properties are read from the object, since the new value alone can't settle the
        // choice; the object must therefore already hold it when it signals. The pointer is null
        // once the object is gone.
        if (GraphicsObject *object = followedObject())
            showControlsFor(object);
    }
    AbstractSettings::showObjectValue(key, value);
}

void ImageObjectSettings::applyStoredValue(QLatin1String name, const QVariant &value)
{
    // Without an object the kept shape also decides which selectors show, so it needs more than
    // its value set.
    if (name == QLatin1String("ShapeType")) {
        d->shape->setValue(value);
        showControlsForShape(toInt(value));
        return;
    }
    static const char *const shownKeys[] = {"Opacity", "RoundedCorners", "Count", "OutlineSize", "OutlineColor",
                                            "Shadow"};
    for (const char *shown : shownKeys) {
        if (name == QLatin1String(shown)) {
            // Not tested for null: a name added to the list above must also be registered in the
            // constructor. Names outside the list, such as "ZIndex", fall through without effect.
            controls().value(name)->setValue(value);
            return;
        }
    }
}

void ImageObjectSettings::showControlsForShape(int shape)
{
    // visibleKeys() returns a fresh set, so uniting into it changes nothing shared.
    showControls(visibleKeys().unite(keysOfShape(shape)));
}

void ImageObjectSettings::retranslate()
{
    // These two selectors hold texts of their own beyond a title and renew them themselves.
    d->zIndex->retranslate();
    d->shadow->retranslate();
    d->opacity->setTitle(QStringLiteral("Непрозрачность изображения"));
    d->roundedCorners->setTitle(QStringLiteral("Скруглить углы"));
    d->count->setTitle(QStringLiteral("Количество вершин"));
    d->outlineSize->setTitle(QStringLiteral("Толщина контура"));
    d->outlineColor->setTitle(QStringLiteral("Цвет контура"));
    d->shape->setTitle(QStringLiteral("Форма изображения"));
}
