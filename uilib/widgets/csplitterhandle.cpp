/*
 * Replaces QSplitterHandle's mouse, hover and paint handling with the library's own. A left press
 * records where the handle was grabbed, moves turn the cursor position into a splitter position,
 * and release ends the drag. Hover and press states feed one animation object, which paintEvent()
 * hands to the button painter.
 */
#include "uilib/widgets/csplitterhandle.h"

#include <QMouseEvent>

#include "uilib/animation/canimationwidget.h"
#include "uilib/icons/cicon.h"
#include "uilib/paint/cpainter.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

struct CSplitterHandle::Private
{
    CAnimationWidget *animation = nullptr;
    bool hovered = false;
    bool pressed = false;
    // Distance from the handle's left or top edge to the grab point, along the direction of
    // movement; -1 when no drag is running.
    int pressOffset = -1;
};

CSplitterHandle::CSplitterHandle(int styleType, Qt::Orientation orientation, QSplitter *parent)
    : QSplitterHandle(orientation, parent), CButtonDraw(this), CDrawable(styleType), d(new Private)
{
    // Makes Qt send the HoverEnter and HoverLeave events that event() relies on.
    setAttribute(Qt::WA_Hover);
    d->animation = new CAnimationWidget(0, this);
    d->animation->setWidget(this);
    if (styleType >= 0)
        applyStyle();
}

CSplitterHandle::~CSplitterHandle()
{
    // The animation is a child of the handle, so Qt deletes it; only the record is freed here.
    delete d;
}

CAnimationWidget *CSplitterHandle::animation() const
{
    return d->animation;
}

bool CSplitterHandle::isPressed() const
{
    return d->pressed;
}

void CSplitterHandle::applyStyle()
{
    if (!isStyled())
        return;
    // An absent or invalid icon is passed to the theme as an empty path.
    if (Cpalette *theme = CStyle::current())
        theme->setupButton(this, styleType(), icon() && icon()->isValid() ? icon()->path() : QString());
}

QSize CSplitterHandle::sizeHint() const
{
    return minimumSizeHint();
}

QSize CSplitterHandle::minimumSizeHint() const
{
    return QSize(0, 0);
}

bool CSplitterHandle::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
        d->hovered = true;
        d->animation->setHovered(true, true);
        break;
    case QEvent::HoverLeave:
        d->hovered = false;
        // Stays up while dragging.
        d->animation->setHovered(d->pressed, true);
        break;
    default:
        break;
    }
    // QSplitterHandle's own hover handling is not wanted.
    return QWidget::event(event);
}

void CSplitterHandle::mousePressEvent(QMouseEvent *event)
{
    // A drag starts only when the left button is the only one held; a left press while the right
    // one is down is ignored.
    if (event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton)
        return;
    d->pressed = true;
    d->pressOffset = orientation() == Qt::Horizontal ? event->pos().x() : event->pos().y();
    d->animation->setPressed(true, true);
}

void CSplitterHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (!d->pressed)
        return;
    // Measured in the splitter, because the handle itself moves during the drag. Grabbed 3 pixels
    // in, with the cursor at 203, along minus pressOffset is 200, which keeps the grab point under
    // the cursor.
    const QPoint p = splitter()->mapFromGlobal(event->globalPos());
    const int along = orientation() == Qt::Horizontal ? p.x() : p.y();
    moveSplitter(contentsMargins().top() + along - d->pressOffset);
}

void CSplitterHandle::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    d->pressed = false;
    d->pressOffset = -1;
    // If the cursor left the handle during the drag, hovered is already false and the highlight
    // that was held up goes down now.
    d->animation->setHovered(d->hovered, true);
    d->animation->setPressed(false, true);
}

void CSplitterHandle::paintEvent(QPaintEvent *)
{
    CPainter painter(this);
    paintAnimated(&painter, d->animation);
    CButtonDraw::paint(&painter, d->animation);
}

void CSplitterHandle::resizeEvent(QResizeEvent *event)
{
    setSize(size());
    const QMargins m = margins(), b = borderWidths(), p = padding();
    // Each side is the sum of margin, border and padding: 1, 1 and 2 give a contents margin of 4.
    setContentsMargins(m.left() + b.left() + p.left(), m.top() + b.top() + p.top(), m.right() + b.right() + p.right(),
                       m.bottom() + b.bottom() + p.bottom());
    // Not QSplitterHandle's: its thin-handle mode would replace these margins.
    QWidget::resizeEvent(event);
}
