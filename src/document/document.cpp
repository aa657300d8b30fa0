/*
 * Holds the state of the open picture and ties together the scene, the layer list, the undo
 * history and the settings panels. Opening a picture drops the old items, fills a new root object
 * and clears the history. New items are filled from default or panel values and then handed to the
 * command manager, at once or when their drawing is finished. addItem and removeItem enter an item
 * in the list, layers and scene or take it out, and make or cut the connections through which its
 * moves, resizes, turns and text edits reach the history.
 */
#include "document/document.h"

#include "app/collagecatalogue.h"
#include "app/imagefilereader.h"
#include "app/ui.h"
#include "canvas/layers/graphicscollagelayer.h"
#include "canvas/layers/graphicsenhancementlayer.h"
#include "canvas/layers/graphicspenlayer.h"
#include "canvas/rendereventfilter.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/commandmanager.h"
#include "document/filterpresets.h"
#include "document/graphicsobject.h"
#include "document/items/graphicsarrowitem.h"
#include "document/items/graphicsellipseitem.h"
#include "document/items/graphicsiconitem.h"
#include "document/items/graphicsimageitem.h"
#include "document/items/graphicspolygonitem.h"
#include "document/items/graphicsrectitem.h"
#include "document/items/graphicsstaritem.h"
#include "document/items/graphicstextitem.h"
#include "pages/layers/layeritemwidget.h"
#include "pages/layers/layerwidget.h"
#include "toolpanels/objectsettings/abstractsettings.h"
#include "toolpanels/objectsettings/imageobjectsettings.h"
#include "toolpanels/objectsettings/objectsettingsprovider.h"
#include "toolpanels/objectsettings/stickerobjectsettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSvgRenderer>
#include <QTimer>
#include <QUndoStack>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The counters of default names, restarted by every opened picture.
enum Counter { Unused, ImageCounter, StickerCounter, TextCounter, ArrowCounter, RectangleCounter,
               EllipseCounter, PolygonCounter, StarCounter, CounterCount };

// Keys missing from the values keep what the object has, so a second call overrides the first key
// by key.
void setProperties(GraphicsObject *object, const Properties &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        object->setValue(it.key(), it.value());
}

} // namespace

namespace {

constexpr int HeapReleaseMs = 5000;

} // namespace

class Document::Private
{
public:
    QString filePath;
    // The root picture's file: filePath too, but while a collage saved to a
    // file of its own is shown.
    QString rootFilePath;
    // While set, the document counts as modified and removeNewImageFile may delete the root
    // picture's file.
    bool newImageFile = false;
    FilterPresets presets;
    // Restarted at each change of the picture or its history: once the
    // document has stayed as it is for a while, the memory the heap keeps
    // for the next picture's copy goes back to the system. Sooner, the next
    // edit would pay the first touch of fresh pages (about 280 ms a 24 MP picture).
    QTimer heapRelease;
    Enums::Tool previousTool = Enums::Tool::None;
    Enums::Tool tool = Enums::Tool::None;
    Enums::DrawingType drawingType = Enums::NonDrawing;
    QPointer<LayerWidget> layers;
    int counters[CounterCount];
    // The items addItem has registered. A shape or text still being created can be in the scene
    // without being listed here.
    QList<GraphicsItem *> items;
    // The connections registration made, one set per item.
    QHash<GraphicsItem *, QVector<QMetaObject::Connection>> itemConnections;
    RenderEngine *scene = nullptr;
    RenderEventFilter *filter = nullptr;
    QScopedPointer<CommandManager> commandManager;
    // Guarded, so both read as null once their object has been deleted.
    QPointer<GraphicsObject> selected;
    QPointer<GraphicsObject> root;
    QPointer<ObjectSettingsProvider> provider;

    void resetCounters() { std::fill(std::begin(counters), std::end(counters), 1); }
    // The counter moves on with each name and does not go back when an item is removed, so numbers
    // are not given out twice for one picture.
    QString nextName(const char *pattern, Counter counter)
    {
        return QString::fromLatin1(pattern).arg(counters[counter]++);
    }
};

Document::Document()
    : d(new Private)
{
    // The array has no initial values of its own, so it has to be filled before the first name is
    // made.
    d->resetCounters();
    d->commandManager.reset(new CommandManager(this));
    createFilterPresets();
    d->heapRelease.setSingleShot(true);
    d->heapRelease.setInterval(HeapReleaseMs);
    // malloc_trim belongs to glibc; with another C library the timeout does nothing.
    connect(&d->heapRelease, &QTimer::timeout, this, [] {
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    });
    // Starting a running timer begins the wait anew, so a run of edits leads to one release, five
    // seconds after the last of them.
    auto restart = [this] { d->heapRelease.start(); };
    connect(d->commandManager->mainStack(), &QUndoStack::indexChanged, this, restart);
    connect(this, &Document::projectCreated, this, restart);
    d->layers = LayerWidget::instance();
    connect(d->layers, &LayerWidget::itemRemoved, this, &Document::onLayerRemoveRequest);
}

Document::~Document()
{
    // The list outlives the document: no row may point at an item that goes now.
    if (d->layers) {
        for (GraphicsItem *item : qAsConst(d->items))
            d->layers->removeItem(item);
    }
    // The filter was built on the scene, so it goes before it.
    delete d->filter;
    d->filter = nullptr;
    // The scene and its items go while the document can still answer them.
    delete d->scene;
    d->scene = nullptr;
}

void Document::createScene(WorkplaceView *view)
{
    // A scene made again for another view: the filter of the last one goes.
    delete d->filter;
    d->scene = new RenderEngine(this);
    d->filter = new RenderEventFilter(d->scene, this);
    view->setRenderEngine(d->scene);
}

void Document::setObjectSettingsProvider(ObjectSettingsProvider *provider)
{
    d->provider = provider;
}

// What belongs to the old picture is dropped before the new root object is made, and that object
// is filled before the scene receives it. The history is cleared before projectCreated goes out,
// so listeners do not meet steps of the old picture.
void Document::openImage(const QString &path, const QImage &image, bool newImageFile)
{
    d->resetCounters();
    // The items go with the old root item.
    d->items.clear();
    d->itemConnections.clear();
    if (d->root) {
        d->layers->clear();
        d->root = nullptr;
    }
    d->newImageFile = newImageFile;
    d->filePath = path;
    d->rootFilePath = path;
    // The pictures the presets were last applied to are of the picture that goes.
    for (GraphicsObject *preset : filters()) {
        // Presets without the key are passed over, so they do not gain an empty entry.
        if (preset->contains(QLatin1String("Original")))
            preset->setValue(QLatin1String("Original"), QImage());
    }

    // The root item owns the root object; without a scene the document keeps it.
    auto *root = new GraphicsObject(GraphicsObject::Root, QFileInfo(path).baseName());
    if (!d->scene)
        root->setParent(this);
    root->setValue(QLatin1String("SettingType"), QVariant::fromValue(Enums::NonSetting));
    root->setValue(QLatin1String("SourcePath"), path);
    // Both keys start with the same picture; QImage shares the pixels until one of them is edited.
    root->setValue(QLatin1String("Original"), image);
    root->setValue(QLatin1String("Image"), image);
    root->setValue(QLatin1String("Resolution"), image.size());
    d->root = root;

    if (d->provider)
        d->provider->resetPanels();
    if (d->scene)
        d->scene->setRootObject(root);
    d->commandManager->clear();
    emit projectCreated(path, image.size());
}

// The source is picked in order: the enhancement layer's own image while its tool is on, then the
// collage, then the view. The first two ignore the rectangle, and for the view an empty one asks
// for renderImage. Without a scene or view the result is a null pixmap.
QPixmap Document::renderToPixmap(const QRectF &rect)
{
    if (!d->scene || !d->scene->view())
        return QPixmap();
    if (d->tool == Enums::Tool::ImageEnhancement && d->scene->enhancementLayer())
        return QPixmap::fromImage(d->scene->enhancementLayer()->image());
    // The canvas alone: the frame's outer stroke reaches beyond it.
    if (showsCollage()) {
        GraphicsCollageLayer *collage = d->scene->collageLayer();
        return d->scene->view()->renderOverlayToPixmap(collage->mapRectToScene(collage->rect()));
    }
    return rect.isEmpty() ? d->scene->view()->renderImage() : d->scene->view()->renderToPixmap(rect);
}

QPixmap Document::grabView()
{
    return d->scene && d->scene->view() ? d->scene->view()->renderImage() : QPixmap();
}

// Falls back to the shared view when the scene is missing or has none, where renderToPixmap and
// grabView give up instead.
WorkplaceView *Document::view() const
{
    return d->scene && d->scene->view() ? d->scene->view() : WorkplaceView::instance();
}

void Document::placeInView(GraphicsItem *item, const QSize &size)
{
    // The size is set first, so the move to the middle of the visible area works with the final
    // rectangle.
    item->setRect(QRectF(QPointF(0, 0), QSizeF(size)));
    item->moveTo(view()->visibleSceneRect().center(), true);
}

GraphicsItem *Document::addImageItem(const QImage &image, Enums::ImageSource source, const QString &path)
{
    // Both patterns share one counter: a first webcam picture is "Web Image 1" and a pasted one
    // after it "Image 2". Other sources leave the name empty and the counter untouched.
    QString name;
    if (source == Enums::WebCam)
        name = d->nextName("Web Image %1", ImageCounter);
    else if (source == Enums::Clipboard || source == Enums::CutOut)
        name = d->nextName("Image %1", ImageCounter);

    auto *object = new GraphicsObject(GraphicsObject::Item, name);
    if (!path.isEmpty())
        object->setValue(QLatin1String("SourcePath"), path);
    object->setValue(QLatin1String("ImageSource"), QVariant::fromValue(source));
    object->setValue(QLatin1String("Image"), image);
    object->setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::ImageDrawing));
    object->setValue(QLatin1String("SettingType"), QVariant::fromValue(Enums::ImageSetting));
    // A cut-out takes these fixed values and, below, keeps its own pixel size; other images take
    // the defaults of the image settings and the size insertSize gives.
    if (source == Enums::CutOut) {
        object->setValue(QLatin1String("Opacity"), 100);
        object->setValue(QLatin1String("ZIndex"), 0);
        object->setValue(QLatin1String("Shadow"), 0);
        object->setValue(QLatin1String("ShapeType"), QVariant::fromValue(Enums::None));
    } else {
        setProperties(object, ImageObjectSettings::defaultValues());
    }

    auto *item = new GraphicsImageItem(object);
    placeInView(item, source == Enums::CutOut ? image.size() : view()->insertSize(image.size()));
    // The item goes to the command manager at once, unlike drawn shapes and texts, which wait for
    // the Created state.
    d->commandManager->addItem(item);
    return item;
}

void Document::addImageFromFile(const QString &path)
{
    const QImage image = ImageFileReader::read(path);
    if (image.isNull()) {
        // Without a Ui a failed read passes without a message; either way no item is added.
        if (Ui *ui = Ui::instance())
            ui->showOpenFileError(path);
        return;
    }
    addImageItem(image, Enums::Path, path);
}

GraphicsItem *Document::addStickerItem(const QString &svgPath)
{
    auto *object = new GraphicsObject(GraphicsObject::Item, d->nextName("Sticker %1", StickerCounter));
    object->setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::ImageDrawing));
    object->setValue(QLatin1String("SourcePath"), svgPath);
    object->setValue(QLatin1String("SettingType"), QVariant::fromValue(Enums::StickerSetting));
    // The panel's values are written after the defaults, so they win where both have a key.
    // SettingType has to be set by now, since applyPanelValues finds the panel by it.
    setProperties(object, StickerObjectSettings::defaultValues());
    applyPanelValues(object);

    auto *item = new GraphicsIconItem(object);
    placeInView(item, view()->insertSize(QSvgRenderer(svgPath).defaultSize()));
    d->commandManager->addItem(item);
    return item;
}

// Makes an item for the current drawing type and puts it in the scene unfinished; the command
// manager hears of it only once it is Created. Returns null for a type that has no shape here.
GraphicsItem *Document::createShapeItem()
{
    auto *object = new GraphicsObject(GraphicsObject::Item);
    object->setValue(QLatin1String("SettingType"), QVariant::fromValue(Enums::PolygonSetting));
    applyPanelValues(object);

    // Called only in the cases that make a shape, so other types use up no number. It runs after
    // the panel's values are in, so the document's drawing type replaces one that came from the
    // panel.
    const auto name = [this, object](const char *pattern, Counter counter) {
        object->setValue(QLatin1String("DrawingType"), QVariant::fromValue(d->drawingType));
        object->setValue(QLatin1String("Name"), d->nextName(pattern, counter));
    };
    GraphicsItem *item = nullptr;
    switch (d->drawingType) {
    case Enums::ArrowDrawing:
        name("Arrow %1", ArrowCounter);
        item = new GraphicsArrowItem(object);
        break;
    case Enums::RectangleDrawing:
        name("Rectangle %1", RectangleCounter);
        item = new GraphicsRectItem(object);
        break;
    case Enums::EllipseDrawing:
        name("Ellipse %1", EllipseCounter);
        item = new GraphicsEllipseItem(object);
        break;
    case Enums::PolygonDrawing:
        name("Polygon %1", PolygonCounter);
        item = new GraphicsPolygonItem(object);
        break;
    case Enums::StarDrawing:
        name("Star %1", StarCounter);
        item = new GraphicsStarItem(object);
        break;
    default:
        break;
    }
    // The value grows with the number of rows: no rows give 3, four rows give 7.
    object->setValue(QLatin1String("ZIndex"), d->layers->count() + 3);
    if (!item) {
        // No item has taken the object, so it is deleted here.
        delete object;
        return nullptr;
    }
    if (d->scene)
        d->scene->addGraphicsItem(item);
    pushWhenCreated(item);
    return item;
}

void Document::pushWhenCreated(GraphicsItem *item)
{
    // This connection is not among those kept in itemConnections, so removeItem does not cut it.
    connect(item, &GraphicsItem::changedState, this, [this, item](GraphicsItem::State state) {
        if (state == GraphicsItem::Created)
            d->commandManager->addItem(item);
    });
}

GraphicsTextItem *Document::createTextItem(const QPointF &position)
{
    auto *object = new GraphicsObject(GraphicsObject::Item, d->nextName("Text %1", TextCounter));
    object->setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::TextDrawing));
    object->setValue(QLatin1String("SettingType"), QVariant::fromValue(Enums::TextSetting));
    applyPanelValues(object);

    auto *item = new GraphicsTextItem(object);
    item->moveTo(position, false);
    if (d->scene)
        d->scene->addGraphicsItem(item);

    pushWhenCreated(item);
    // A text left before its first character goes without an undo step.
    connect(item, &GraphicsItem::selected, this, [this, item](bool on) {
        // Nothing is to be done when the text is being selected or has got beyond the Creating
        // state.
        if (on || item->state() != GraphicsItem::Creating)
            return;
        // The current item and the selected object are cleared and announced first, so listeners
        // do not hold on to an item about to go.
        if (d->scene)
            d->scene->setCurrentItem(nullptr);
        d->selected = nullptr;
        emit selectedGraphicsObject();
        // Queued events run before the item leaves the scene, while clicks and key presses stay in
        // the queue.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The item is still in the middle of its own signal, so it is deleted later and not on the
        // spot.
        if (item->scene())
            item->scene()->removeItem(item);
        // No step holds it and nothing brings it back.
        item->deleteLater();
    });

    // The item is not registered yet, so onItemSelected is not connected to it: the current item
    // and the selected object have to be set by hand here.
    if (!item->isSelected())
        item->setSelected(true);
    if (d->scene)
        d->scene->setCurrentItem(item);
    d->selected = object;
    emit selectedGraphicsObject();
    return item;
}

// The object needs its SettingType beforehand. A value that does not convert to a number asks for
// the panel of type 0; without a provider or a panel the object stays as it is.
void Document::applyPanelValues(GraphicsObject *object)
{
    if (!d->provider)
        return;
    bool ok = false;
    const int type = object->value(QLatin1String("SettingType")).toInt(&ok);
    if (AbstractSettings *panel = d->provider->panel(Enums::SettingsType(ok ? type : 0)))
        setProperties(object, panel->values());
}

void Document::selectItem(GraphicsItem *item)
{
    // onItemSelected calls this from the selected signal itself, so an item already selected must
    // not be selected again.
    if (!item->isSelected())
        item->setSelected(true);
}

void Document::addItem(GraphicsItem *item)
{
    GraphicsObject *object = item->object();
    // DocObject's constructor sets this flag. Once it is off, onChangedValue is meant to record
    // changes as undo steps instead of writing them directly.
    if (object && object->isNew())
        object->setValue(QLatin1String("NewObjectFlag"), false);
    // An item already listed is only selected: connecting it again would record each later move
    // twice.
    if (d->items.contains(item)) {
        selectItem(item);
        return;
    }
    d->items.append(item);

    CommandManager *manager = d->commandManager.data();
    // The signals carry the geometry from before the change. A move alters only the position, so
    // the old rectangle is the old position with the present size: an item of 30 x 40 that was at
    // (10, 20) gives (10, 20, 30, 40).
    d->itemConnections.insert(item, {
        connect(item, &GraphicsItem::moved, this, [manager](GraphicsItem *moved, QPointF oldPos) {
            manager->changeItem(moved, moved->rotation(), QRectF(oldPos, moved->size()));
        }),
        connect(item, &GraphicsItem::resized, this, [manager](GraphicsItem *resized, QRectF oldRect) {
            manager->changeItem(resized, resized->rotation(), oldRect);
        }),
        connect(item, &GraphicsItem::rotated, this, [manager](GraphicsItem *rotated, double angle, QRectF oldRect) {
            manager->changeItem(rotated, angle, oldRect);
        }),
        connect(item, &GraphicsItem::selected, this, [this, item](bool on) { onItemSelected(item, on); }),
    });
    // These connections join the item's set, so removeItem cuts them with the rest.
    if (auto *text = qobject_cast<GraphicsTextItem *>(item)) {
        // Typing is recorded after the fact, one step per kind of edit.
        d->itemConnections[item] << connect(text, &GraphicsTextItem::textEdited, this,
                                            [manager](GraphicsTextItem *edited, int kind) {
                                                manager->changeText(edited, kind);
                                            })
                                 << connect(text, &GraphicsTextItem::leftEmpty, this,
                                            [manager](GraphicsTextItem *emptied) { manager->deleteEmptyText(emptied); });
    }

    d->layers->addItem(item);
    // Shapes and texts made by this class were given to the scene when they were created; for them
    // this call is a repeat.
    if (d->scene)
        d->scene->addGraphicsItem(item);

    // Typing keeps the selection with the text being edited.
    auto *text = d->scene ? qobject_cast<GraphicsTextItem *>(d->scene->currentItem()) : nullptr;
    // The connections are in place by now, so selecting an unselected item runs onItemSelected,
    // which makes it current.
    if (!text || !text->isEditing())
        selectItem(item);
}

// Takes back what addItem did without deleting the item, so that addItem can bring it back. The
// item leaves the list first, so a nested call for the same item returns at once.
void Document::removeItem(GraphicsItem *item)
{
    if (!d->items.removeOne(item))
        return;
    // Deselecting has to come before the connections are cut, because onItemSelected then clears
    // the current item and the selected object.
    item->setSelected(false);
    const QVector<QMetaObject::Connection> connections = d->itemConnections.take(item);
    for (const QMetaObject::Connection &connection : connections)
        disconnect(connection);
    d->layers->removeItem(item);
    if (item->scene())
        item->scene()->removeItem(item);
}

void Document::onItemSelected(GraphicsItem *item, bool on)
{
    if (on) {
        selectItem(item);
        if (d->scene)
            d->scene->setCurrentItem(item);
        d->selected = item->object();
    } else {
        if (d->scene)
            d->scene->setCurrentItem(nullptr);
        d->selected = nullptr;
    }
    // Sent last, so that listeners asking selectedObject() get the new state.
    emit selectedGraphicsObject();
}

void Document::onLayerRemoveRequest(LayerItemWidget *row)
{
    GraphicsItem *item = row->object();
    if (!item)
        return;
    auto *text = qobject_cast<GraphicsTextItem *>(item);
    // An empty text gets no removal step from here. It is only deselected, and the rest is left to
    // what its own signals set off.
    if (item->drawingType() == Enums::TextDrawing && text && text->text().isEmpty()) {
        item->setSelected(false);
        return;
    }
    // The request goes through the command manager, not straight to removeItem, so the removal can
    // become part of the history.
    d->commandManager->removeItem(item);
}

// A value takes one of three ways: ZIndex moves a layer row, a new object is written to directly,
// and for other objects the change becomes a command.
void Document::onChangedValue(QLatin1String key, const QVariant &value)
{
    if (key == QLatin1String("ZIndex")) {
        // A step, not a value: one row up or down.
        GraphicsItem *current = d->scene ? d->scene->currentItem() : nullptr;
        // Zero counts as a step down, like a negative value.
        if (value.toInt() > 0)
            d->layers->moveUp(current);
        else
            d->layers->moveDown(current);
        return;
    }
    // Picking another shape while one is selected starts a new drawing. deselectAll can clear
    // d->selected through onItemSelected, and the check below then returns before the old object's
    // type is changed.
    if (key == QLatin1String("DrawingType") && d->selected && d->scene) {
        d->scene->deselectAll();
        d->scene->setTool(Enums::Tool::Draw);
    }
    if (!d->selected)
        return;
    // An object still being created has no step that adds it yet, so its values are written
    // without one.
    if (d->selected->isNew())
        d->selected->setValue(key, value);
    else
        d->commandManager->changeProperty(d->selected, key, value);
}

void Document::setTool(Enums::Tool tool)
{
    changeTool(tool);
}

void Document::restorePreviousTool()
{
    changeTool(d->previousTool);
}

void Document::changeTool(Enums::Tool tool)
{
    if (tool == d->tool)
        return;
    // Other tools, Draw included, reset the type, so a shape's type has to be set after the tool
    // has changed.
    if (tool == Enums::Tool::AddImage)
        d->drawingType = Enums::ImageDrawing;
    else if (tool == Enums::Tool::Text)
        d->drawingType = Enums::TextDrawing;
    else
        d->drawingType = Enums::NonDrawing;
    // The first tool becomes its own previous one, so going back from it changes nothing. After
    // Draw and then Text, going back gives Draw, and going back again gives Text.
    d->previousTool = d->tool == Enums::Tool::None ? tool : d->tool;
    d->tool = tool;
    if (d->scene)
        d->scene->setTool(tool);
    emit changedTool(tool);
}

Enums::Tool Document::tool() const
{
    return d->tool;
}

void Document::setDrawingType(Enums::DrawingType type)
{
    // The selection ends before the type changes, so its handlers still see the old type.
    if (d->scene) {
        d->scene->deselectAll();
        d->scene->setCurrentItem(nullptr);
    }
    d->drawingType = type;
}

Enums::DrawingType Document::drawingType() const
{
    return d->drawingType;
}

QString Document::filePath() const
{
    return d->filePath;
}

void Document::setFilePath(const QString &path)
{
    d->filePath = path;
    // A collage saved is that file's picture, not the root picture's.
    if (showsCollage())
        return;
    setRootFilePath(path);
}

void Document::setRootFilePath(const QString &path)
{
    // The path is held here and in the root object's SourcePath, so both have to change together.
    d->rootFilePath = path;
    if (d->root)
        d->root->setValue(QLatin1String("SourcePath"), path);
}

QString Document::rootFilePath() const
{
    return d->rootFilePath;
}

void Document::showRootFile()
{
    // With a collage saved as b.png over the root picture a.png, this returns to a.png and
    // announces it. Equal paths mean there is nothing to announce.
    if (d->filePath == d->rootFilePath)
        return;
    d->filePath = d->rootFilePath;
    emit fileChanged(d->filePath);
}

// Needs the collage tool, a collage layer and a setting other than the default, judged by the
// preview alone. renderToPixmap uses the layer without a check of its own because a true result
// proves that it exists.
bool Document::showsCollage() const
{
    GraphicsCollageLayer *layer = d->scene && d->tool == Enums::Tool::CollageMaker ? d->scene->collageLayer() : nullptr;
    return layer && layer->setting().preview != CollageCatalogue::defaultCollageSetting().preview;
}

bool Document::isNewImageFile() const
{
    return d->newImageFile;
}

void Document::setNewImageFile(bool newImageFile)
{
    d->newImageFile = newImageFile;
}

// Deletes a file from disk, so it acts only while the picture is flagged as new. The flag is
// cleared whether or not a file was removed, which makes a second call do nothing.
void Document::removeNewImageFile()
{
    if (!d->newImageFile)
        return;
    // The picture's own file, not that of a collage saved and shown.
    if (QFile::exists(d->rootFilePath))
        QFile::remove(d->rootFilePath);
    d->newImageFile = false;
}

bool Document::isModified() const
{
    // The main history counts under the collage tool too: its edits are not saved yet.
    return !d->commandManager->mainStack()->isClean() || d->newImageFile || showsCollage();
}

bool Document::hasObjects() const
{
    if (d->layers->count() > 0)
        return true;
    // Pen drawing lives in a layer of its own, so it is looked for apart from the rows.
    GraphicsPenLayer *pen = d->scene ? d->scene->penLayer() : nullptr;
    return pen && !pen->isEmpty();
}

void Document::createFilterPresets()
{
    d->presets.create();
}

QList<GraphicsObject *> Document::filters() const
{
    return d->presets.filters();
}

void Document::updateFilterPreviews()
{
    // The root is null until a picture has been opened and is passed on as it is.
    d->presets.updatePreviews(d->root);
}

GraphicsObject *Document::selectedObject() const
{
    // Null when nothing is selected or the object has been deleted meanwhile.
    return d->selected;
}

GraphicsObject *Document::rootObject() const
{
    return d->root;
}

RenderEngine *Document::scene() const
{
    // Null until createScene has run, which is why the methods here test it before use. The
    // document remains the owner.
    return d->scene;
}

CommandManager *Document::commandManager() const
{
    return d->commandManager.data();
}
