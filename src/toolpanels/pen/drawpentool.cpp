/*
 * Keeps the pen's opacity, size and colour in one property map and mirrors them onto the pen
 * layer's object. The selectors' signals end in setPenValue, which writes the map and, once a
 * document has supplied it, the object. The constructor loads the map, setDocument pushes it
 * through the selectors, and the destructor stores it. activate and deactivate switch the
 * PenAllowed value and the view's cursor mode.
 */
#include "toolpanels/pen/drawpentool.h"

#include "app/settingsprovider.h"
#include "canvas/layers/graphicspenlayer.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "toolpanels/paneltitle.h"
#include "toolpanels/selectors/colorselector.h"
#include "toolpanels/selectors/intselector.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/cwidgettext.h"

#include <QColor>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// QLatin1String only refers to the characters, so the name has to be a literal or otherwise
// outlive the key.
QLatin1String penKey(const char *name)
{
    return QLatin1String(name);
}

QVBoxLayout *penSection(QVBoxLayout *parent, const QMargins &margins)
{
    auto *section = new QVBoxLayout;
    section->setContentsMargins(margins);
    section->setSpacing(16);
    parent->addLayout(section);
    return section;
}

} // namespace

class DrawPenTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
    CWidgetText *hintLabel = nullptr;
    IntSelector *opacitySelector = nullptr;
    IntSelector *thicknessSelector = nullptr;
    ColorSelector *colourSelector = nullptr;
    // This and the view are null until setDocument finds a scene, and turn null again if the
    // object is destroyed, so both are tested before use.
    QPointer<GraphicsObject> penObject;
    QPointer<WorkplaceView> view;
    // Takes changes even while there is no pen object, so setDocument can hand them over later.
    Properties settings;
};

DrawPenTool::DrawPenTool(QWidget *parent)
    : AbstractTool(Enums::Tool::Pen, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 0, QMargins(24, 0, 24, 16));
    d->titleLabel = header.label;
    header.layout->addWidget(new CDelimiter(1069, Qt::Horizontal, this));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(0, 16, 0, 0);
    body->setSpacing(0);
    header.layout->addLayout(body);

    d->opacitySelector = new IntSelector(this);
    d->opacitySelector->setMode(IntSelector::Percent);
    d->opacitySelector->setIntValue(100);
    penSection(body, QMargins(20, 0, 24, 0))->addWidget(d->opacitySelector);

    d->thicknessSelector = new IntSelector(this);
    d->thicknessSelector->setMinimum(1);
    penSection(body, QMargins(20, 0, 24, 16))->addWidget(d->thicknessSelector);

    QVBoxLayout *colourSection = penSection(body, QMargins(24, 0, 24, 0));
    colourSection->addWidget(new CDelimiter(1069, Qt::Horizontal, this));
    d->colourSelector = new ColorSelector(Qt::Horizontal, this);
    colourSection->addWidget(d->colourSelector);

    d->hintLabel = new CWidgetText(1086, this);
    d->hintLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    d->hintLabel->setWordWrap(true);
    penSection(body, QMargins(24, 24, 24, 0))->addWidget(d->hintLabel);
    header.layout->addStretch();

    // Connected after the selectors have their starting values, so that setting them up does not
    // count as a change of the pen.
    connect(d->opacitySelector, &IntSelector::valueChanged, this,
            [this](int value) { setPenValue(penKey("Opacity"), value); });
    connect(d->thicknessSelector, &IntSelector::valueChanged, this, [this](int value) {
        setPenValue(penKey("Size"), value);
        if (d->view)
            d->view->setBrushSize(value);
    });
    connect(d->colourSelector, &ColorSelector::selected, this,
            [this](const QColor &colour) { setPenValue(penKey("FillColor"), colour); });

    d->settings = loadSettings();
    // Comes last, since it writes into the label, hint and selectors created above.
    retranslate();
}

DrawPenTool::~DrawPenTool()
{
    saveSettings(d->settings);
}

void DrawPenTool::retranslate()
{
    d->hintLabel->setText(QStringLiteral("Левая кнопка мыши — рисование, правая — стирание."));
    d->titleLabel->setText(QStringLiteral("Инструмент «Рисование»"));
    d->opacitySelector->setTitle(QStringLiteral("Непрозрачность"));
    d->thicknessSelector->setTitle(QStringLiteral("Толщина"));
    d->colourSelector->setTitle(QStringLiteral("Цвет"));
}

QString DrawPenTool::title() const
{
    return d->titleLabel->text();
}

void DrawPenTool::setDocument(QObject *document)
{
    AbstractTool::setDocument(document);
    auto *doc = qobject_cast<Document *>(document);
    RenderEngine *scene = doc ? doc->scene() : nullptr;
    if (scene) {
        d->view = scene->view();
        if (GraphicsPenLayer *layer = scene->penLayer())
            d->penObject = layer->object();
    }
    // The kept values go out through the selectors' wiring, clamped to their ranges.
    const Properties stored = d->settings;
    // Read from a copy, because the selectors' signals write to d->settings during these calls.
    d->opacitySelector->setIntValue(stored.value(penKey("Opacity")).toInt());
    d->thicknessSelector->setIntValue(stored.value(penKey("Size")).toInt());
    // A thickness the selector showed already sent nothing, and a pen without one draws nothing.
    if (d->penObject && d->penObject->value(penKey("Size")).toInt() != d->thicknessSelector->value())
        setPenValue(penKey("Size"), d->thicknessSelector->value());
    const QColor colour = stored.value(penKey("FillColor")).value<QColor>();
    // The colour is also sent by hand, so it reaches the pen whether or not setColor makes the
    // selector emit.
    d->colourSelector->setColor(colour);
    setPenValue(penKey("FillColor"), colour);
}

void DrawPenTool::activate()
{
    setPenValue(penKey("PenAllowed"), true);
    // The direct thickness write in setDocument goes to the pen object only, so the view gets its
    // brush size here.
    if (d->view) {
        d->view->setCursorMode(2);
        d->view->setBrushSize(d->thicknessSelector->value());
    }
}

void DrawPenTool::deactivate()
{
    setPenValue(penKey("PenAllowed"), false);
    if (d->view)
        d->view->setCursorMode(0);
}

// The map is written first and unconditionally; the object follows only if there is one.
void DrawPenTool::setPenValue(QLatin1String key, const QVariant &value)
{
    d->settings.insert(key, value);
    if (d->penObject)
        d->penObject->setValue(key, value);
}

Properties DrawPenTool::loadSettings()
{
    if (SettingsProvider *settings = settingsProvider())
        return settings->penSettings();
    // Without a settings provider the pen starts at opacity 100, size 25 and black; with one, its
    // map is taken as it is.
    return {{penKey("Opacity"), 100}, {penKey("Size"), 25}, {penKey("FillColor"), QColor(Qt::black)}};
}

void DrawPenTool::saveSettings(const Properties &values)
{
    if (SettingsProvider *settings = settingsProvider())
        settings->setPenSettings(values);
}
