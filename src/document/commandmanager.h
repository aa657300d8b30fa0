#pragma once

#include <QLatin1String>
#include <QList>
#include <QPointF>
#include <QVector>
#include <QScopedPointer>

class ColorSelector;
class CommandHandler;
class ControlResize;
class Document;
class GraphicsCollageLayer;
class GraphicsItem;
class GraphicsObject;
class GraphicsTextItem;
class QImage;
class QRect;
class QRectF;
class QSize;
class QWidget;
class IntSelector;
class QString;
class QVariant;
class QUndoCommand;
class QUndoGroup;
class QUndoStack;

// The document's undo layer: a main and a collage stack in one undo group.
// Every main-stack step is a CommandHandler; pushing closes an open blur or
// enhancement sequence first by attaching its finishing command to the step
// before.
class CommandManager
{
public:
    explicit CommandManager(Document *document);
    virtual ~CommandManager();

    Document *document() const;
    QUndoStack *mainStack() const;
    QUndoStack *collageStack() const;
    QUndoGroup *undoGroup() const;

    void push(QUndoCommand *command, bool skipFirstRedo);
    void pushCollage(QUndoCommand *command);

    // Registering and unregistering an item with the document.
    void addItem(GraphicsItem *item);
    void removeItem(GraphicsItem *item);
    // The item is already where the user put it; undo brings back the rotation
    // and rectangle it had before.
    void changeItem(GraphicsItem *item, double rotation, const QRectF &rect);
    // The arrow's end points are already dragged; undo puts back the start and
    // end given. Nothing for an item that is no arrow.
    void changeArrow(GraphicsItem *item, const QVector<QPointF> &points);
    // Changes of one key of one object in a row are one step.
    void changeProperty(GraphicsObject *object, QLatin1String key, const QVariant &value);

    // Only for a filter preset.
    void addFilter(GraphicsObject *preset);
    // kind: an Enums::ImageEnhancement; value as the slider shows it.
    void changeEnhancement(int kind, float value);
    void autoEnhance(QWidget *button);

    // The crop frame's rectangle of its target; the frame then takes the whole target.
    void cropByControl();
    // The image object's picture cut to rect (its pixels), and the object laid
    // on the frame: one step.
    void cropItem(GraphicsItem *item, ControlResize *frame, const QRectF &rect);
    // The crop rectangle of the resize preview's target brought to the size.
    void resize(const QSize &size, const QRect &crop);
    // 0 turns left, 1 right; nothing for other values.
    void rotate(int direction);
    void flip(bool horizontal, bool vertical);
    // The straighten preview's picture becomes the root picture.
    void straighten();
    void removeArea(const QImage &image);

    void startBlur();
    void changeBlur();
    // A stroke was refused: a sequence its press began, still without a
    // stroke, is taken back and leaves the history.
    void cancelBlur();
    void finishBlur();
    void finishEnhancement();
    // Whether the step on top has strokes or corrections that finishBlur()
    // or finishEnhancement() would write into the picture.
    bool hasUnfinishedBlur() const;
    bool hasUnfinishedEnhancement() const;
    void flatten();

    // Collage edits, pushed onto the collage stack; the picture ones only
    // while the scene has a collage layer.
    void addCollageItem(int cell, const QString &path);
    void removeCollageItem(int cell, const QString &path);
    void moveCollageItem(int from, int to);
    void changeCollageColor(ColorSelector *selector);
    // A run of width changes is one step.
    void changeCollageSize(IntSelector *selector);
    // An edit already typed into a text item (kind 0 typing, 1 line break,
    // 2 deletion): the first edits of a new text item belong to the step
    // that added it; runs of one kind merge.
    void changeText(GraphicsTextItem *item, int kind);
    // A text emptied by the deletion on top of the history goes with that step.
    void deleteEmptyText(GraphicsTextItem *item);
    // The pen layer's last stroke, already drawn.
    void changePenLayer();
    // The item already moved by an arrow key from before (its top-left);
    // repeats of a held key merge into one step.
    void nudgeItem(GraphicsItem *item, const QPointF &before, bool repeat);

    void clear();
    // The active stack is clean, and so is the main stack: a save under the
    // collage tool also saves what the main history holds.
    void setClean();
    bool isClean() const;

protected:
    // The commands of the blur, enhancement and flatten sequences; nothing is
    // recorded when a factory gives no command (no document, no layer).
    virtual QUndoCommand *createStartBlurCommand();
    virtual QUndoCommand *createChangeBlurCommand();
    virtual QUndoCommand *createFinishBlurCommand();
    virtual QUndoCommand *createFinishEnhancementCommand();
    // steps: the main-stack steps since the previous flatten, newest first.
    virtual QUndoCommand *createFlattenCommand(const QList<const QUndoCommand *> &steps);

private:
    CommandManager(const CommandManager &) = delete;
    CommandManager &operator=(const CommandManager &) = delete;

    QUndoCommand *top() const;
    // Given to an open enhancement step on top as the picture seen after it.
    void keepPictureAfterEnhancement(const QImage &picture);
    GraphicsCollageLayer *collageLayer() const;
    void attachFinishBlur(QUndoCommand *step);
    void attachFinishBlurOfTop();

    class Private;
    QScopedPointer<Private> d;
};
