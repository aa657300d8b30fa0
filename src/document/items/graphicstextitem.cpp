/*
 * Runs a text editor inside a graphics item and switches mouse input between dragging the box and
 * editing the text. Outside editing, eventFilter takes the proxy's events and hands the mouse ones
 * to the item; a double click enters editing, after which they pass through to the editor.
 * Properties arrive through propertyChanged and are merged into the whole document. setupEditor
 * chooses between growing and wrapping and connects the editor's signals, so text changes resize
 * the box only after it has run. The current tool of the render engine decides whether the box can
 * be moved or selected.
 */
#include "document/items/graphicstextitem.h"

#include "app/theme/style.h"
#include "canvas/effects/shadowobject.h"
#include "canvas/controls/viewunits.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/graphicsobject.h"
#include "document/shadow.h"
#include "document/text/textedit.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionGraphicsItem>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace {

// The width a new growing box starts with.
const QString kSampleText = QStringLiteral("Hallo word");

RenderEngine *workplaceScene()
{
    WorkplaceView *view = WorkplaceView::instance();
    return view ? view->renderEngine() : nullptr;
}

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

QColor colorOrBlack(const QVariant &value)
{
    const QColor color = propertyValue<QColor>(value);
    return color.isValid() ? color : QColor(Qt::black);
}

} // namespace

class GraphicsTextItem::Private
{
public:
    // Raised when editing ends or the editor announces a new command; only setNewStep can lower
    // it.
    bool newStep = false;
    int fixedWidth = 0;
    // The sum of all character changes so far; fonts for measuring and for the outline width are
    // taken from it.
    QTextCharFormat format;
    bool movable = false;
    bool selectable = false;
    bool editing = false;
    bool hovered = false;
    QPen outlinePen = QPen(Qt::NoPen);
    double outlineSize = 0;
    QColor outlineColor = Qt::black;
    double opacity = 1.0;
    QColor textColor = Qt::black;
    QGraphicsProxyWidget *proxy = nullptr;
    // Held by value although the proxy shows it, which is why the destructor has to separate the
    // two.
    TextEdit editor;
    QCursor cursor;
    // Installed on the proxy, so the shadow follows the glyphs; the proxy owns it.
    ShadowObject *shadow = nullptr;
    // A guarded pointer: it turns null when the engine is destroyed, so readModifications can test
    // it.
    QPointer<RenderEngine> toolScene;
};

GraphicsTextItem::GraphicsTextItem(GraphicsObject *object, QObject *parent)
    : GraphicsItem(object, parent)
    , d(new Private)
{
    setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::TextDrawing));
    setFiltersChildEvents(true);

    d->proxy = new QGraphicsProxyWidget(this);
    d->proxy->installEventFilter(this);
    d->proxy->setWidget(&d->editor);
    d->shadow = new ShadowObject(d->proxy);

    // The editor's signals are not connected yet, so these formats cause no resizing and no text
    // signals from this item.
    if (object) {
        const Properties values = object->properties();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            GraphicsTextItem::propertyChanged(it.key(), it.value(), QVariant());
    }

    d->cursor = Style::cursor(0);
    setCursor(d->cursor);
    // Set before readModifications, which falls back on it because a new item is in no scene yet.
    d->toolScene = workplaceScene();
    readModifications();
    if (d->toolScene)
        connect(d->toolScene, &RenderEngine::selectedTool, this, &GraphicsTextItem::onToolSelected,
                Qt::UniqueConnection);
}

GraphicsTextItem::~GraphicsTextItem()
{
    // The editor is this item's own member: the proxy must not delete it.
    d->proxy->removeEventFilter(this);
    // Clearing the widget hands the editor back. The proxy is then deleted together with its
    // shadow, before the private data and the editor in it go.
    d->proxy->setWidget(nullptr);
    delete d->proxy;
    d->proxy = nullptr;
}

QString GraphicsTextItem::text() const
{
    return d->editor.toPlainText();
}

void GraphicsTextItem::setText(const QString &text)
{
    // Replaced in place, so that every line keeps the object's formats: a
    // new plain text would drop the alignment and the line height.
    QTextCursor cursor(d->editor.document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.movePosition(QTextCursor::End);
    d->editor.setTextCursor(cursor);
}

QString GraphicsTextItem::previousText() const
{
    return d->editor.previousText();
}

bool GraphicsTextItem::isEditing() const
{
    return d->editing;
}

// The entry point for a box just made: setupEditor is what connects the editor, so without it
// typing would neither resize the box nor be reported.
void GraphicsTextItem::beginEditing()
{
    enterEditing();
    setupEditor();
}

void GraphicsTextItem::setEditing(bool editing)
{
    if (editing) {
        enterEditing();
        return;
    }
    // Remembered first, because leaveEditing clears the flag that the test below needs.
    const bool wasEditing = d->editing;
    leaveEditing();
    const GraphicsObject *source = object();
    if ((source && source->isNew()) || (wasEditing && text().isEmpty()))
        setSelected(false);
}

// Takes the same path as eventFilter, so a drag that starts on the frame acts like one that starts
// on the text.
bool GraphicsTextItem::forwardSceneEvent(QEvent *event)
{
    if (d->editing)
        return false;
    takeProxyEvent(event);
    return true;
}

bool GraphicsTextItem::isNewStep() const
{
    return d->newStep;
}

void GraphicsTextItem::setNewStep(bool newStep)
{
    d->newStep = newStep;
}

int GraphicsTextItem::fixedWidth() const
{
    return d->fixedWidth;
}

void GraphicsTextItem::setRect(const QRectF &rect)
{
    GraphicsItem::setRect(rect);
    fitEditor();
}

GraphicsItem *GraphicsTextItem::clone() const
{
    auto *copy = new GraphicsTextItem(new GraphicsObject(*object()));
    // The text goes in before the properties are applied a second time below: the constructor's
    // pass met an empty document, and the alignment and line height must reach the lines of the
    // real text.
    copy->d->editor.setPlainText(text());
    copy->GraphicsItem::setRect(rect());
    copy->setRotation(rotation());
    copy->setTransform(transform());
    copy->fitEditor();
    const Properties values = object()->properties();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        copy->propertyChanged(it.key(), it.value(), QVariant());
    // Decides the wrapping anew, whatever fitEditor chose above, and connects the copy's own
    // editor.
    copy->setupEditor();
    return copy;
}

int GraphicsTextItem::helloWidth() const
{
    return QFontMetrics(d->format.font()).horizontalAdvance(kSampleText);
}

// The height of one line with the document margin, rounded up: a margin of 4 and a font height of
// 19 give 23.
int GraphicsTextItem::minimumEditorHeight() const
{
    return int(std::ceil(d->editor.document()->documentMargin() + QFontMetrics(d->editor.font()).height()));
}

// May be called again while editing: that returns the focus to the canvas and restarts the caret,
// but activateTextChanged is emitted only on the first entry.
void GraphicsTextItem::enterEditing()
{
    if (QGraphicsView *view = Util::canvasView(this))
        view->setFocus();
    setCursor(Qt::IBeamCursor);
    d->editor.startCaret();
    if (!d->editing) {
        d->editing = true;
        emit activateTextChanged(true);
    }
}

// Does nothing when not editing, so the deselection that setEditing triggers can call it again
// through itemChange without a second signal.
void GraphicsTextItem::leaveEditing()
{
    if (!d->editing)
        return;
    d->proxy->unsetCursor();
    setCursor(d->cursor);
    d->proxy->clearFocus();
    d->editor.stopCaret();
    // Cleared before the signals, so that a receiver asking isEditing gets false.
    d->editing = false;
    emit activateTextChanged(false);
    d->newStep = true;
    // A box still in the Creating state has never held text and is not reported.
    if (text().isEmpty() && state() == Created)
        emit leftEmpty(this);
}

void GraphicsTextItem::setupEditor()
{
    QTextDocument *document = d->editor.document();
    // One line of text decides the mode: with a margin of 4 and a font height of 20, a box 10 high
    // grows and a box 60 high wraps.
    const double line = document->documentMargin() + QFontMetrics(d->editor.font()).height();
    if (line > rect().height()) {
        // Made by a click or a short drag: the box grows with its text.
        d->editor.setLineWrapMode(QTextEdit::NoWrap);
        d->fixedWidth = 0;
        GraphicsItem::setRect(QRectF(pos(), QSizeF(helloWidth(), document->size().height())));
    } else {
        d->editor.setLineWrapMode(QTextEdit::WidgetWidth);
        d->fixedWidth = 1;
    }
    // A fixed size: a plain geometry would be held to an earlier fixed size.
    d->editor.move(0, 0);
    d->editor.setFixedSize(QRectF(QPointF(0, 0), rect().size()).toRect().size());

    // Connected after the sizing above: on a first run, fitEditor would otherwise see the box and
    // editor differ and turn a growing box into a wrapping one. Unique connections keep a repeated
    // call from doubling the slots.
    connect(this, &GraphicsItem::changedRect, this, &GraphicsTextItem::fitEditor, Qt::UniqueConnection);
    connect(&d->editor, &TextEdit::changed, this, &GraphicsTextItem::onEditorChanged, Qt::UniqueConnection);
    connect(&d->editor, &TextEdit::newCommand, this, &GraphicsTextItem::onEditorNewCommand, Qt::UniqueConnection);
    connect(&d->editor, &QTextEdit::textChanged, this, &GraphicsTextItem::onTextChanged, Qt::UniqueConnection);
}

void GraphicsTextItem::onEditorChanged(int kind)
{
    if (state() != Creating)
        emit textEdited(this, kind);
}

void GraphicsTextItem::onEditorNewCommand()
{
    if (state() != Creating)
        d->newStep = true;
}

// Runs for format changes as well as typing, since both change the document; a growing box
// therefore also follows a new font.
void GraphicsTextItem::onTextChanged()
{
    emit textChanged(text());
    // The first text that is not empty completes the box; until then edits are not reported and no
    // undo step is started.
    if (state() == Creating && !text().isEmpty())
        setState(Created);

    // A text typed after all was deleted starts without the outline.
    if (d->editor.currentCharFormat().textOutline() != d->outlinePen) {
        // Merging a format changes the document and can bring control back here, so it is done
        // only while the outlines differ.
        QTextCharFormat outline;
        outline.setTextOutline(d->outlinePen);
        applyCharFormat(outline);
    }

    if (d->fixedWidth == 0) {
        const QTextDocument *document = d->editor.document();
        QSizeF size = document->size();
        // An ideal width of 100 gives 102; a shorter text keeps the width of the sample text.
        size.setWidth(std::max(document->idealWidth() + 2, double(helloWidth())));
        // The editor is sized before the box. setRect leads to fitEditor, which takes any
        // difference between the two for a resize by the user and would end the growing.
        d->editor.setFixedSize(size.toSize());
        GraphicsItem::setRect(QRectF(pos(), QSizeF(d->editor.size())));
    }
}

void GraphicsTextItem::fitEditor()
{
    const QRectF box(QPointF(0, 0), size());
    if (d->fixedWidth == 0 && d->editor.rect() != box.toRect()) {
        // The user gave the box a size of its own: from now on it wraps.
        d->editor.setLineWrapMode(QTextEdit::WidgetWidth);
        d->fixedWidth = 1;
    }
    // The editor keeps room for one line even in a lower box: with a minimum of 23, a box 10 high
    // gets an editor 23 high.
    d->editor.setFixedSize(QSizeF(box.width(), std::max(box.height(), double(minimumEditorHeight()))).toSize());
    if (d->editing)
        enterEditing();
}

// Changes are merged, so setting italic leaves the size and family alone. The editor's font is
// updated last because minimumEditorHeight measures with it.
void GraphicsTextItem::applyCharFormat(const QTextCharFormat &change)
{
    d->format.merge(change);
    QTextCursor whole(d->editor.document());
    whole.select(QTextCursor::Document);
    whole.mergeCharFormat(change);
    d->editor.setFont(d->format.font());
}

void GraphicsTextItem::applyTextColor()
{
    const QColor color = withOpacity(d->textColor, d->opacity);
    QPalette colors = d->editor.palette();
    colors.setColor(QPalette::Text, color);
    // Selected text keeps the same colour, so a selection does not hide the chosen fill.
    colors.setColor(QPalette::HighlightedText, color);
    d->editor.setPalette(colors);
}

// The pen is rebuilt from size, colour and opacity together, so a change to one of them must come
// through here. It is kept so that onTextChanged can compare with it.
void GraphicsTextItem::applyOutline()
{
    if (d->outlineSize != 0) {
        // The outline size counts in thousandths of the text size: 50 on a 40 point font gives a
        // width of 2.
        const double width = d->format.font().pointSizeF() * d->outlineSize / 1000;
        d->outlinePen = QPen(withOpacity(d->outlineColor, d->opacity), width, Qt::SolidLine);
    } else {
        d->outlinePen = QPen(Qt::NoPen);
    }
    QTextCharFormat outline;
    outline.setTextOutline(d->outlinePen);
    applyCharFormat(outline);
}

void GraphicsTextItem::propertyChanged(QLatin1String key, const QVariant &newValue, const QVariant &oldValue)
{
    const auto wholeText = [this](const QTextBlockFormat &change) {
        QTextCursor whole(d->editor.document());
        whole.select(QTextCursor::Document);
        whole.mergeBlockFormat(change);
    };

    QTextCharFormat change;
    if (key == QLatin1String("TextAlign")) {
        QTextBlockFormat align;
        align.setAlignment(Qt::Alignment(newValue.toInt()));
        wholeText(align);
    } else if (key == QLatin1String("Size")) {
        change.setFontPointSize(newValue.toInt());
        applyCharFormat(change);
        // The outline width follows the text size.
        if (d->outlineSize != 0)
            applyOutline();
        d->editor.setMinimumHeight(minimumEditorHeight());
        // Raised by hand after the new minimum height, so that onTextChanged measures a growing
        // box again.
        emit d->editor.textChanged();
    } else if (key == QLatin1String("TextFontItalic")) {
        change.setFontItalic(newValue.toBool());
        applyCharFormat(change);
    } else if (key == QLatin1String("TextStrikeOut")) {
        change.setFontStrikeOut(newValue.toBool());
        applyCharFormat(change);
    } else if (key == QLatin1String("TextUnderline")) {
        change.setFontUnderline(newValue.toBool());
        applyCharFormat(change);
    } else if (key == QLatin1String("TextUpper")) {
        // Changes only how the letters are drawn; text() still returns them as typed.
        change.setFontCapitalization(newValue.toBool() ? QFont::AllUppercase : QFont::MixedCase);
        applyCharFormat(change);
    } else if (key == QLatin1String("TextFontFamily")) {
        change.setFontFamily(newValue.toString());
        applyCharFormat(change);
    } else if (key == QLatin1String("FillColor")) {
        d->textColor = colorOrBlack(newValue);
        applyTextColor();
    } else if (key == QLatin1String("Opacity")) {
        // 50 becomes 0.5. Text and outline each carry the opacity in their own colour, so both are
        // applied again.
        d->opacity = newValue.toInt() / 100.0;
        applyTextColor();
        applyOutline();
    } else if (key == QLatin1String("OutlineSize")) {
        d->outlineSize = newValue.toInt();
        applyOutline();
    } else if (key == QLatin1String("OutlineColor")) {
        d->outlineColor = colorOrBlack(newValue);
        applyOutline();
    } else if (key == QLatin1String("TextLineSpacing")) {
        QTextBlockFormat spacing;
        // The property is a factor and the format takes percent: 1.5 becomes 150. Letter spacing
        // below is converted the same way.
        spacing.setLineHeight(newValue.toDouble() * 100, QTextBlockFormat::ProportionalHeight);
        wholeText(spacing);
    } else if (key == QLatin1String("TextLetterSpacing")) {
        change.setFontLetterSpacingType(QFont::PercentageSpacing);
        change.setFontLetterSpacing(newValue.toDouble() * 100);
        applyCharFormat(change);
    } else if (key == QLatin1String("TextFontWeight")) {
        change.setFontWeight(newValue.toBool() ? QFont::Bold : QFont::Normal);
        applyCharFormat(change);
    } else if (key == QLatin1String("ZIndex")) {
        if (object())
            setZValue(object()->zIndex());
    }
    // A property changed during editing gives the canvas the focus back, so typing can go on.
    if (d->editing)
        enterEditing();
    if (key == QLatin1String("Shadow") && d->shadow) {
        d->shadow->setData(Shadow::fromVariant(newValue));
        update();
    }
    GraphicsItem::propertyChanged(key, newValue, oldValue);
}

void GraphicsTextItem::takeProxyEvent(QEvent *event)
{
    // Wrapped in a function so that the cast happens only in the branches for mouse events.
    const auto mouse = [event] { return static_cast<QGraphicsSceneMouseEvent *>(event); };
    switch (event->type()) {
    case QEvent::GraphicsSceneMouseMove:
        mouseMoveEvent(mouse());
        break;
    case QEvent::GraphicsSceneMousePress:
        mousePressEvent(mouse());
        break;
    case QEvent::GraphicsSceneMouseRelease:
        mouseReleaseEvent(mouse());
        break;
    case QEvent::GraphicsSceneMouseDoubleClick:
        // A tool that does not allow selecting also keeps a double click from opening the editor.
        // The press goes to the item first and then to the editor at the clicked place.
        if (d->selectable) {
            enterEditing();
            mousePressEvent(mouse());
            d->editor.pressAt(mouse());
        }
        break;
    default:
        break;
    }
}

bool GraphicsTextItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != d->proxy)
        return GraphicsItem::eventFilter(watched, event);
    // Tested before the event is handled: the double click that starts editing is still consumed
    // here and reaches the editor only through pressAt.
    if (d->editing)
        return false;
    takeProxyEvent(event);
    return true;
}

// Draws only the hover frame; the text is painted by the proxy child.
void GraphicsTextItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (d->hovered && !isSelected() && d->movable) {
        const Cpalette *theme = CStyle::current();
        QPen pen(theme ? theme->color(1000) : QColor(Qt::black), 0, Qt::SolidLine);
        // A cosmetic pen keeps the frame equally thin at every zoom.
        pen.setCosmetic(true);
        painter->save();
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(QPointF(0, 0), size()));
        painter->restore();
    }
    const double scale = QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform());
    // Zoomed out to 0.25 the caret gets 0.25; zoomed in to 3 it stays at 1.
    d->editor.setCaretScale(std::min(scale, 1.0));
}

void GraphicsTextItem::hoverEnterEvent(QGraphicsSceneHoverEvent *)
{
    d->hovered = true;
    update();
}

void GraphicsTextItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *)
{
    d->hovered = false;
    update();
}

// Prefers the engine of the scene the item is in and falls back on the remembered one. With
// neither, the flags are 0 and the box can be neither moved nor selected.
void GraphicsTextItem::readModifications()
{
    auto *engine = qobject_cast<RenderEngine *>(scene());
    if (!engine)
        engine = d->toolScene;
    const int flags = engine ? int(engine->itemModifications(Enums::TextDrawing)) : 0;
    d->movable = flags & int(Enums::ItemModification::ItemIsMovable);
    d->selectable = flags & int(Enums::ItemModification::ItemIsSelectable);
}

void GraphicsTextItem::onToolSelected()
{
    readModifications();
    if (d->movable)
        setCursor(d->cursor);
    else
        unsetCursor();
}

QVariant GraphicsTextItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemSelectedChange) {
        // An invalid variant reads as false, so the selection is refused.
        if (!d->selectable)
            return QVariant();
        // Losing the selection ends editing, whichever way it was lost.
        if (!value.toBool() && d->editing)
            leaveEditing();
    } else if (change == ItemSceneHasChanged) {
        // The rules follow the scene the item is shown in.
        if (auto *engine = qobject_cast<RenderEngine *>(scene())) {
            if (engine != d->toolScene) {
                // Cuts the link to the former engine, so that its tool changes no longer affect
                // this box. An item taken out of its scene without a new one keeps its last
                // engine.
                if (d->toolScene)
                    disconnect(d->toolScene, nullptr, this, nullptr);
                d->toolScene = engine;
                connect(engine, &RenderEngine::selectedTool, this, &GraphicsTextItem::onToolSelected,
                        Qt::UniqueConnection);
            }
            readModifications();
        }
    }
    return GraphicsItem::itemChange(change, value);
}
