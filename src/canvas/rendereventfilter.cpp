/*
 * Sits in front of the canvas scene and decides which events the scene still gets. Key presses go
 * to one dispatcher whatever the tool is; other events go to the handler of the scene's current
 * tool, and the returned bool tells Qt whether the event stops here. An object copied by key is
 * only remembered by pointer, never put on the system clipboard, so pasting tries that pointer
 * first and falls back to the clipboard. Deleting, pasting a copy and nudging are handed to the
 * document's command manager.
 */
#include "canvas/rendereventfilter.h"

#include "app/mimepayloads.h"
#include "canvas/controls/abstractcontrol.h"
#include "canvas/input/draweventfilter.h"
#include "canvas/input/selectareaeventfilter.h"
#include "canvas/input/texteventfilter.h"
#include "canvas/layers/graphicsblurlayer.h"
#include "canvas/layers/graphicscollagelayer.h"
#include "canvas/layers/graphicspenlayer.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsitem.h"
#include "document/items/graphicstextitem.h"
#include "pages/layers/layerwidget.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGraphicsSceneMouseEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

namespace {

// An arrow key moves the current object this far; Ctrl for fine steps, Shift
// for ten times the step.
const double kNudgeStep = 10;
const double kFineNudgeStep = 1;

} // namespace

class RenderEventFilter::Private
{
public:
    // The tool filters are declared before scene and document and so are built first; they take
    // the constructor's arguments, because the members are not set yet at that point.
    Private(RenderEngine *scene, Document *document)
        : text(scene, document)
        , draw(scene, document)
        , selection(scene, document)
        , scene(scene)
        , document(document)
        , layers(LayerWidget::instance())
    {
    }

    TextEventFilter text;
    DrawEventFilter draw;
    SelectAreaEventFilter selection;
    // Turns null by itself when the remembered object is deleted, which sends the next paste to
    // the system clipboard.
    QPointer<GraphicsItem> copied;
    RenderEngine *scene;
    Document *document;
    LayerWidget *layers;
};

RenderEventFilter::RenderEventFilter(RenderEngine *scene, Document *document)
    : d(new Private(scene, document))
{
    d->scene->installEventFilter(this);
    // A picture put on the clipboard by anyone wins over a remembered object.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        // Only a picture clears the remembered object; after text or files are copied elsewhere,
        // Ctrl+V still pastes the object.
        if (!QGuiApplication::clipboard()->image().isNull())
            d->copied = nullptr;
    });
}

// The scene must still exist here, since it is reached through a plain pointer.
RenderEventFilter::~RenderEventFilter()
{
    d->scene->removeEventFilter(this);
}

bool RenderEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MetaCall || watched != d->scene)
        return QObject::eventFilter(watched, event);
    // Returning here keeps key presses from the tool handlers below, so a key a tool needs has to
    // be let in by keyPress.
    if (event->type() == QEvent::KeyPress)
        return keyPress(static_cast<QKeyEvent *>(event));
    // The signal does not consume the double click: it goes on to the current tool's handler.
    if (event->type() == QEvent::GraphicsSceneMouseDoubleClick)
        emit d->scene->doubleClicked();

    switch (d->scene->tool()) {
    case Enums::Tool::Select:
        return event->type() == QEvent::GraphicsSceneMousePress && selectPress(event);
    case Enums::Tool::SelectionArea:
        return d->selection.filter(event);
    case Enums::Tool::Draw:
        return d->draw.filter(event);
    case Enums::Tool::Text:
        return d->text.filter(event);
    // While the layer does not exist the event is not consumed and reaches the scene as usual.
    case Enums::Tool::Pen:
        // The layers take their input through their own event handler.
        return d->scene->penLayer() && QCoreApplication::sendEvent(d->scene->penLayer(), event);
    case Enums::Tool::Blur:
        return d->scene->blurLayer() && QCoreApplication::sendEvent(d->scene->blurLayer(), event);
    default:
        return false;
    }
}

// Returns false when an item was hit, so that the scene handles the press itself, and true for a
// press on empty canvas, which ends here.
bool RenderEventFilter::selectPress(QEvent *event)
{
    auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    auto *text = qobject_cast<GraphicsTextItem *>(d->scene->currentItem());
    // Read before the selection changes below. It describes the current text, not the one under
    // the pointer, so pressing another text while editing opens that one for editing at once.
    const bool editing = text && text->isEditing();
    if (QGraphicsItem *item = d->scene->itemAt(mouse->scenePos(), QTransform())) {
        // The editor's proxy stands for its text.
        if (auto *owner = dynamic_cast<GraphicsTextItem *>(item->parentItem())) {
            owner->setSelected(true);
            if (editing)
                owner->setEditing(true);
        }
        return false;
    }
    // On empty canvas a text is left in two steps: the first press ends its editing, the next one
    // deselects it. With no current text, one press deselects everything.
    if (!text)
        d->scene->deselectAll();
    else if (editing)
        text->setEditing(false);
    else
        text->setSelected(false);
    return true;
}

bool RenderEventFilter::keyPress(QKeyEvent *event)
{
    GraphicsItem *current = d->scene->currentItem();
    auto *text = qobject_cast<GraphicsTextItem *>(current);
    const bool editing = text && text->isEditing();

    // Handled before the editing check below, since it is the one key taken away from a text
    // editor. While editing it only closes the editor; a second Escape then clears the selection.
    if (event->key() == Qt::Key_Escape) {
        if (editing) {
            text->setEditing(false);
        } else {
            d->scene->deselectAll();
            if (AbstractControl *selection = d->scene->control(AbstractControl::ControlAreaSelectionId))
                selection->setVisible(false);
            // The crop frame stays while its own tool is active; otherwise Escape hides it.
            AbstractControl *crop = d->scene->control(AbstractControl::ControlCropId);
            if (crop && d->scene->tool() != Enums::Tool::Crop)
                crop->setVisible(false);
        }
        return true;
    }
    // Every other key of a text being edited is its editor's.
    if (editing)
        return false;

    if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() == Qt::Key_C || event->key() == Qt::Key_V)
            return copyOrPaste(event);
    }

    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return nudge(event);
    case Qt::Key_Delete:
        // An object goes before a collage picture: the hovered picture is deleted only when there
        // is no current object.
        if (current) {
            d->document->commandManager()->removeItem(current);
            return true;
        }
        if (d->document->tool() == Enums::Tool::CollageMaker && d->scene->collageLayer()) {
            d->scene->collageLayer()->deleteHoveredImage();
            return true;
        }
        return false;
    case Qt::Key_PageUp:
        d->layers->moveUp(current);
        return true;
    case Qt::Key_PageDown:
        d->layers->moveDown(current);
        return true;
    default:
        return false;
    }
}

bool RenderEventFilter::copyOrPaste(QKeyEvent *event)
{
    GraphicsItem *current = d->scene->currentItem();
    if (event->key() == Qt::Key_C) {
        // Also true when nothing is current and nothing is remembered. Copying with nothing
        // current otherwise forgets the old object, and the next paste reads the system clipboard.
        if (current == d->copied.data())
            return false;
        d->copied = current;
        return true;
    }
    if (!d->copied) {
        paste();
        return true;
    }
    d->scene->deselectAll();
    GraphicsItem *copy = d->copied->clone();
    // Each copy steps 1% of the scene to the right and upwards from the last.
    const QRectF scene = d->scene->sceneRect();
    // Scene y grows downwards, hence the minus. In a scene of 2000 x 1000 a copy of an object at
    // (100, 100) lands at (120, 90).
    copy->moveTo(copy->rect().topLeft() + QPointF(scene.width() / 100, -scene.height() / 100));
    d->document->commandManager()->addItem(copy);
    // The copy becomes the source of the next paste, so repeated pastes form a staircase, (140,
    // 80) after (120, 90), and do not pile up in one place.
    d->copied = copy;
    return true;
}

bool RenderEventFilter::nudge(QKeyEvent *event)
{
    GraphicsItem *current = d->scene->currentItem();
    if (!current)
        return false;
    // The modifiers combine: 10 plain, 1 with Ctrl, 100 with Shift, and 10 again with both.
    double step = event->modifiers() & Qt::ControlModifier ? kFineNudgeStep : kNudgeStep;
    if (event->modifiers() & Qt::ShiftModifier)
        step *= 10;
    QPointF offset;
    switch (event->key()) {
    case Qt::Key_Left:
        offset.setX(-step);
        break;
    case Qt::Key_Right:
        offset.setX(step);
        break;
    case Qt::Key_Up:
        offset.setY(-step);
        break;
    default:
        offset.setY(step);
        break;
    }
    // Taken before the move, because the command manager is given the position the object came
    // from.
    const QPointF before = current->rect().topLeft();
    current->moveTo(before + offset);
    // A nudge is an edit like a drag: without a step it would not count as
    // a change of the picture.
    d->document->commandManager()->nudgeItem(current, before, event->isAutoRepeat());
    return true;
}

void RenderEventFilter::paste()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *mime = clipboard->mimeData();
    if (mime && mimeHasKind(mime, MimeKind::CutOutImage))
        pasteImage(decodeCutOutImageMime(mime).toImage(), Enums::CutOut);
    const QImage image = clipboard->image();
    if (!image.isNull())
        pasteImage(image, Enums::Clipboard);
    const QString text = clipboard->text();
    if (!text.isNull())
        pasteFile(text);
}

void RenderEventFilter::pasteImage(const QImage &image, int source)
{
    if (image.isNull())
        return;
    // A guarded pointer, since the events processed below may delete the item before it is
    // selected.
    QPointer<GraphicsItem> item = d->document->addImageItem(image, Enums::ImageSource(source), QString());
    d->document->setTool(Enums::Tool::Select);
    // Lets pending events run before the item is selected, but holds back mouse and key input, so
    // that no user action comes in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (item)
        item->setSelected(true);
}

void RenderEventFilter::pasteFile(const QString &text)
{
    // A file URL as file managers put it: a local file, percent-encoded.
    const QUrl url(text.section(QLatin1Char('\n'), 0, 0).trimmed());
    if (!url.isLocalFile())
        return;
    const QString path = url.toLocalFile();
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return;
    // Compared as the reader names its formats: "PNG" is none of them.
    const QByteArray suffix = name.mid(dot + 1).toUtf8();
    // A name ending in a dot leaves an empty suffix and is refused, like a name without any dot
    // above.
    if (suffix.isEmpty() || !QImageReader::supportedImageFormats().contains(suffix))
        return;
    if (suffix == "svg")
        d->document->addStickerItem(path);
    else
        d->document->addImageFromFile(path);
}
