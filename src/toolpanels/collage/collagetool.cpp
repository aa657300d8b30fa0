#include "toolpanels/collage/collagetool.h"

#include "app/application.h"
#include "canvas/layers/graphicscollagelayer.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "toolpanels/paneltitle.h"
#include "toolpanels/selectors/colorselector.h"
#include "toolpanels/selectors/intselector.h"
#include "uilib/widgets/cwidgettext.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QUndoStack>

namespace {

constexpr int kMaxFrameWidth = 50;

// Templates whose own pictures make the frame: it cannot be changed.
bool hasFrameChoice(const QString &preview)
{
    const QString name = QFileInfo(preview).baseName();
    return preview != Application::defaultCollageSetting().preview && name != QLatin1String("collage_12")
           && name != QLatin1String("collage_13");
}

} // namespace

class CollageTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
    Collage::Setting setting;
    ColorSelector *color = nullptr;
    IntSelector *width = nullptr;
};

CollageTool::CollageTool(QWidget *parent)
    : AbstractTool(Enums::Tool::CollageMaker, parent)
    , d(new Private)
{
    d->setting = Application::defaultCollageSetting();
    d->color = new ColorSelector(Qt::Horizontal, this);
    d->width = new IntSelector(this);
    d->width->setMaximum(kMaxFrameWidth);
    d->color->setEnabled(false);
    d->width->setEnabled(false);

    const PanelTitle header = addPanelTitle(this, 16);
    d->titleLabel = header.label;
    auto *selectors = new QVBoxLayout;
    selectors->setContentsMargins(24, 0, 24, 0);
    selectors->setSpacing(16);
    selectors->addWidget(d->color);
    selectors->addWidget(d->width);
    header.layout->addLayout(selectors);
    header.layout->addStretch();

    connect(d->color, &ColorSelector::selected, this, &CollageTool::changeColor);
    connect(d->width, &IntSelector::valueChanged, this, &CollageTool::changeWidth);
}

CollageTool::~CollageTool() = default;

void CollageTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Конструктор коллажей"));
}

QString CollageTool::title() const
{
    return d->titleLabel->text();
}

Document *CollageTool::boundDocument() const
{
    return qobject_cast<Document *>(document());
}

void CollageTool::activate()
{
    Document *doc = boundDocument();
    if (!doc || !doc->scene())
        return;
    CommandManager *commands = doc->commandManager();
    commands->collageStack()->setActive(true);

    GraphicsCollageLayer *layer = doc->scene()->collageLayer();
    if (!layer) {
        layer = new GraphicsCollageLayer;
        doc->setCollageLayer(layer);
        d->color->setColor(layer->frameColor());
        d->width->setValueSilently(layer->frameWidth());
        connect(layer, &GraphicsCollageLayer::movedIndex, this,
                [commands](int from, int to) { commands->moveCollageItem(from, to); });
        connect(layer, &GraphicsCollageLayer::addedImage, this,
                [commands](int cell, const QString &path) { commands->addCollageItem(cell, path); });
        connect(layer, &GraphicsCollageLayer::deletedImage, this,
                [commands](int cell, const QString &path) { commands->removeCollageItem(cell, path); });
    }
    layer->updateRootPixmap(doc->grabView());
    layer->setSetting(d->setting);
    doc->scene()->setCheckerboardVisible(false);
}

void CollageTool::deactivate()
{
    Document *doc = boundDocument();
    if (!doc)
        return;
    doc->commandManager()->mainStack()->setActive(true);
    if (RenderEngine *scene = doc->scene()) {
        scene->setCheckerboardVisible(true);
        scene->invalidate(scene->contentRect(), QGraphicsScene::BackgroundLayer);
    }
}

void CollageTool::chooseTemplate(const QString &preview)
{
    const bool isDefault = preview == Application::defaultCollageSetting().preview;
    Document *doc = boundDocument();
    GraphicsCollageLayer *layer = doc && doc->scene() ? doc->scene()->collageLayer() : nullptr;
    if (isDefault) {
        d->setting = Application::defaultCollageSetting();
        if (layer) {
            layer->setColor(Qt::black);
            layer->setFrameWidth(2);
            d->color->setColor(layer->frameColor());
            d->width->setValueSilently(layer->frameWidth());
        }
    } else {
        const QList<Collage::Setting> settings = Application::collageSettings();
        for (const Collage::Setting &setting : settings) {
            if (setting.preview == preview) {
                d->setting = setting;
                break;
            }
        }
    }
    clearCollageStack();
    const bool frameChoice = hasFrameChoice(preview);
    d->color->setEnabled(frameChoice);
    d->width->setEnabled(frameChoice);
    if (layer)
        layer->setSetting(d->setting);
}

Collage::Setting CollageTool::currentSetting() const
{
    return d->setting;
}

void CollageTool::applyCollage()
{
    clearCollageStack();
    Document *doc = boundDocument();
    if (doc && d->setting.preview != Application::defaultCollageSetting().preview)
        doc->commandManager()->flatten();
    chooseDefault();
}

void CollageTool::resetCollage()
{
    clearCollageStack();
    chooseDefault();
}

void CollageTool::clearCollageStack()
{
    if (Document *doc = boundDocument())
        doc->commandManager()->collageStack()->clear();
}

void CollageTool::chooseDefault()
{
    chooseTemplate(Application::defaultCollageSetting().preview);
}

void CollageTool::changeColor()
{
    if (Document *doc = boundDocument())
        doc->commandManager()->changeCollageColor(d->color);
}

void CollageTool::changeWidth()
{
    if (Document *doc = boundDocument())
        doc->commandManager()->changeCollageSize(d->width);
}
