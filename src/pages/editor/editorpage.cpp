/*
 * Builds the editor page once, then ties its parts to the document that setDocument receives. A
 * tool change makes a round trip: the tool bar's toggle sets the tool on the document, whose
 * changedTool signal then updates the tool bar and the side bar, so a change that starts in the
 * document takes the same path. New projects and sizes travel from the document to the footer and
 * the zoom. The slots rely on the parts made in the constructor, and those that can run before a
 * document is set check for it.
 */
#include "pages/editor/editorpage.h"

#include "app/application.h"
#include "app/hotkeys.h"
#include "app/imagefilewriter.h"
#include "app/recentsmodel.h"
#include "app/splash/splashprogressbar.h"
#include "app/ui.h"
#include "canvas/gl/openglcontext.h"
#include "canvas/graphicsviewzoom.h"
#include "canvas/workplaceview.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsitem.h"
#include "document/graphicsobject.h"
#include "pages/editor/fieldkeys.h"
#include "pages/editor/mainfooter.h"
#include "pages/editor/maintoolbar.h"
#include "pages/editor/sidebar.h"
#include "pages/layers/layeritemwidget.h"
#include "pages/layers/layerwidget.h"
#include "toolpanels/addimage/additemtool.h"
#include "toolpanels/background/backgroundtool.h"
#include "toolpanels/blur/blurtool.h"
#include "toolpanels/collage/collagetool.h"
#include "toolpanels/crop/cropimagetool.h"
#include "toolpanels/enhancement/imageenhancementtool.h"
#include "toolpanels/filters/filtertool.h"
#include "toolpanels/hand/handtool.h"
#include "toolpanels/objectsettings/objectsettingsprovider.h"
#include "toolpanels/pen/drawpentool.h"
#include "toolpanels/resize/resizeimagetool.h"
#include "toolpanels/retouch/retouchtool.h"
#include "toolpanels/rotateflip/rotatefliptool.h"
#include "toolpanels/select/selectitemtool.h"
#include "toolpanels/selectionarea/selectionareatool.h"
#include "toolpanels/shapes/drawtool.h"
#include "toolpanels/smarteraser/smarterasertool.h"
#include "toolpanels/text/texttool.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPolygonF>
#include <QVBoxLayout>

namespace {

// Without a recents model the path is simply not recorded.
void addToRecentFiles(const QString &path)
{
    if (RecentsModel *recents = Application::instance()->recentsModel())
        recents->add(path, true);
}

// Without a working filter engine neither the filters nor the enhancement can render.
bool hasFilterEngine()
{
    OpenGLContext *engine = Application::instance()->openGLContext();
    return engine && !engine->hasError;
}

} // namespace

class EditorPage::Private
{
public:
    // Needs the side bar to exist already. The page becomes the panel's parent, and the side bar's
    // tool map is later the source for binding the panels to the document.
    template<class Panel>
    Panel *addPanel(EditorPage *page)
    {
        auto *panel = new Panel(page);
        sideBar->addTool(panel);
        return panel;
    }

    MainToolBar *toolBar = nullptr;
    SideBar *sideBar = nullptr;
    MainFooter *footer = nullptr;
    ObjectSettingsProvider *objectSettingsProvider = nullptr;
    GraphicsViewZoom *zoom = nullptr;
    WorkplaceView *view = nullptr;
    SelectItemTool *selectTool = nullptr;
    HandTool *handTool = nullptr;
    SelectionAreaTool *selectionAreaTool = nullptr;
    DrawPenTool *penTool = nullptr;
    DrawTool *drawTool = nullptr;
    AddItemTool *addItemTool = nullptr;
    SmartEraserTool *smartEraserTool = nullptr;
    // Stays null when there is no working filter engine.
    ImageEnhancementTool *enhancementTool = nullptr;
    RetouchTool *retouchTool = nullptr;
    // Stays null without a working filter engine, so it must be tested before use.
    FilterTool *filterTool = nullptr;
    RotateFlipTool *rotateFlipTool = nullptr;
    BackgroundTool *backgroundTool = nullptr;
    CropImageTool *cropTool = nullptr;
    ResizeImageTool *resizeTool = nullptr;
    BlurTool *blurTool = nullptr;
    TextTool *textTool = nullptr;
    CollageTool *collageTool = nullptr;
    // Null until the first setDocument; the page does not delete it.
    Document *document = nullptr;
};

EditorPage::EditorPage(QWidget *parent)
    : CPanel(1068, parent)
    , d(new Private)
{
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The canvas is a shared instance, not one made for this page.
    d->view = WorkplaceView::instance();
    column->addWidget(d->view);
    SplashProgressBar::keepAlive();
    d->footer = new MainFooter(this);
    column->addWidget(d->footer);
    SplashProgressBar::keepAlive();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    d->toolBar = new MainToolBar(this);
    layout->addWidget(d->toolBar);
    SplashProgressBar::keepAlive();
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    layout->addLayout(row);
    // Nesting the column in a layout already installed on the page makes the page the parent of
    // the canvas. FieldKeys depends on this when it checks that the canvas lies inside the page.
    row->addLayout(column);

    d->sideBar = new SideBar(this);
    row->addWidget(d->sideBar);
    SplashProgressBar::keepAlive();

    d->objectSettingsProvider = new ObjectSettingsProvider(this);
    // It is a child of the page but in no layout, so without this call it would appear over the
    // page when the page is first shown.
    d->objectSettingsProvider->hide();
    SplashProgressBar::keepAlive();

    // No pointer is kept: the page is its parent and deletes it. It filters the events of the
    // whole application on the page's behalf.
    new FieldKeys(this);

    d->zoom = new GraphicsViewZoom(d->view);
    // The limits are scale factors, from a twentieth of the size up to ten times.
    d->zoom->setMinimumScale(0.05);
    d->zoom->setMaximumScale(10);

    d->selectTool = d->addPanel<SelectItemTool>(this);
    d->handTool = d->addPanel<HandTool>(this);
    d->selectionAreaTool = d->addPanel<SelectionAreaTool>(this);
    d->penTool = d->addPanel<DrawPenTool>(this);
    d->drawTool = d->addPanel<DrawTool>(this);
    d->addItemTool = d->addPanel<AddItemTool>(this);
    d->smartEraserTool = d->addPanel<SmartEraserTool>(this);
    d->retouchTool = d->addPanel<RetouchTool>(this);
    d->rotateFlipTool = d->addPanel<RotateFlipTool>(this);
    d->backgroundTool = d->addPanel<BackgroundTool>(this);
    d->cropTool = d->addPanel<CropImageTool>(this);
    d->resizeTool = d->addPanel<ResizeImageTool>(this);
    d->textTool = d->addPanel<TextTool>(this);
    d->collageTool = d->addPanel<CollageTool>(this);
    d->sideBar->setBorderWidths(QMargins(1, 0, 0, 0));
    // Both panels are left out entirely when the engine is unusable, so the tool map handed to the
    // tool bar below has no entry for them either.
    if (hasFilterEngine()) {
        d->filterTool = d->addPanel<FilterTool>(this);
        d->enhancementTool = d->addPanel<ImageEnhancementTool>(this);
    }
    d->blurTool = d->addPanel<BlurTool>(this);

    // The starting tool is set before any document exists; setDocument reads it back from the side
    // bar and passes it on.
    d->sideBar->setTool(int(Enums::Tool::Select));

    WorkplaceView *view = d->view;
    // Showing the page puts the keyboard focus on the canvas, so keys work without a click there
    // first.
    connect(this, &CWidgetBase::showed, view, [view] { view->setFocus(); });
    connect(view, &WorkplaceView::zoomChanged, d->footer, &MainFooter::setZoom);
    connect(d->toolBar, &MainToolBar::toolToggled, this, &EditorPage::onToolToggled);
    connect(d->toolBar, &MainToolBar::copyClicked, this, [] { Application::instance()->copyToClipboard(); });
    connect(d->toolBar, &MainToolBar::saveClicked, this, [] { Application::instance()->save(); });
    connect(d->toolBar, &MainToolBar::saveAsClicked, this, [] { Application::instance()->saveAs(); });
    connect(d->toolBar, &MainToolBar::flattenClicked, this, [] { Application::instance()->flatten(); });
    connect(d->toolBar, &MainToolBar::saveCollageClicked, this, &EditorPage::saveCollage);
    connect(d->footer, &MainFooter::currentFitScreen, d->zoom, &GraphicsViewZoom::fitToView);
    connect(d->footer, &MainFooter::zoomStep, d->zoom, &GraphicsViewZoom::zoomBy);
    connect(d->footer, &MainFooter::zoomChanged, d->zoom, &GraphicsViewZoom::setScale);
    connect(d->footer, &MainFooter::modeChanged, d->zoom, &GraphicsViewZoom::setHandDrag);
    connect(d->footer, &MainFooter::libraryChanged, this, &EditorPage::libraryChanged);
    connect(d->footer, &MainFooter::fileChanged, this, &EditorPage::fileChanged);
    connect(LayerWidget::instance(), &LayerWidget::itemSelected, this, &EditorPage::onLayerItemSelected);

    // Must follow the last addPanel, because the map is fetched here and the tool bar would not be
    // told of panels added afterwards.
    d->toolBar->setTools(d->sideBar->tools());
}

EditorPage::~EditorPage() = default;

void EditorPage::setDocument(Document *document)
{
    // Going on with the same document would connect its signals a second time and run each slot
    // twice per signal.
    if (document == d->document)
        return;
    // Stored before the null check, so that passing null makes the guarded slots do nothing.
    d->document = document;
    if (!document)
        return;

    document->createScene(d->view);
    document->setObjectSettingsProvider(d->objectSettingsProvider);
    // Before the page listens: the document only takes over the side bar's tool.
    document->setTool(Enums::Tool(d->sideBar->currentTool()));
    d->toolBar->setUndoGroup(document->commandManager()->undoGroup());
    // The filter panel exists only with a working engine; without it the document's presets are
    // not even asked for.
    if (d->filterTool) {
        const QList<GraphicsObject *> presets = document->filters();
        for (GraphicsObject *preset : presets)
            d->filterTool->addFilter(preset);
    }
    const QMap<int, AbstractTool *> panels = d->sideBar->tools();
    // Covers every panel in the side bar's map, so one added in the constructor through addPanel
    // needs no line of its own here.
    for (AbstractTool *panel : panels)
        panel->setDocument(document);

    connect(document, &Document::changedTool, this, &EditorPage::onChangedTool);
    connect(document, &Document::projectCreated, this, &EditorPage::onProjectCreated);
    // Its file again without a save: a collage saved elsewhere gave way to the picture.
    connect(document, &Document::fileChanged, d->footer, &MainFooter::setFile);
    // The application writes the file and tells; the document does not.
    connect(Application::instance(), &Application::projectSaved, this, &EditorPage::onProjectSaved);
    // Direct: the footer and the zoom follow before the resize returns.
    connect(
        document, &Document::resized, document,
        [this](const QSize &size, bool fit) { onDocumentResized(size, fit); }, Qt::DirectConnection);
}

// Passes the call to the page's fixed parts; the tool panels are not called from here.
void EditorPage::retranslate()
{
    d->toolBar->retranslate();
    d->footer->retranslate();
    d->sideBar->retranslate();
    d->view->retranslate();
    d->objectSettingsProvider->retranslate();
}

void EditorPage::keyPressEvent(QKeyEvent *event)
{
    const int action = hotkeyActionForKeyEvent(event);
    // Keys without an action end here.
    if (action == 0)
        return;
    // The tool bar has the first say, and an action it handles goes no further. Undo and redo
    // pressed in a text field also arrive here, sent on by FieldKeys.
    if (d->toolBar->handleHotkey(action))
        return;
    // The footer's answer is not looked at, so the base class gets the event in either case.
    d->footer->handleHotkey(action);
    CPanel::keyPressEvent(event);
}

void EditorPage::onToolToggled(Enums::Tool tool)
{
    if (!d->document)
        return;
    d->document->setTool(tool);
    // Dragging the canvas is tied to the hand tool: toggling any other tool switches it off again.
    d->zoom->setHandDrag(tool == Enums::Tool::Hand);
}

void EditorPage::onChangedTool(Enums::Tool tool)
{
    d->toolBar->setCheckedTool(int(tool));
    d->sideBar->setTool(int(tool));
}

void EditorPage::onProjectCreated(const QString &path, const QSize &size)
{
    d->toolBar->updateSaveEnabled();
    d->footer->setFile(path);
    d->footer->setSize(size);
    d->zoom->fitToView();
    // A picture the program wrote itself is no recent file.
    if (!d->document->isNewImageFile())
        addToRecentFiles(path);
}

void EditorPage::onProjectSaved(const QString &path)
{
    // The file now matches the document, so saving is disabled until something enables it again.
    d->toolBar->disableSave();
    d->footer->setFile(path);
}

void EditorPage::onDocumentResized(const QSize &size, bool fit)
{
    d->footer->setSize(size);
    // Without fit the user's current zoom is kept.
    if (fit)
        d->zoom->fitToView();
}

void EditorPage::onLayerItemSelected(LayerItemWidget *row)
{
    // A null row is allowed and ends in the return below.
    GraphicsItem *item = row ? row->object() : nullptr;
    if (!item || !d->document)
        return;
    // Still being drawn.
    if (GraphicsObject *object = item->object(); object && object->isNew())
        return;
    // Scrolls only when the item is completely out of sight; a partly visible one leaves the view
    // alone. The polygon is tested rather than the bounding rectangle because a rotated item fills
    // only part of it: a square of side 100 turned by 45 degrees has a bounding box about 141 wide
    // and covers half of it, so the box could touch the view while the item does not.
    if (!QPolygonF(d->view->visibleSceneRect()).intersects(item->scenePolygon()))
        d->view->bringIntoView(item->sceneBoundingRect());
    // The tool is switched before the item is selected, so the selection is made with the select
    // tool already active.
    if (d->sideBar->currentTool() != int(Enums::Tool::Select))
        d->document->setTool(Enums::Tool::Select);
    item->setSelected(true);
}

void EditorPage::saveCollage()
{
    Ui *ui = Ui::instance();
    if (!ui)
        return;
    // A document whose file cannot simply be written back goes straight to the save dialog; asking
    // about overwriting would offer a choice that does not apply.
    if (d->document && ImageFileWriter::savesAsNewFile(d->document->filePath())) {
        ui->showSaveDialog();
        return;
    }
    // The answer 2 opens the save dialog to choose a file, 3 saves through the application, and
    // any other answer leaves everything unsaved.
    switch (ui->askOverwriteOriginal(QLatin1String("showDialogSaveOriginalFile"))) {
    case 2:
        ui->showSaveDialog();
        break;
    case 3:
        Application::instance()->save();
        break;
    default:
        break;
    }
}
