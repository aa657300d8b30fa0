/*
 * Provides a transparent, frameless text editor that paints its own blinking caret. startCaret
 * takes the focus and starts the blink timer, stopCaret reverses both, and paintEvent draws the
 * caret only while the editor has focus and the blink phase is on. Key presses go through
 * QTextEdit first; comparing the text before and after decides whether the change signals are
 * sent.
 */
#include "document/text/textedit.h"

#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {

constexpr int kBlinkInterval = 500;

QColor accentColor()
{
    const Cpalette *theme = CStyle::current();
    return theme ? theme->color(1000) : QColor(Qt::black);
}

} // namespace

class TextEdit::Private
{
public:
    double caretScale = 1.0;
    bool caretVisible = true;
    QTimer blinkTimer;
    QString previousText;
};

TextEdit::TextEdit(QWidget *parent)
    : QTextEdit(parent)
    , d(new Private)
{
    document()->setUndoRedoEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    QPalette colours = palette();
    colours.setColor(QPalette::Text, Qt::black);
    QColor highlight = accentColor();
    highlight.setAlphaF(0.3);
    colours.setColor(QPalette::Highlight, highlight);
    colours.setColor(QPalette::HighlightedText, Qt::black);
    setPalette(colours);

    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // Qt's own caret would scale with the view; this editor paints its own.
    setCursorWidth(0);
    QApplication::setCursorFlashTime(0);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);

    connect(&d->blinkTimer, &QTimer::timeout, this, [this] {
        d->caretVisible = !d->caretVisible;
        viewport()->update();
    });
}

TextEdit::~TextEdit() = default;

void TextEdit::startCaret()
{
    // Starts in the visible phase, so the caret shows at once instead of after the first 500 ms
    // tick.
    d->caretVisible = true;
    d->blinkTimer.start(kBlinkInterval);
    setFocus();
    viewport()->update();
}

void TextEdit::stopCaret()
{
    // textCursor() returns a copy, so the cleared selection and the move to the start take effect
    // only with setTextCursor.
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    cursor.setPosition(0);
    setTextCursor(cursor);
    d->blinkTimer.stop();
    clearFocus();
    viewport()->update();
}

void TextEdit::pressAt(QGraphicsSceneMouseEvent *event)
{
    d->caretVisible = true;
    // QTextEdit understands widget events only, so the scene event is rebuilt as one, with its
    // item position serving as the widget position.
    QMouseEvent press(QEvent::MouseButtonPress, event->pos(), event->screenPos(), event->button(),
                      event->buttons(), event->modifiers());
    QTextEdit::mousePressEvent(&press);
}

void TextEdit::setCaretScale(double scale)
{
    d->caretScale = scale;
}

double TextEdit::caretScale() const
{
    return d->caretScale;
}

bool TextEdit::isCaretVisible() const
{
    return d->caretVisible;
}

QString TextEdit::previousText() const
{
    return d->previousText;
}

void TextEdit::keyPressEvent(QKeyEvent *event)
{
    d->previousText = toPlainText();
    const QString selected = textCursor().selectedText();
    QTextEdit::keyPressEvent(event);
    // Arrow keys, or Backspace at the start of the text, leave the text equal and send no signal.
    if (toPlainText() == d->previousText)
        return;
    // Replacing a selection announces a new command before the change: typing x over a selected
    // abc sends newCommand, then changed(Typing).
    if (!selected.isEmpty())
        emit newCommand();
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        emit changed(Deletion);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit changed(LineBreak);
        break;
    // Whatever key is left counts as typing, including a paste with Ctrl+V.
    default:
        emit changed(Typing);
        break;
    }
}

void TextEdit::keyReleaseEvent(QKeyEvent *event)
{
    QTextEdit::keyReleaseEvent(event);
}

void TextEdit::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    if (!hasFocus() || !d->caretVisible)
        return;
    const double scale = d->caretScale > 0 ? d->caretScale : 1.0;
    QRect caret = cursorRect();
    // The width is divided by the scale to cancel the view's scaling: at 0.25 the caret is 8 units
    // wide, which the view shrinks to 2 pixels. Rounding up keeps it from getting thinner than
    // that.
    caret.setWidth(int(std::ceil(2 / scale)));
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(caret, accentColor());
}
