/*
 * Binds a fixed set of selectors to property keys and shows the ones that suit the current drawing
 * type. The constructor builds and registers the selectors, then loads the kept look; the
 * destructor saves it. With an object, setObject() follows it, picks the controls by its type and
 * fills them from its properties. Without one the kept look is shown, and setDrawingType() chooses
 * the controls. The width is worked out over the hidden selectors as well, so it doesn't depend on
 * the type.
 */
#include "toolpanels/objectsettings/drawobjectsettings.h"

#include "app/enums.h"
#include "app/settingsprovider.h"
#include "document/graphicsobject.h"
#include "toolpanels/selectors/arrowsizeselector.h"
#include "toolpanels/selectors/colorselector.h"
#include "toolpanels/selectors/intselector.h"
#include "toolpanels/selectors/zindexselector.h"

#include <QBoxLayout>
#include <QColor>
#include <QVector>

namespace {

const QString settingsKey = QStringLiteral("GraphicsObjectSettings");

// Wraps the characters without copying them, so the name must be a literal or live as long as the
// key is used.
QLatin1String key(const char *name)
{
    return QLatin1String(name);
}

// The keys an object without a kept look of its own falls back to.
const char *const lookKeys[] = {"Opacity", "RoundedCorners", "Count",     "OutlineSize",
                                "Size",    "ArrowSize",      "FillColor", "OutlineColor"};

} // namespace

// Plain pointers: the selectors are children of the panel, which deletes them.
class DrawObjectSettings::Private
{
public:
    IntSelector *opacity = nullptr;
    IntSelector *roundedCorners = nullptr;
    IntSelector *count = nullptr;
    IntSelector *outlineSize = nullptr;
    IntSelector *size = nullptr;
    ArrowSizeSelector *arrowSize = nullptr;
    ColorSelector *fillColor = nullptr;
    ColorSelector *outlineColor = nullptr;
    ZIndexSelector *zIndex = nullptr;
};

DrawObjectSettings *DrawObjectSettings::instance()
{
    return SharedPanel<DrawObjectSettings>::instance();
}

void DrawObjectSettings::destroyInstance()
{
    SharedPanel<DrawObjectSettings>::destroy();
}

// The fill starts fully transparent, with alpha 0, so only the outline is seen. There is no
// "DrawingType" here; it joins the kept values when setDrawingType() first runs, and from then on
// they differ from these defaults and get saved.
Properties DrawObjectSettings::defaultValues()
{
    return {
        {key("Opacity"), 100},
        {key("RoundedCorners"), 0},
        {key("Count"), 3},
        {key("OutlineSize"), 25},
        {key("Size"), 25},
        {key("ArrowSize"), QVariant::fromValue(Enums::Medium)},
        {key("FillColor"), QColor(0, 0, 0, 0)},
        {key("OutlineColor"), QColor(Qt::black)},
        {key("ZIndex"), 0},
    };
}

// Joins the keys common to all types with those of the given one. Several, such as "UUID" or
// "SourcePath", have no selector in this panel and are passed over by showControls(). For an
// arrow, opacity, outline size, arrow size, both colours and the z-order stay visible, while
// rounded corners, count and size are hidden. An unknown type leaves just opacity and z-order.
QSet<QLatin1String> DrawObjectSettings::visibleKeys(int drawingType)
{
    QVector<const char *> further;
    switch (drawingType) {
    case Enums::ArrowDrawing:
        further = {"OutlineSize", "ArrowSize", "FillColor", "OutlineColor"};
        break;
    case Enums::RectangleDrawing:
        further = {"RoundedCorners", "OutlineSize", "FillColor", "OutlineColor"};
        break;
    case Enums::EllipseDrawing:
        further = {"OutlineSize", "FillColor", "OutlineColor"};
        break;
    case Enums::PolygonDrawing:
    case Enums::StarDrawing:
        further = {"Count", "OutlineSize", "FillColor", "OutlineColor"};
        break;
    case Enums::ImageDrawing:
        further = {"SourcePath", "Shadow", "ShapeType"};
        break;
    case Enums::StickerDrawing:
        further = {"SourcePath", "Shadow"};
        break;
    default:
        break;
    }
    QSet<QLatin1String> keys;
    for (const char *name : {"UUID", "Name", "ObjectType", "ZIndex", "BoundingRect", "MatrixTransformation", "Opacity"})
        keys.insert(key(name));
    for (const char *name : further)
        keys.insert(key(name));
    return keys;
}

DrawObjectSettings::DrawObjectSettings(QWidget *parent)
    : AbstractSettings(parent)
    , d(new Private)
{
    d->opacity = newPercentSelector(100);
    d->roundedCorners = newPercentSelector(0);
    d->count = newCountSelector();
    d->outlineSize = new IntSelector(this);
    d->size = new IntSelector(this);
    d->size->setMinimum(1);
    d->arrowSize = new ArrowSizeSelector(this);
    d->fillColor = new ColorSelector(Qt::Horizontal, this);
    d->outlineColor = new ColorSelector(Qt::Horizontal, this);
    d->zIndex = new ZIndexSelector(this);

    const struct {
        const char *key;
        IntSelector *selector;
    } intSelectors[] = {{"Opacity", d->opacity},
                        {"RoundedCorners", d->roundedCorners},
                        {"Count", d->count},
                        {"OutlineSize", d->outlineSize},
                        {"Size", d->size}};
    // Registering lets the panel write to the selector, reporting lets the selector write to the
    // panel; a new selector needs both.
    for (const auto &entry : intSelectors) {
        registerControl(key(entry.key), entry.selector);
        reportChanges(key(entry.key), entry.selector);
    }
    registerControl(key("ArrowSize"), d->arrowSize);
    // The base has no reportChanges() for this selector, so it is connected by hand to the same
    // setValue().
    connect(d->arrowSize, &ArrowSizeSelector::valueChanged, this,
            [this](const QVariant &value) { setValue(key("ArrowSize"), value); });
    registerControl(key("FillColor"), d->fillColor);
    reportChanges(key("FillColor"), d->fillColor);
    registerControl(key("OutlineColor"), d->outlineColor);
    reportChanges(key("OutlineColor"), d->outlineColor);
    registerControl(key("ZIndex"), d->zIndex);
    reportChanges(d->zIndex);

    QVBoxLayout *layout = panelLayout(QMargins(0, 16, 0, 12));
    layout->addLayout(selectorRows({d->opacity, d->roundedCorners, d->count, d->outlineSize, d->size, d->arrowSize}));
    layout->addLayout(delimitedBlock({d->fillColor, d->outlineColor}));
    layout->addWidget(d->zIndex);
    layout->addStretch();

    retranslate();
    // Assigned straight into the kept table, past setValue(), so loading doesn't announce every
    // value as a change. The controls must be registered by now, or setValues() would find none to
    // fill.
    storedValues() = loadSettings(settingsKey, defaultValues());
    setValues(storedValues());
}

DrawObjectSettings::~DrawObjectSettings()
{
    // Saved here because the base knows neither the key nor the writer. destroyInstance()
    // therefore has to run while the settings provider still exists.
    saveSettings(settingsKey, defaultValues(), &SettingsProvider::setGraphicsObjectSettings);
}

void DrawObjectSettings::setObject(GraphicsObject *object)
{
    follow(object);
    // Only the look is put back: the kept "ZIndex" and "DrawingType" are left out, and the visible
    // controls stay as the last object or drawing type left them. A key missing from the kept
    // table leaves its selector alone.
    if (!object) {
        const Properties &kept = storedValues();
        for (const char *name : lookKeys) {
            const auto value = kept.constFind(key(name));
            if (value != kept.cend())
                applyStoredValue(key(name), value.value());
        }
        return;
    }
    bool ok = false;
    const int type = object->value(key("DrawingType")).toInt(&ok);
    // An object whose type is missing or isn't a number is shown as an arrow.
    showControlsFor(ok ? type : Enums::ArrowDrawing);
    setValues(object->properties());
}

void DrawObjectSettings::applyStoredValue(QLatin1String name, const QVariant &value)
{
    if (InterfaceSelector *selector = controls().value(name))
        selector->setValue(value);
}

void DrawObjectSettings::setDrawingType(int drawingType)
{
    const QVariant value = QVariant::fromValue(Enums::DrawingType(drawingType));
    // Written directly instead of through setValue(), so the controls can be switched and filled
    // before anyone hears of the change. A slot on changedValue then meets a panel that is already
    // in its new state.
    storedValues().insert(key("DrawingType"), value);
    showControlsFor(drawingType);
    setValues(storedValues());
    emit changedValue(key("DrawingType"), value);
}

void DrawObjectSettings::showControlsFor(int drawingType)
{
    showControls(visibleKeys(drawingType));
}

QSize DrawObjectSettings::sizeHint() const
{
    QSize hint = AbstractSettings::sizeHint();
    // Only the width is raised; the height still follows the controls that are visible. A layout
    // leaves hidden widgets out of its hint, which is why the base's width alone would change with
    // the shape.
    hint.setWidth(qMax(hint.width(), widestRowWidth()));
    return hint;
}

QSize DrawObjectSettings::minimumSizeHint() const
{
    QSize hint = AbstractSettings::minimumSizeHint();
    hint.setWidth(qMax(hint.width(), widestRowWidth()));
    return hint;
}

// Takes each control's own hint, adds the side margins of every layout around it and keeps the
// largest sum. An opacity selector 200 wide sits in a row with margins 20 and 24, inside two
// layouts without side margins, and counts as 244.
int DrawObjectSettings::widestRowWidth() const
{
    const QList<QLayout *> layouts = findChildren<QLayout *>();
    int widest = 0;
    for (InterfaceSelector *control : controls()) {
        int width = control->sizeHint().width();
        for (QLayout *row : layouts) {
            // indexOf() looks at direct items only, so this finds the innermost layout that holds
            // the control.
            if (row->indexOf(control) < 0)
                continue;
            // Nested layouts are children of the layout around them. The outermost one's parent is
            // the panel, where the cast gives null and the climb ends.
            for (auto *layout = row; layout; layout = qobject_cast<QLayout *>(layout->parent()))
                width += layout->contentsMargins().left() + layout->contentsMargins().right();
            break;
        }
        widest = qMax(widest, width);
    }
    return widest;
}

// Needs the selectors in place, so the constructor calls it after making them.
void DrawObjectSettings::retranslate()
{
    d->zIndex->retranslate();
    d->opacity->setTitle(QStringLiteral("Непрозрачность"));
    d->roundedCorners->setTitle(QStringLiteral("Скруглить углы"));
    d->count->setTitle(QStringLiteral("Количество граней"));
    d->outlineSize->setTitle(QStringLiteral("Толщина контура"));
    d->size->setTitle(QStringLiteral("Размер фигуры"));
    d->arrowSize->setTitle(QStringLiteral("Размер стрелки"));
    d->fillColor->setTitle(QStringLiteral("Цвет заливки"));
    d->outlineColor->setTitle(QStringLiteral("Цвет контура"));
}
