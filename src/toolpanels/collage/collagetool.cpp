/*
 * Lets the user pick a collage template and frame, and keeps the choice in step with the collage
 * layer and its own undo history. Button clicks and the programmatic resets all pass through
 * chooseTemplate(), which updates the stored setting, the frame controls and the layer. The first
 * activation creates the layer if the scene has none; later ones reuse it and refresh its picture.
 * Applying, resetting and a new project all empty the history before returning to no collage, so
 * that the user is not asked to confirm.
 */
#include "toolpanels/collage/collagetool.h"

#include "app/application.h"
#include "app/ui.h"
#include "canvas/layers/graphicscollagelayer.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "toolpanels/paneltitle.h"
#include "toolpanels/selectors/colorselector.h"
#include "toolpanels/selectors/intselector.h"
#include "uilib/layout/ccustomlayout.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/cscrollarea.h"
#include "uilib/widgets/cwidgettext.h"

#include <QBoxLayout>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUndoStack>

namespace {

constexpr int kCollageMaxFrameWidth = 50;
// The width that the layer gets back when no collage is chosen.
constexpr int kCollageDefaultFrameWidth = 2;

// The preview path of the default setting doubles as the mark of no collage; the other methods
// compare against it.
QString noCollagePreview()
{
    return Application::defaultCollageSetting().preview;
}

// No collage has no frame, and the templates whose own pictures make the
// frame cannot have it changed.
bool collageHasFrameChoice(const QString &preview)
{
    // baseName() drops the folder and everything from the first dot, so the test works for a
    // preview in another folder or image format.
    const QString name = QFileInfo(preview).baseName();
    return preview != noCollagePreview() && name != QLatin1String("collage_12") && name != QLatin1String("collage_13");
}

QVBoxLayout *collageSection(const QMargins &margins)
{
    auto *section = new QVBoxLayout;
    section->setContentsMargins(margins);
    section->setSpacing(16);
    return section;
}

} // namespace

class CollageTool::Private
{
public:
    GraphicsCollageLayer *layer(const Document *document) const;
    void showFrame(const GraphicsCollageLayer *layer);

    CWidgetText *titleLabel = nullptr;
    CButtonGroup *templates = nullptr;
    ColorSelector *color = nullptr;
    IntSelector *width = nullptr;
    // The accepted template. It is kept without a layer too, and activate() hands it over once
    // there is one.
    Collage::Setting setting;
    QPointer<GraphicsCollageLayer> collageLayer;
    // Data of the last accepted button, needed to put the check mark back when the user refuses a
    // reset.
    QVariant lastData;
};

// The layer made at the first activation; until then whatever the scene holds.
GraphicsCollageLayer *CollageTool::Private::layer(const Document *document) const
{
    if (collageLayer)
        return collageLayer;
    return document && document->scene() ? document->scene()->collageLayer() : nullptr;
}

// Copies the layer's frame into the controls; the layer must not be null. The width is set
// silently, so that showing a value does not come back through changeWidth() as an edit by the
// user.
void CollageTool::Private::showFrame(const GraphicsCollageLayer *layer)
{
    color->setColor(layer->frameColor());
    width->setValueSilently(layer->frameWidth());
}

CollageTool::CollageTool(QWidget *parent)
    : AbstractTool(Enums::Tool::CollageMaker, parent)
    , d(new Private)
{
    d->setting = Application::defaultCollageSetting();
    d->color = new ColorSelector(Qt::Horizontal, this);
    d->width = new IntSelector(this);
    d->width->setMaximum(kCollageMaxFrameWidth);

    const PanelTitle header = addPanelTitle(this, 16);
    d->titleLabel = header.label;
    QVBoxLayout *column = header.layout;
    column->addWidget(new CDelimiter(1069, Qt::Horizontal, this));
    QVBoxLayout *colorSection = collageSection(QMargins(24, 0, 24, 0));
    colorSection->addWidget(d->color);
    column->addLayout(colorSection);
    QVBoxLayout *widthSection = collageSection(QMargins(20, 0, 20, 0));
    widthSection->addWidget(d->width);
    column->addLayout(widthSection);
    column->addWidget(new CDelimiter(1069, Qt::Horizontal, this));

    auto *area = new CScrollArea(39, this);
    area->setWidgetResizable(true);
    auto *grid = new QWidget(area);
    auto *flow = new CCustomLayout(grid, QMargins(24, 0, 24, 0), 10, 10);
    d->templates = new CButtonGroup(1038, this);
    const QList<Collage::Setting> catalogue = Application::collageSettings();
    for (const Collage::Setting &entry : catalogue) {
        // An entry whose preview file is missing gets no button, so the grid may hold fewer
        // templates than the catalogue.
        if (!QFile::exists(entry.preview))
            continue;
        CButton *button = d->templates->addButton(entry.preview, entry.preview);
        // Moves the button into the scrolled widget, whatever parent the group gave it.
        button->setParent(grid);
        flow->addWidget(button);
    }
    area->setWidget(grid);
    QVBoxLayout *templateSection = collageSection(QMargins());
    templateSection->addWidget(area);
    column->addLayout(templateSection);

    // Done silently and before the connections below, so building the panel does not run
    // chooseTemplate().
    d->templates->setCheckedDataSilently(noCollagePreview());
    d->lastData = d->templates->checkedData();
    // The panel starts with no collage, which has no frame to change.
    d->color->setEnabled(false);
    d->width->setEnabled(false);

    connect(d->templates, &CButtonGroup::toggled, this, [this](CButton *button, const QVariant &data) {
        // The group reports a button it unchecks too.
        if (button)
            chooseTemplate(data.toString());
    });
    connect(d->width, &IntSelector::valueChanged, this, &CollageTool::changeWidth);
    connect(d->color, &ColorSelector::selected, this, &CollageTool::changeColor);

    retranslate();
}

CollageTool::~CollageTool() = default;

void CollageTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Конструктор коллажей"));
    d->color->setTitle(QStringLiteral("Цвет рамки"));
    d->width->setTitle(QStringLiteral("Ширина рамки"));
}

QString CollageTool::title() const
{
    return d->titleLabel->text();
}

// Gives null both for no document and for an object of another type, so callers test the result.
Document *CollageTool::boundDocument() const
{
    return qobject_cast<Document *>(document());
}

void CollageTool::setDocument(QObject *document)
{
    AbstractTool::setDocument(document);
    if (Document *doc = boundDocument())
        connect(doc, &Document::projectCreated, this, &CollageTool::onProjectCreated);
}

// The collage history becomes the active one even if there is no scene yet. The template chosen
// earlier is applied again on each visit, as deactivate() does not clear it.
void CollageTool::activate()
{
    Document *doc = boundDocument();
    if (!doc)
        return;
    CommandManager *commands = doc->commandManager();
    commands->collageStack()->setActive(true);
    RenderEngine *scene = doc->scene();
    if (!scene)
        return;

    d->collageLayer = scene->collageLayer();
    if (!d->collageLayer) {
        auto *layer = new GraphicsCollageLayer;
        doc->setCollageLayer(layer);
        d->collageLayer = layer;
        d->showFrame(layer);
        // Connected only when the layer is created, so returning to the tool does not report an
        // edit twice. The lambdas hold a plain pointer, so the command manager must live as long
        // as the layer can signal.
        connect(layer, &GraphicsCollageLayer::movedIndex, this,
                [commands](int from, int to) { commands->moveCollageItem(from, to); });
        connect(layer, &GraphicsCollageLayer::addedImage, this,
                [commands](int cell, const QString &path) { commands->addCollageItem(cell, path); });
        connect(layer, &GraphicsCollageLayer::deletedImage, this,
                [commands](int cell, const QString &path) { commands->removeCollageItem(cell, path); });
    }
    // Grabbed anew at each activation, so changes made with other tools since the last visit are
    // in the collage. The template is set after it.
    d->collageLayer->updateRootPixmap(doc->grabView());
    d->collageLayer->setSetting(d->setting);
    scene->setCheckerboardVisible(false);
}

// Hands undo back to the main history and restores the checkerboard. The layer and the chosen
// template stay as they are.
void CollageTool::deactivate()
{
    Document *doc = boundDocument();
    if (!doc)
        return;
    doc->commandManager()->mainStack()->setActive(true);
    if (RenderEngine *scene = doc->scene()) {
        scene->setCheckerboardVisible(true);
        // Drops a cached background over the content area as well; otherwise the view could go on
        // showing it without the checkerboard.
        scene->invalidate(scene->contentRect(), QGraphicsScene::BackgroundLayer);
    }
}

// Carries out a choice from a button or from chooseDefault(). A refused reset leaves before the
// setting, the layer or the history is touched. A preview that is not in the catalogue leaves the
// stored setting as it was.
void CollageTool::chooseTemplate(const QString &preview)
{
    // Callers other than the buttons get the grid to agree.
    if (d->templates->checkedData() != QVariant(preview))
        d->templates->setCheckedDataSilently(preview);

    Document *doc = boundDocument();
    GraphicsCollageLayer *layer = d->layer(doc);
    const bool isDefault = preview == noCollagePreview();
    if (isDefault) {
        QUndoStack *collageStack = doc ? doc->commandManager()->collageStack() : nullptr;
        // The user is asked only when there are collage steps to lose. Without a Ui the answer
        // counts as no.
        if (collageStack && collageStack->canUndo()) {
            Ui *ui = Ui::instance();
            if (!ui || !ui->confirmResetSettings()) {
                // lastData still names the previous template here, because it is updated only at
                // the end. The silent call keeps this from starting another choice.
                d->templates->setCheckedDataSilently(d->lastData);
                return;
            }
        }
        d->setting = Application::defaultCollageSetting();
        if (layer) {
            // Choosing no collage also resets the frame to black and width 2, and then the
            // controls are made to match. A change between two templates does not set colour or
            // width here.
            layer->setColor(Qt::black);
            layer->setFrameWidth(kCollageDefaultFrameWidth);
            d->showFrame(layer);
        }
    } else {
        const QList<Collage::Setting> catalogue = Application::collageSettings();
        for (const Collage::Setting &entry : catalogue) {
            if (entry.preview == preview) {
                d->setting = entry;
                break;
            }
        }
    }
    // Each accepted choice empties the collage history, so undo cannot lead back across a change
    // of template.
    clearCollageStack();
    const bool frameChoice = collageHasFrameChoice(preview);
    d->color->setEnabled(frameChoice);
    d->width->setEnabled(frameChoice);
    // Reached only by an accepted choice, which makes it the one to return to after a later
    // refusal.
    d->lastData = d->templates->checkedData();
    if (layer)
        layer->setSetting(d->setting);
}

// A copy of the accepted template; after applyCollage() or resetCollage() it is the default again.
Collage::Setting CollageTool::currentSetting() const
{
    return d->setting;
}

// The order matters: the history is emptied first so that chooseDefault() asks nothing, and the
// collage is merged before the default replaces its template. With no collage chosen there is
// nothing to merge.
void CollageTool::applyCollage()
{
    clearCollageStack();
    Document *doc = boundDocument();
    if (doc && d->setting.preview != noCollagePreview())
        doc->commandManager()->flatten();
    chooseDefault();
}

// Like applyCollage() but without merging, so the collage is given up.
void CollageTool::resetCollage()
{
    clearCollageStack();
    chooseDefault();
}

// Acts only if the new project arrives while this tool is open. The old collage is dropped without
// a question, then the document moves to the select tool, shows its root image and makes the main
// history active.
void CollageTool::onProjectCreated()
{
    Document *doc = boundDocument();
    if (!doc || doc->tool() != toolType())
        return;
    clearCollageStack();
    chooseDefault();
    doc->setTool(Enums::Tool::Select);
    doc->showRootImage();
    doc->commandManager()->mainStack()->setActive(true);
}

void CollageTool::clearCollageStack()
{
    if (Document *doc = boundDocument())
        doc->commandManager()->collageStack()->clear();
}

// At once rather than from the button's deferred signal: the callers go on
// to read the template. The history is empty, so nothing is asked.
void CollageTool::chooseDefault()
{
    chooseTemplate(noCollagePreview());
}

// The selector itself is passed on, not just its colour. Without a document the change has no
// effect beyond the control.
void CollageTool::changeColor()
{
    if (Document *doc = boundDocument())
        doc->commandManager()->changeCollageColor(d->color);
}

// Runs for changes made in the selector, not for the silent updates from showFrame().
void CollageTool::changeWidth()
{
    if (Document *doc = boundDocument())
        doc->commandManager()->changeCollageSize(d->width);
}
