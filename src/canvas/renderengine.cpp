/*
 * Keeps one graphics scene in step with the picture being edited. Setting the view builds the
 * layers and controls; setting a root object then swaps in a new picture item, brings those
 * long-lived layers and controls into the scene and points them at it. From then on, changes of
 * picture rectangle, tool and current item are passed on as new targets, sizes and visibility. The
 * private record holds this shared state, and the layer pointers in it are tested before use
 * because they stay null until the view is set.
 */
#include "canvas/renderengine.h"

#include "canvas/controls/controlareaselection.h"
#include "canvas/controls/controlarrow.h"
#include "canvas/controls/controlcrop.h"
#include "canvas/controls/controlitem.h"
#include "canvas/controls/resizepreview.h"
#include "canvas/controls/rotatepreview.h"
#include "canvas/layers/graphicsblurlayer.h"
#include "canvas/layers/graphicscollagelayer.h"
#include "canvas/layers/graphicsenhancementlayer.h"
#include "canvas/layers/graphicsframelayer.h"
#include "canvas/layers/graphicspenlayer.h"
#include "document/graphicsobject.h"
#include "document/graphicsrootitem.h"
#include "tools/util.h"

#include <QMap>
#include <QPointer>

#include <cmath>

namespace {

using Tool = Enums::Tool;
using Flags = Enums::ItemModification;

constexpr int kDrawFlags = int(Flags::ItemIsSelectable) | int(Flags::ItemIsRotatable) | int(Flags::ItemIsResizable);

// Looked up in this order; the first row of the current tool and the type wins.
const ItemModificationRule kRules[] = {
    {int(Tool::All), Enums::NonDrawing, int(Flags::None)},
    {int(Tool::All), Enums::ImageDrawing, int(Flags::None)},
    {int(Tool::Select), Enums::ImageDrawing, int(Flags::All)},
    {int(Tool::Select), Enums::StickerDrawing, int(Flags::All)},
    {int(Tool::Select), Enums::TextDrawing, int(Flags::All)},
    {int(Tool::Select), Enums::ArrowDrawing, int(Flags::All)},
    {int(Tool::Select), Enums::StarDrawing, int(Flags::All)},
    {int(Tool::Select), Enums::PolygonDrawing, int(Flags::All)},
    {int(Tool::Select), Enums::RectangleDrawing, int(Flags::All)},
    {int(Tool::Select), Enums::EllipseDrawing, int(Flags::All)},
    {int(Tool::AddImage), Enums::ImageDrawing, int(Flags::All)},
    {int(Tool::AddImage), Enums::StickerDrawing, int(Flags::All)},
    {int(Tool::Text), Enums::TextDrawing, int(Flags::All)},
    // Under Draw a shape is selected, rotated and resized, never moved: a drag draws.
    {int(Tool::Draw), Enums::ArrowDrawing, kDrawFlags},
    {int(Tool::Draw), Enums::StarDrawing, kDrawFlags},
    {int(Tool::Draw), Enums::PolygonDrawing, kDrawFlags},
    {int(Tool::Draw), Enums::RectangleDrawing, kDrawFlags},
    {int(Tool::Draw), Enums::EllipseDrawing, kDrawFlags},
};

// Above the frame and enhancement layers, which sit at 3, so that the handles are not covered by
// them.
constexpr double kControlZ = 4;

// 1% of the picture's larger side around it, half on each side.
QRectF withMargin(const QRectF &picture)
{
    // A 4000 by 3000 picture gives m = 40, so the result starts at (-20, -20) and measures 4040 by
    // 3040.
    const double m = std::max(picture.width(), picture.height()) * 0.01;
    return QRectF(picture.x() - m / 2, picture.y() - m / 2, picture.width() + m, picture.height() + m);
}

} // namespace

class RenderEngine::Private
{
public:
    // A guarded pointer: it turns null when the item is destroyed elsewhere, so the old selection
    // can be tested before it is touched.
    QPointer<GraphicsItem> currentItem;
    GraphicsRootItem *rootItem = nullptr;
    GraphicsFrameLayer *frameLayer = nullptr;
    QPointer<GraphicsCollageLayer> collageLayer;
    GraphicsPenLayer *penLayer = nullptr;
    GraphicsBlurLayer *blurLayer = nullptr;
    GraphicsEnhancementLayer *enhancementLayer = nullptr;
    Enums::Tool tool = Enums::Tool::Select;
    bool checkerboardVisible = true;
    bool placeholdersVisible = true;
    // By id, so that walks meet the controls in a fixed order.
    QMap<int, AbstractControl *> controls;
    // Written by hideControls and read by restoreControls, keyed by control id.
    QHash<int, bool> savedVisibility;
    WorkplaceView *view = nullptr;
    QVector<ItemModificationRule> rules;
};

RenderEngine::RenderEngine(QObject *parent)
    : QGraphicsScene(parent)
    , d(new Private)
{
    d->rules = QVector<ItemModificationRule>(std::begin(kRules), std::end(kRules));
}

// The base destructor would delete the items too, but it runs after d is gone, when anything
// called back during their removal would reach a dead record.
RenderEngine::~RenderEngine()
{
    // The items go before the record that points at them.
    clear();
}

// Must run before setRootObject, which adds the frame layer, enhancement layer and controls to the
// scene if they are not in it yet. A second call would overwrite the layer pointers, while
// registerControl would keep the controls of the first call.
void RenderEngine::setView(WorkplaceView *view)
{
    d->view = view;

    d->frameLayer = new GraphicsFrameLayer(this);
    d->frameLayer->setZValue(3);

    d->blurLayer = new GraphicsBlurLayer(this);
    d->blurLayer->setZValue(1);
    d->blurLayer->setVisible(false);

    // Unlike the blur and enhancement layers it is not hidden here: its strokes have to show under
    // every tool, and it ignores the mouse until its pen is allowed.
    d->penLayer = new GraphicsPenLayer(this);
    d->penLayer->setZValue(2);

    d->enhancementLayer = new GraphicsEnhancementLayer(this);
    d->enhancementLayer->setZValue(3);
    d->enhancementLayer->setVisible(false);

    createControls();
}

WorkplaceView *RenderEngine::view() const
{
    return d->view;
}

void RenderEngine::createControls()
{
    registerControl(new RotatePreview(AbstractControl::RotatePreviewId, this));
    registerControl(new ResizePreview(AbstractControl::ResizePreviewId, this));
    registerControl(new ControlAreaSelection(AbstractControl::ControlAreaSelectionId, this));
    registerControl(new ControlArrow(AbstractControl::ControlArrowId, this));

    auto *itemControl = new ControlItem(AbstractControl::ControlItemId, this);
    auto *cropControl = new ControlCrop(AbstractControl::ControlCropId, this);
    registerControl(itemControl);
    registerControl(cropControl);

    // Hands the object over from the item control to the crop control. The target is read first,
    // so that the hand-over does not depend on what hiding does to it.
    connect(itemControl, &ControlItem::crop, this, [itemControl, cropControl] {
        QObject *target = itemControl->target();
        itemControl->setVisible(false);
        cropControl->setTarget(target);
        cropControl->setVisible(true);
    });
    // The way back sets no target: the item control was only hidden and is expected to hold its
    // object still.
    connect(cropControl, &ControlCrop::cancel, this, [itemControl, cropControl] {
        cropControl->setVisible(false);
        itemControl->setVisible(true);
    });
}

// The first control of an id wins; a later one with the same id is left out of the map and so gets
// no target or visibility from the scene.
void RenderEngine::registerControl(AbstractControl *control)
{
    if (d->controls.contains(control->id()))
        return;
    d->controls.insert(control->id(), control);
    control->setZValue(kControlZ);
}

// These two work on the whole picture rather than on a selected object. They are given the root
// item again after each change of its rectangle, even though the pointer is the same, and null
// while there is no root item.
void RenderEngine::targetPictureControls()
{
    for (int id : {int(AbstractControl::ResizePreviewId), int(AbstractControl::ControlAreaSelectionId)}) {
        if (AbstractControl *c = control(id))
            c->setTarget(d->rootItem);
    }
}

// The order matters: detach what must survive, release the old item, build the new one, then
// attach everything to it. Deleting a graphics item deletes its children, so a layer still
// parented to the old root would go with it.
void RenderEngine::setRootObject(GraphicsObject *root)
{
    const QSize size = root->valueAs<QSize>(QLatin1String("Resolution"));

    // The two layers on the picture outlive its item.
    if (d->penLayer)
        d->penLayer->setParentItem(nullptr);
    if (d->blurLayer)
        d->blurLayer->setParentItem(nullptr);

    if (d->rootItem) {
        // Selection and control targets are dropped while the old items still exist, so that no
        // control is left pointing at a deleted one.
        deselectAll();
        for (AbstractControl *c : qAsConst(d->controls))
            c->setTarget(nullptr);
        // Removing an item from the scene passes its ownership to the caller, hence the explicit
        // delete.
        removeItem(d->rootItem);
        delete d->rootItem;
        d->rootItem = nullptr;
        d->currentItem = nullptr;
    }

    d->rootItem = new GraphicsRootItem(root);
    if (d->frameLayer) {
        d->frameLayer->setRoot(d->rootItem);
        if (d->frameLayer->scene() != this)
            addItem(d->frameLayer);
    }
    addItem(d->rootItem);

    const QRectF picture(0, 0, size.width(), size.height());
    d->rootItem->setRect(picture);
    QGraphicsScene::setSceneRect(withMargin(picture));
    targetPictureControls();

    if (d->penLayer) {
        // Emptied before it gets the new size, so that no stroke of the old picture is carried
        // over to the new one.
        d->penLayer->clear();
        d->penLayer->setCanvasSize(size);
        d->penLayer->setParentItem(d->rootItem);
    }
    if (d->blurLayer)
        d->blurLayer->setTarget(d->rootItem);
    if (d->enhancementLayer) {
        d->enhancementLayer->setTarget(d->rootItem);
        if (d->enhancementLayer->scene() != this)
            addItem(d->enhancementLayer);
    }
    // Controls start out hidden and aimed at the picture; setCurrentItem later redirects the item
    // and arrow controls.
    for (AbstractControl *c : qAsConst(d->controls)) {
        c->setTarget(d->rootItem);
        c->setVisible(false);
        if (c->scene() != this)
            addItem(c);
    }
}

// Also usable without a root item. For (100, 50, 2000, 1000) the margin is 20, so the scene
// rectangle becomes (90, 40, 2020, 1020), while the pen layer is given only the size, rounded to
// whole units.
void RenderEngine::setImageRect(double x, double y, double width, double height)
{
    const QRectF picture(x, y, width, height);
    if (d->rootItem)
        d->rootItem->setRect(picture);
    QGraphicsScene::setSceneRect(withMargin(picture));
    targetPictureControls();
    // The drawing covers the picture after a turn, crop or resize as well.
    if (d->penLayer)
        d->penLayer->setCanvasSize(picture.size().toSize());
}

// Hides the base function of the same name, which is why the other methods name the base class. It
// adds no margin and leaves the picture alone; the next setImageRect or setRootObject replaces the
// value.
void RenderEngine::setSceneRect(const QRectF &rect)
{
    QGraphicsScene::setSceneRect(rect);
}

// Deselection happens while the old tool is still set, so whatever reacts to it sees the old
// rules. The signal comes last: receivers read the new tool, and controls they show are not hidden
// again here.
void RenderEngine::setTool(Enums::Tool tool)
{
    if (tool == d->tool)
        return;
    deselectAll();
    if (d->rootItem) {
        for (AbstractControl *c : qAsConst(d->controls))
            c->setVisible(false);
        if (!d->rootItem->isVisible())
            d->rootItem->setVisible(true);
    }
    d->tool = tool;
    emit selectedTool(tool);
}

Enums::Tool RenderEngine::tool() const
{
    return d->tool;
}

// At most one of the item and arrow controls holds the item: an arrow goes to the arrow control,
// any other type to the item control, and the other one is cleared. Their visibility is not
// touched here, only their targets.
void RenderEngine::setCurrentItem(GraphicsItem *item)
{
    if (item == d->currentItem)
        return;
    if (d->currentItem && d->currentItem->isSelected())
        d->currentItem->setSelected(false);
    d->currentItem = item;

    AbstractControl *itemControl = control(AbstractControl::ControlItemId);
    AbstractControl *arrowControl = control(AbstractControl::ControlArrowId);
    if (item) {
        const bool arrow = item->drawingType() == Enums::ArrowDrawing;
        if (itemControl)
            itemControl->setTarget(arrow ? nullptr : item);
        if (arrowControl)
            arrowControl->setTarget(arrow ? item : nullptr);
        if (AbstractControl *selection = control(AbstractControl::ControlAreaSelectionId))
            selection->setVisible(false);
    } else {
        if (arrowControl)
            arrowControl->setTarget(nullptr);
        if (itemControl)
            itemControl->setTarget(nullptr);
        if (AbstractControl *crop = control(AbstractControl::ControlCropId))
            crop->setVisible(false);
    }
    emit currentItemChanged();
}

GraphicsItem *RenderEngine::currentItem() const
{
    return d->currentItem;
}

void RenderEngine::deselectAll()
{
    // Works on a copy of the list, because each call changes the scene's own selection.
    const QList<QGraphicsItem *> items = selectedItems();
    for (QGraphicsItem *item : items)
        item->setSelected(false);
}

// A child of the root item enters the scene through its parent and is deleted with it when the
// root object is replaced. Without a root item it becomes a top-level item, which such a
// replacement does not delete.
void RenderEngine::addGraphicsItem(GraphicsItem *item)
{
    if (item->scene() == this)
        return;
    if (d->rootItem)
        item->setParentItem(d->rootItem);
    else
        addItem(item);
}

// Null is ignored, so the layer cannot be unset through here; the guarded pointer clears itself
// when the layer is destroyed, and contentRect then falls back to the frame layer.
void RenderEngine::setCollageLayer(GraphicsCollageLayer *layer)
{
    if (!layer)
        return;
    d->collageLayer = layer;
    if (layer->scene() != this)
        addItem(layer);
}

GraphicsCollageLayer *RenderEngine::collageLayer() const
{
    return d->collageLayer;
}

QRectF RenderEngine::contentRect() const
{
    if (d->collageLayer)
        return d->collageLayer->boundingRect();
    return d->frameLayer ? d->frameLayer->sceneBoundingRect() : QRectF();
}

// Gives null for an id that is not registered, so callers test the result.
AbstractControl *RenderEngine::control(int id) const
{
    return d->controls.value(id);
}

// If several are visible, the one with the lowest id is returned.
AbstractControl *RenderEngine::visibleControl() const
{
    for (AbstractControl *c : qAsConst(d->controls)) {
        if (c->isVisible())
            return c;
    }
    return nullptr;
}

// Pair each call with one restoreControls: a second call in a row would record every control as
// hidden and lose the earlier state.
void RenderEngine::hideControls()
{
    for (AbstractControl *c : qAsConst(d->controls)) {
        d->savedVisibility.insert(c->id(), c->isVisible());
        c->setVisible(false);
    }
}

// A control with no saved state is hidden, so calling this without hideControls first hides them
// all.
void RenderEngine::restoreControls()
{
    for (AbstractControl *c : qAsConst(d->controls))
        c->setVisible(d->savedVisibility.value(c->id(), false));
}

void RenderEngine::retranslateControls()
{
    for (AbstractControl *c : qAsConst(d->controls))
        c->retranslate();
}

// Tool and type must both match a row; a pair without one gets None. Text can be edited under
// Select and Text, for example, but not under Draw.
Enums::ItemModification RenderEngine::itemModifications(Enums::DrawingType type) const
{
    for (const ItemModificationRule &rule : qAsConst(d->rules)) {
        if (rule.tool == int(d->tool) && rule.type == int(type))
            return Enums::ItemModification(rule.flags);
    }
    return Enums::ItemModification::None;
}

// Null before the first setRootObject, and a different item after each further call, so the
// pointer should not be kept across one.
GraphicsRootItem *RenderEngine::rootItem() const
{
    return d->rootItem;
}

// This layer and the three below are null until setView and then stay the same objects when the
// picture is replaced.
GraphicsFrameLayer *RenderEngine::frameLayer() const
{
    return d->frameLayer;
}

GraphicsPenLayer *RenderEngine::penLayer() const
{
    return d->penLayer;
}

GraphicsBlurLayer *RenderEngine::blurLayer() const
{
    return d->blurLayer;
}

GraphicsEnhancementLayer *RenderEngine::enhancementLayer() const
{
    return d->enhancementLayer;
}

// Only stored; it shows at the next repaint, which is not requested here.
void RenderEngine::setCheckerboardVisible(bool visible)
{
    d->checkerboardVisible = visible;
}

void RenderEngine::setPlaceholdersVisible(bool visible)
{
    d->placeholdersVisible = visible;
}

bool RenderEngine::placeholdersVisible() const
{
    return d->placeholdersVisible;
}

void RenderEngine::drawBackground(QPainter *painter, const QRectF &rect)
{
    QGraphicsScene::drawBackground(painter, rect);
    if (!d->checkerboardVisible || !d->rootItem)
        return;
    const QRectF picture = d->rootItem->rect();
    // Cells scale with the picture, about a hundred across: a width of 2050 gives 20.
    const int cellSize = int(std::floor(picture.width() / 100));
    const QRect area = picture.adjusted(0.5, 0.5, -0.5, -0.5).toRect();
    Util::drawCheckerboard(painter, area, cellSize);
}
