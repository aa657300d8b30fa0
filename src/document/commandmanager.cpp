/*
 * Turns each edit of the document into an undo step on one of two stacks. Edits of the picture
 * pass through push(), which wraps the command in a CommandHandler and first closes an open blur
 * or enhancement sequence; collage edits go unwrapped onto their own stack. Much of the logic
 * looks at top(), the last step done, to decide whether an edit joins it as a follow-up, merges or
 * starts a new step. A follow-up is undone and redone with its step, so one Undo takes back both.
 */
#include "document/commandmanager.h"

#include "app/propertykeypool.h"
#include "canvas/controls/controlcrop.h"
#include "canvas/controls/controlresize.h"
#include "canvas/controls/resizepreview.h"
#include "canvas/controls/rotatepreview.h"
#include "canvas/layers/graphicsblurlayer.h"
#include "canvas/layers/graphicsenhancementlayer.h"
#include "canvas/layers/graphicspenlayer.h"
#include "canvas/renderengine.h"
#include "document/commandhandler.h"
#include "document/commandid.h"
#include "document/commands/addchangeimagelayercommand.h"
#include "document/commands/addfilter.h"
#include "document/commands/autoenhanceimagecommand.h"
#include "document/commands/changearrowcommand.h"
#include "document/commands/changeblurcommand.h"
#include "document/commands/changeitemcommand.h"
#include "document/commands/cropcommand.h"
#include "document/commands/finishblurcommand.h"
#include "document/commands/finishenhanceimagecommand.h"
#include "document/commands/flattencommand.h"
#include "document/commands/flipcommand.h"
#include "document/commands/collagecolorcommand.h"
#include "document/commands/collageitemcommand.h"
#include "document/commands/collageitemmovecommand.h"
#include "document/commands/collagesizecommand.h"
#include "document/commands/graphicsitemcommand.h"
#include "document/commands/nudgeitemcommand.h"
#include "document/commands/propertiescommand.h"
#include "document/commands/imageenhancementcommand.h"
#include "document/commands/resizecommand.h"
#include "document/commands/rotatecommand.h"
#include "document/commands/setrootimagecommand.h"
#include "document/commands/startblurcommand.h"
#include "document/commands/textchangedcommand.h"
#include "document/document.h"
#include "document/graphicsitem.h"
#include "document/graphicsobject.h"
#include "document/items/graphicsarrowitem.h"
#include "document/items/graphicstextitem.h"
#include "toolpanels/selectors/colorselector.h"
#include "toolpanels/selectors/intselector.h"

#include <QPointer>
#include <QUndoGroup>
#include <QUndoStack>

class CommandManager::Private
{
public:
    RenderEngine *scene() const
    {
        return document ? document->scene() : nullptr;
    }

    // Null when there is no scene, no control of that id, or one of another type, so callers need
    // a single check.
    template<typename Control>
    Control *control(int id) const
    {
        return scene() ? qobject_cast<Control *>(scene()->control(id)) : nullptr;
    }

    Document *document = nullptr;
    QUndoStack mainStack;
    QUndoStack collageStack;
    QUndoGroup group;
};

CommandManager::CommandManager(Document *document)
    : d(new Private)
{
    d->document = document;
    d->group.addStack(&d->mainStack);
    d->group.addStack(&d->collageStack);
    d->group.setActiveStack(&d->mainStack);
}

CommandManager::~CommandManager()
{
    // Both stacks leave the group while all three objects still live; the members themselves are
    // destroyed only afterwards, with d.
    d->group.removeStack(&d->collageStack);
    d->group.removeStack(&d->mainStack);
}

Document *CommandManager::document() const
{
    return d->document;
}

QUndoStack *CommandManager::mainStack() const
{
    return &d->mainStack;
}

QUndoStack *CommandManager::collageStack() const
{
    return &d->collageStack;
}

QUndoGroup *CommandManager::undoGroup() const
{
    return &d->group;
}

namespace {

// Walks the whole follow-up chain because the finish may sit two links down: a start holds its
// first stroke, and that stroke holds the finish (ids 7, 6, 8).
bool isBlurFinished(const QUndoCommand *step)
{
    for (auto *handler = dynamic_cast<const CommandHandler *>(step); handler; handler = handler->followUp()) {
        if (handler->id() == CommandId::FinishBlur)
            return true;
    }
    return false;
}

} // namespace

// The last step done, not the newest one stored: with five steps and two undone, index() is 3 and
// this gives command(2). Null when nothing is done. While a macro is open the index has not moved
// yet, so this is still the step before the macro.
QUndoCommand *CommandManager::top() const
{
    const int index = d->mainStack.index();
    // The stack hands out its steps as const; the manager owns them through it.
    return index > 0 ? const_cast<QUndoCommand *>(d->mainStack.command(index - 1)) : nullptr;
}

void CommandManager::attachFinishBlur(QUndoCommand *step)
{
    // A null step, such as the missing follow-up of a start without strokes, fails this cast and
    // ends here.
    auto *handler = dynamic_cast<CommandHandler *>(step);
    if (!handler || handler->id() != CommandId::ChangeBlur)
        return;
    if (handler->followUp() && handler->followUp()->id() == CommandId::FinishBlur)
        return;
    QUndoCommand *finish = createFinishBlurCommand();
    if (!finish)
        return;
    auto *followUp = new CommandHandler(finish, false);
    handler->setFollowUp(followUp);
    // Only the new link is run. Calling redo() on the whole step would apply the stroke a second
    // time.
    followUp->redo();
}

void CommandManager::attachFinishBlurOfTop()
{
    QUndoCommand *step = top();
    if (!step)
        return;
    if (step->id() == CommandId::ChangeBlur) {
        attachFinishBlur(step);
    } else if (step->id() == CommandId::StartBlur) {
        // The first stroke of a sequence is the follow-up of its start.
        if (auto *handler = dynamic_cast<CommandHandler *>(step))
            attachFinishBlur(handler->followUp());
    }
}

bool CommandManager::hasUnfinishedBlur() const
{
    const auto *handler = dynamic_cast<const CommandHandler *>(top());
    // The first stroke of a sequence is the follow-up of its start.
    if (handler && handler->id() == CommandId::StartBlur)
        handler = handler->followUp();
    return handler && handler->id() == CommandId::ChangeBlur && !isBlurFinished(handler);
}

// Unlike a blur, a correction has no separate start step, so looking at the top step and its
// direct follow-up is enough.
bool CommandManager::hasUnfinishedEnhancement() const
{
    const auto *handler = dynamic_cast<const CommandHandler *>(top());
    return handler && handler->id() == CommandId::ImageEnhancement
           && !(handler->followUp() && handler->followUp()->id() == CommandId::FinishEnhancement);
}

void CommandManager::finishEnhancement()
{
    auto *handler = dynamic_cast<CommandHandler *>(top());
    if (!handler || handler->id() != CommandId::ImageEnhancement)
        return;
    if (handler->followUp() && handler->followUp()->id() == CommandId::FinishEnhancement)
        return;
    QUndoCommand *finish = createFinishEnhancementCommand();
    if (!finish)
        return;
    // The step's picture after is the one the finish writes.
    auto *change = dynamic_cast<ImageEnhancementCommand *>(handler->command());
    if (auto *written = dynamic_cast<FinishEnhanceImageCommand *>(finish); change && written)
        change->setPictureAfter(written->result());
    auto *followUp = new CommandHandler(finish, false);
    handler->setFollowUp(followUp);
    followUp->redo();
}

// Takes ownership of the command. The stack calls redo() at once, which skipFirstRedo turns into a
// no-op for edits already on screen. If the step then merges into the one below, or proves
// obsolete, the stack deletes it, so the command must not be used after this call.
void CommandManager::push(QUndoCommand *command, bool skipFirstRedo)
{
    const int id = command->id();
    // The finishing commands run before the new command's redo, so that it works on the finished
    // picture. A further stroke leaves the blur open, and a further correction or an auto
    // enhancement leaves the enhancement open; any other command closes both.
    if (top()) {
        if (id != CommandId::ChangeBlur)
            attachFinishBlurOfTop();
        if (id != CommandId::ImageEnhancement && id != CommandId::AutoEnhance)
            finishEnhancement();
    }
    d->mainStack.push(new CommandHandler(command, skipFirstRedo));
}

void CommandManager::pushCollage(QUndoCommand *command)
{
    // No handler here, so the command's redo always runs on the push and there is no way to skip
    // it or to attach a follow-up.
    d->collageStack.push(command);
}

void CommandManager::addItem(GraphicsItem *item)
{
    push(new GraphicsItemCommand(d->document, item, GraphicsItemCommand::Add), false);
}

void CommandManager::removeItem(GraphicsItem *item)
{
    push(new GraphicsItemCommand(d->document, item, GraphicsItemCommand::Del), false);
}

void CommandManager::changeItem(GraphicsItem *item, double rotation, const QRectF &rect)
{
    // The first redo is skipped because the item already has its new geometry; the arguments are
    // the old one.
    push(new ChangeItemCommand(item, rotation, rect), true);
}

void CommandManager::changeArrow(GraphicsItem *item, const QVector<QPointF> &points)
{
    if (item->drawingType() != Enums::ArrowDrawing || !qobject_cast<GraphicsArrowItem *>(item))
        return;
    push(new ChangeArrowCommand(item, points), true);
}

void CommandManager::changeProperty(GraphicsObject *object, QLatin1String key, const QVariant &value)
{
    push(new PropertiesCommand(object, key, value), false);
}

void CommandManager::addFilter(GraphicsObject *preset)
{
    if (!preset || preset->objectType() != GraphicsObject::Filter)
        return;
    push(new AddFilter(d->document, preset), false);
}

// In a drag giving 10, 20 and 30, the first value makes a step and the later ones can join it.
// After a save at that point the clean index equals the index, so the next value starts a step of
// its own and reads the picture again.
void CommandManager::changeEnhancement(int kind, float value)
{
    auto *change = new ImageEnhancementCommand(d->document, kind, value);
    // Must predict what QUndoStack will do in push(). If the two conditions drift apart, a step
    // could lack its picture before, or a joining change could read pictures for nothing.
    auto *handler = dynamic_cast<CommandHandler *>(top());
    // As the stack merges: a change that joins the step on top adds no picture.
    const bool joins = handler && handler->id() == CommandId::ImageEnhancement && !handler->followUp()
                       && d->mainStack.index() != d->mainStack.cleanIndex() && change->joins(handler->command());
    if (!joins && d->document) {
        // Read before the change: the picture seen now ends the step below
        // and begins this one. During a drag only the first change reads it.
        const QImage shown = d->document->shownRootImage();
        change->setPictureBefore(shown);
        keepPictureAfterEnhancement(shown);
    }
    push(change, false);
}

void CommandManager::autoEnhance(QWidget *button)
{
    // push() does not close an enhancement step for this command, so the step below gets its
    // picture after here, before the command changes what is shown.
    if (d->document)
        keepPictureAfterEnhancement(d->document->shownRootImage());
    push(new AutoEnhanceImageCommand(d->document, button), false);
}

void CommandManager::keepPictureAfterEnhancement(const QImage &picture)
{
    auto *handler = dynamic_cast<CommandHandler *>(top());
    // A step with a follow-up is left alone: finishEnhancement() has already given it the picture
    // that the finish writes.
    if (!handler || handler->id() != CommandId::ImageEnhancement || handler->followUp())
        return;
    if (auto *change = dynamic_cast<ImageEnhancementCommand *>(handler->command()))
        change->setPictureAfter(picture);
}

void CommandManager::cropByControl()
{
    auto *crop = d->control<ControlCrop>(AbstractControl::ControlCropId);
    if (!crop)
        return;
    auto *target = qobject_cast<GraphicsItem *>(crop->target());
    push(new CropCommand(d->document, target, crop->cropRect().toRect()), false);
    // The rectangle was read for the command above, whose redo has already run in push(), so the
    // frame is reset against the cropped target.
    crop->resetRect();
}

void CommandManager::cropItem(GraphicsItem *item, ControlResize *frame, const QRectF &rect)
{
    if (!item || !frame)
        return;
    // The macro makes one Undo of both commands. On the stack it is a plain QUndoCommand, not a
    // CommandHandler, so later casts of top() give null and nothing can be attached to it.
    d->mainStack.beginMacro(QStringLiteral("Crop Image object"));
    push(new CropCommand(d->document, item, rect.toRect()), false);
    // Read after the crop has run, so undoing the second command returns the item to its state
    // just after the crop, from which the crop's own undo continues.
    const double rotation = item->rotation();
    const QRectF before = item->rect();
    // The frame's size is brought back into the item's own units: under a transform that scales by
    // 2, a frame of 200 by 100 gives a rectangle of 100 by 50. The position is taken as it is.
    const QSizeF size = item->transform().inverted().mapRect(frame->rect()).size();
    // The qualified call runs GraphicsItem's own setRect(), bypassing any override in the item's
    // class. The rectangle is now in place, which is why the command below skips its first redo.
    item->GraphicsItem::setRect(QRectF(frame->pos(), size));
    push(new ChangeItemCommand(item, rotation, before), true);
    d->mainStack.endMacro();
}

void CommandManager::resize(const QSize &size, const QRect &crop)
{
    auto *preview = d->control<ResizePreview>(AbstractControl::ResizePreviewId);
    if (!preview)
        return;
    auto *target = qobject_cast<GraphicsItem *>(preview->target());
    push(new ResizeCommand(d->document, target, size, crop), false);
}

void CommandManager::rotate(int direction)
{
    if (direction != 0 && direction != 1)
        return;
    push(new RotateCommand(d->document, direction == 0 ? -90 : 90), false);
}

void CommandManager::flip(bool horizontal, bool vertical)
{
    push(new FlipCommand(d->document, horizontal, vertical), false);
}

void CommandManager::straighten()
{
    auto *preview = d->control<RotatePreview>(AbstractControl::RotatePreviewId);
    if (!preview)
        return;
    // Without a target there is no picture to put in place.
    const QImage straightened = preview->applyToImage();
    if (straightened.isNull())
        return;
    push(new SetRootImageCommand(d->document, straightened, QStringLiteral("Straighten")), false);
}

void CommandManager::removeArea(const QImage &image)
{
    push(new SetRootImageCommand(d->document, image, QStringLiteral("Remove Area")), false);
}

void CommandManager::startBlur()
{
    // A sequence already baked in (its finish ends the step's chain) is no
    // longer open: its layer is cleared and hidden, so a new one begins.
    const QUndoCommand *step = top();
    const bool open = step && (step->id() == CommandId::ChangeBlur || step->id() == CommandId::StartBlur)
                      && !isBlurFinished(step);
    if (open)
        return;
    if (QUndoCommand *start = createStartBlurCommand())
        push(start, false);
}

void CommandManager::changeBlur()
{
    // startBlur() has to come first: with no handler on top the stroke is not recorded.
    auto *handler = dynamic_cast<CommandHandler *>(top());
    if (!handler)
        return;
    QUndoCommand *stroke = createChangeBlurCommand();
    if (!stroke)
        return;
    if (handler->id() == CommandId::StartBlur && !handler->followUp()) {
        // Already on screen: the start and its first stroke are one step.
        handler->setFollowUp(new CommandHandler(stroke, false));
        return;
    }
    push(stroke, true);
}

void CommandManager::cancelBlur()
{
    auto *handler = dynamic_cast<CommandHandler *>(top());
    if (!handler || handler->id() != CommandId::StartBlur || handler->followUp())
        return;
    // Undone here, the step then leaves the stack by an undo that skips an
    // obsolete step: that undo moves the index, so whatever shows Redo learns
    // that there is nothing to redo (dropped on a redo, it would not).
    handler->undo();
    handler->setObsolete(true);
    // The stack deletes the obsolete step here, so handler is dangling from this point on.
    d->mainStack.undo();
}

void CommandManager::finishBlur()
{
    attachFinishBlurOfTop();
}

// Gathers the done steps back to the previous flatten, newest first. With Add, Flatten, Crop,
// Rotate all done the list is Rotate, Crop; with Rotate undone it is Crop alone. A finish that
// push() attaches to the top step afterwards is still covered, since the list points to that step
// itself.
void CommandManager::flatten()
{
    QList<const QUndoCommand *> steps;
    for (int i = d->mainStack.index() - 1; i >= 0; --i) {
        const QUndoCommand *step = d->mainStack.command(i);
        if (step->id() == CommandId::Flatten)
            break;
        steps.append(step);
    }
    if (QUndoCommand *flatten = createFlattenCommand(steps))
        push(flatten, false);
}

GraphicsCollageLayer *CommandManager::collageLayer() const
{
    RenderEngine *scene = d->document ? d->document->scene() : nullptr;
    return scene ? scene->collageLayer() : nullptr;
}

void CommandManager::addCollageItem(int cell, const QString &path)
{
    if (GraphicsCollageLayer *layer = collageLayer())
        pushCollage(new CollageItemCommand(layer, CollageItemCommand::Add, cell, path));
}

void CommandManager::removeCollageItem(int cell, const QString &path)
{
    if (GraphicsCollageLayer *layer = collageLayer())
        pushCollage(new CollageItemCommand(layer, CollageItemCommand::Delete, cell, path));
}

void CommandManager::moveCollageItem(int from, int to)
{
    if (GraphicsCollageLayer *layer = collageLayer())
        pushCollage(new CollageItemMoveCommand(layer, from, to));
}

void CommandManager::changeCollageColor(ColorSelector *selector)
{
    // Recorded even without a collage layer, unlike the cell edits above; the scene passed may be
    // null.
    pushCollage(new CollageColorCommand(selector, d->document ? d->document->scene() : nullptr));
}

void CommandManager::changeCollageSize(IntSelector *selector)
{
    pushCollage(new CollageSizeCommand(selector, d->document ? d->document->scene() : nullptr));
}

void CommandManager::changeText(GraphicsTextItem *item, int kind)
{
    auto *edit = new TextChangedCommand(item, kind);
    auto *handler = dynamic_cast<CommandHandler *>(top());
    // Null unless the top step added an item, so the test below also covers an empty history and
    // other kinds of steps.
    const auto *added = handler && handler->id() == CommandId::AddItem
        ? dynamic_cast<const GraphicsItemCommand *>(handler->command()) : nullptr;
    // Only the item that step added: the first step of another text is its own.
    if (added && added->item() == item && item->drawingType() == Enums::TextDrawing) {
        if (!handler->followUp()) {
            // Already typed: the new item and its first text are one step.
            handler->setFollowUp(new CommandHandler(edit, false));
        } else {
            // As the stack itself does: the saved step never takes a later edit.
            CommandHandler offered(new TextChangedCommand(item, kind), true);
            if (d->mainStack.cleanIndex() != d->mainStack.index() && handler->followUp()->mergeWith(&offered))
                delete edit;
            else
                push(edit, true);
        }
    } else {
        push(edit, true);
    }
    item->setNewStep(false);
}

// The removal runs now and becomes part of the deletion step. On Undo the follow-up goes first, so
// the item is back before its text is restored. With steps left to redo nothing is attached, as
// that would change history beneath them.
void CommandManager::deleteEmptyText(GraphicsTextItem *item)
{
    auto *handler = dynamic_cast<CommandHandler *>(top());
    if (!handler || handler->id() != CommandId::TextDeletion || d->mainStack.canRedo())
        return;
    auto *followUp = new CommandHandler(new GraphicsItemCommand(d->document, item, GraphicsItemCommand::Del), false);
    handler->setFollowUp(followUp);
    followUp->redo();
}

void CommandManager::changePenLayer()
{
    RenderEngine *scene = d->document ? d->document->scene() : nullptr;
    GraphicsPenLayer *layer = scene ? scene->penLayer() : nullptr;
    if (!layer || layer->strokes().isEmpty())
        return;
    push(new AddChangeImageLayerCommand(layer), true);
}

void CommandManager::nudgeItem(GraphicsItem *item, const QPointF &before, bool repeat)
{
    push(new NudgeItemCommand(item, before, repeat), true);
}

void CommandManager::clear()
{
    d->mainStack.clear();
    d->collageStack.clear();
}

void CommandManager::setClean()
{
    // The active stack is marked in every case. If that is the collage stack while the collage is
    // shown, the main stack keeps its own state.
    if (QUndoStack *stack = d->group.activeStack())
        stack->setClean();
    // A collage saved is that file's picture: the picture's own edits stay
    // unsaved until the picture itself is saved.
    if (!d->document || !d->document->showsCollage())
        d->mainStack.setClean();
}

bool CommandManager::isClean() const
{
    // Asks only the active stack, so unsaved steps on the other one do not count; without an
    // active stack the answer is false.
    const QUndoStack *stack = d->group.activeStack();
    return stack && stack->isClean();
}

QUndoCommand *CommandManager::createStartBlurCommand()
{
    RenderEngine *scene = d->scene();
    return scene && scene->blurLayer() ? new StartBlurCommand(d->document) : nullptr;
}

QUndoCommand *CommandManager::createChangeBlurCommand()
{
    RenderEngine *scene = d->scene();
    if (!scene || !scene->blurLayer() || scene->blurLayer()->strokeCount() == 0)
        return nullptr;
    return new ChangeBlurCommand(d->document);
}

QUndoCommand *CommandManager::createFinishBlurCommand()
{
    // A layer without a picture has nothing to bake: the document keeps its own.
    RenderEngine *scene = d->scene();
    if (!scene || !scene->blurLayer() || scene->blurLayer()->resultImage().isNull())
        return nullptr;
    return new FinishBlurCommand(d->document);
}

QUndoCommand *CommandManager::createFinishEnhancementCommand()
{
    // Nothing corrected to write: the picture stays.
    RenderEngine *scene = d->scene();
    if (!scene || !scene->enhancementLayer())
        return nullptr;
    // Whether there is a result is known only once the command exists, so it is built first and
    // thrown away if its picture is null.
    auto *finish = new FinishEnhanceImageCommand(d->document);
    if (finish->result().isNull()) {
        delete finish;
        return nullptr;
    }
    return finish;
}

QUndoCommand *CommandManager::createFlattenCommand(const QList<const QUndoCommand *> &steps)
{
    if (!d->document)
        return nullptr;
    // Only pointers are copied; the steps stay on the stack. Their order, newest first, is kept.
    QVector<QUndoCommand *> owned;
    owned.reserve(steps.size());
    // The stack hands out its steps as const; the flatten undoes and redoes them.
    for (const QUndoCommand *step : steps)
        owned.append(const_cast<QUndoCommand *>(step));
    return new FlattenCommand(d->document, owned);
}
