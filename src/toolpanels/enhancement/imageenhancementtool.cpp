/*
 * Turns slider moves into enhancement commands and shows the settings that the enhancement layer
 * reports back. A move goes to the command manager; settingsChanged from the layer then sets the
 * sliders silently, so that showing a value doesn't issue another command. While the panel is
 * active the layer stands in for the picture and the frame layer, and deactivate() finishes the
 * pending enhancement before the picture is shown again. The layer is fetched from the scene when
 * a project is created, and until then activate() does nothing.
 */
#include "toolpanels/enhancement/imageenhancementtool.h"

#include "canvas/layers/graphicsenhancementlayer.h"
#include "canvas/layers/graphicsframelayer.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsrootitem.h"
#include "document/imagesettings.h"
#include "toolpanels/paneltitle.h"
#include "toolpanels/selectors/intselector.h"
#include "toolpanels/widgets/expandablebox.h"
#include "toolpanels/widgets/panelscrollarea.h"
#include "uilib/helpers/cbusycursor.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgettext.h"

#include <QMap>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A slider step is a tenth of the correction.
constexpr float sliderScale = 10.f;

// One correction: the key of its slider, its title in UTF-8, and whether it goes into the light
// box or the colour box.
struct SliderEntry
{
    Enums::ImageEnhancement kind;
    const char *caption;
    bool light;
};

// The constructor makes one slider for each row and retranslate() reads the titles from the same
// rows, so a new correction needs just a row here. The order of the rows is the order inside each
// box.
const SliderEntry sliderEntries[] = {
    {Enums::Exposure, "Экспозиция", true},
    {Enums::Contrast, "Контраст", true},
    {Enums::Highlights, "Света", true},
    {Enums::Shadow, "Тени", true},
    {Enums::Saturation, "Насыщенность", false},
    {Enums::Temperature, "Температура", false},
    {Enums::Tint, "Оттенок", false},
};

} // namespace

class ImageEnhancementTool::Private
{
public:
    QPointer<Document> document;
    QPointer<GraphicsEnhancementLayer> enhancementLayer;
    CWidgetText *titleLabel = nullptr;
    CButton *autoButton = nullptr;
    ExpandableBox *lightBox = nullptr;
    ExpandableBox *colourBox = nullptr;
    // Keyed by the Enums::ImageEnhancement value. The sliders belong to their Qt parents, and the
    // map only points to them.
    QMap<int, IntSelector *> sliders;

    // Reads the settings from the sliders' positions: a slider at 25 gives 2.5.
    ImageSettings sliderSettings() const
    {
        ImageSettings settings;
        for (auto it = sliders.cbegin(); it != sliders.cend(); ++it)
            GraphicsEnhancementLayer::setSettingsValue(settings, Enums::ImageEnhancement(it.key()), it.value()->value() / sliderScale);
        return settings;
    }

    bool isCurrentTool() const { return document && document->tool() == Enums::Tool::ImageEnhancement; }
};

ImageEnhancementTool::ImageEnhancementTool(QWidget *parent)
    : AbstractTool(Enums::Tool::ImageEnhancement, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 16);
    d->titleLabel = header.label;

    // As wide as the button's text, which comes with the translation.
    auto *area = new PanelScrollArea(this);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(0);

    auto *buttonRow = new QVBoxLayout;
    buttonRow->setContentsMargins(0, 8, 0, 8);
    d->autoButton = new CButton(11, content);
    buttonRow->addWidget(d->autoButton);
    column->addLayout(buttonRow);

    auto *boxes = new QVBoxLayout;
    boxes->setContentsMargins(0, 0, 0, 0);
    boxes->setSpacing(8);
    d->lightBox = new ExpandableBox(content);
    d->colourBox = new ExpandableBox(content);
    for (ExpandableBox *box : {d->lightBox, d->colourBox}) {
        box->setContentsMargins(QMargins(12, 16, 12, 16));
        boxes->addWidget(box);
    }
    column->addLayout(boxes);
    column->addStretch();
    area->setWidget(content);
    header.layout->addWidget(area);

    for (const SliderEntry &entry : sliderEntries) {
        auto *slider = new IntSelector(content);
        slider->setCenteredScale(1);
        (entry.light ? d->lightBox : d->colourBox)->addWidget(slider);
        // Every kind in the table needs its own slider, because retranslate() uses the one it
        // looks up without a null test.
        d->sliders.insert(entry.kind, slider);
        const Enums::ImageEnhancement kind = entry.kind;
        // The kind is captured by value, since the loop's entry is gone by the time the slider
        // moves. A slider at -15 asks for a correction of -1.5.
        connect(slider, &IntSelector::valueChanged, this, [this, kind](int value) {
            if (d->document)
                d->document->commandManager()->changeEnhancement(kind, value / sliderScale);
        });
        // A held slider is shown at the view's size until it pauses or is let go.
        connect(slider, &IntSelector::handleHeld, this, [this](bool held) {
            if (d->enhancementLayer)
                d->enhancementLayer->setDragging(held);
        });
    }
    connect(d->autoButton, &CButton::clicked, this, [this] {
        if (d->document)
            d->document->commandManager()->autoEnhance(d->autoButton);
    });

    // Has to come last, as it sets texts on the boxes, the button and every slider.
    retranslate();
}

ImageEnhancementTool::~ImageEnhancementTool() = default;

void ImageEnhancementTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Улучшить изображение"));
    d->autoButton->setText(QStringLiteral("Автоматическое улучшение"));
    d->lightBox->setTitle(QStringLiteral("Свет"));
    d->colourBox->setTitle(QStringLiteral("Цвета"));
    for (const SliderEntry &entry : sliderEntries)
        d->sliders.value(entry.kind)->setTitle(QString::fromUtf8(entry.caption));
}

QString ImageEnhancementTool::title() const
{
    return d->titleLabel->text();
}

// The base class is told even of a null document; the panel's own pointer is then cleared and
// nothing is connected.
void ImageEnhancementTool::setDocument(QObject *document)
{
    AbstractTool::setDocument(document);
    d->document = qobject_cast<Document *>(document);
    if (!d->document)
        return;
    connect(d->document, &Document::projectCreated, this, &ImageEnhancementTool::onProjectCreated);
    connect(d->document, &Document::resized, this, &ImageEnhancementTool::onResized);
}

void ImageEnhancementTool::activate()
{
    if (!d->document || !d->document->rootObject() || !d->enhancementLayer)
        return;
    // The sliders keep their positions after the panel is left, when their corrections have
    // already gone into the picture. Those positions are therefore handed over as the base before
    // editing begins.
    d->enhancementLayer->setBaseSettings(d->sliderSettings());
    d->enhancementLayer->beginEditing();
    showLayer(true);
}

void ImageEnhancementTool::deactivate()
{
    if (d->document) {
        // The settings go into the picture, when there are any.
        CBusyCursor busy(d->document->commandManager()->hasUnfinishedEnhancement());
        // The busy cursor above lives to the end of this block, so it covers this call, which is
        // the part that may take time.
        d->document->commandManager()->finishEnhancement();
    }
    if (!d->enhancementLayer)
        return;
    d->enhancementLayer->endEditing();
    showLayer(false);
}

void ImageEnhancementTool::onProjectCreated()
{
    d->autoButton->setEnabled(true);
    // Nothing is applied to a new picture yet; kept values would count as
    // already in it when the panel starts.
    for (IntSelector *slider : qAsConst(d->sliders))
        slider->setValue(0);
    // The layer is fetched and connected once and then kept; a second connection would run
    // showSettings() twice for one change.
    if (!d->enhancementLayer && d->document->scene()) {
        d->enhancementLayer = d->document->scene()->enhancementLayer();
        if (d->enhancementLayer)
            connect(d->enhancementLayer, &GraphicsEnhancementLayer::settingsChanged, this, &ImageEnhancementTool::showSettings);
    }
    // A project can arrive while the panel is already open, and the new picture then needs the
    // layer set up at once.
    if (d->isCurrentTool())
        activate();
}

void ImageEnhancementTool::onResized()
{
    // The layer starts again from the resized picture.
    if (d->isCurrentTool() && d->enhancementLayer)
        d->enhancementLayer->beginEditing();
}

void ImageEnhancementTool::showSettings(const ImageSettings &settings)
{
    // A value that came from a slider comes back as exactly that step.
    for (auto it = d->sliders.cbegin(); it != d->sliders.cend(); ++it) {
        const float value = GraphicsEnhancementLayer::settingsValue(settings, Enums::ImageEnhancement(it.key()));
        // Rounding matters because a tenth has no exact float: a product just under 3 would become
        // 2 with a plain cast. The silent setter keeps undo, redo and the automatic correction
        // from being recorded as new slider moves.
        it.value()->setValueSilently(int(std::lround(value * sliderScale)));
    }
}

// The layer must exist, which both callers check first. The picture and the frame layer are always
// given the opposite visibility, so the corrected picture doesn't lie over the plain one.
void ImageEnhancementTool::showLayer(bool shown)
{
    d->enhancementLayer->setVisible(shown);
    RenderEngine *scene = d->document->scene();
    if (!scene)
        return;
    if (GraphicsRootItem *root = scene->rootItem())
        root->setVisible(!shown);
    if (GraphicsFrameLayer *frame = scene->frameLayer())
        frame->setVisible(!shown);
}
