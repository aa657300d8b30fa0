/*
 * Paints a spin box with the library's painters and turns keys, focus changes and presses on the
 * step buttons into calls of virtual hooks that a subclass supplies. Keys that trigger a hook stop
 * here, while other keys and the mouse events go on to QAbstractSpinBox, which does the editing
 * and stepping. A change of the drawn box comes in through invalidate(), which resets the line
 * edit's margins and makes layouts ask for the size again.
 */
#include "uilib/widgets/cspinboxbase.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleOptionSpinBox>
#include <QVector>

#include <private/qabstractspinbox_p.h>

#include "uilib/animation/canimationwidget.h"
#include "uilib/paint/cpainter.h"
#include "uilib/style/cmenudraw.h"

template<class SpinBox>
struct CSpinBoxBase<SpinBox>::Private
{
    CAnimationWidget *animation = nullptr;
    QVector<Qt::Key> prevKeys;
    QVector<Qt::Key> nextKeys;
    bool pressedOnButton = false;
};

namespace {

// Qt caches the size hint and drops it only on style and font changes; the
// painter's box is part of it. Qt exports no type information for its
// private record, so the checked cast cannot be used here.
__attribute__((no_sanitize("vptr"))) void dropCachedSizeHints(QAbstractSpinBox *box)
{
    auto *d = static_cast<QAbstractSpinBoxPrivate *>(QObjectPrivate::get(box));
    // An invalid size makes the next sizeHint() or minimumSizeHint() call compute the hint afresh.
    d->cachedSizeHint = QSize();
    d->cachedMinimumSizeHint = QSize();
}

} // namespace

template<class SpinBox>
CSpinBoxBase<SpinBox>::CSpinBoxBase(int styleType, QWidget *parent)
    : SpinBox(parent), CSpinBoxDraw(this), CDrawable(styleType), CEventFocus1(this), d(new Private)
{
    QLineEdit *edit = this->lineEdit();
    new CMenuDraw(edit, 41);
    d->animation = new CAnimationWidget(2, this);
    d->animation->setWidget(this);
    d->prevKeys.append(Qt::Key_Left);
    d->nextKeys.append(Qt::Key_Right);
    if (edit) {
        const QMargins m = edit->textMargins();
        // Qt's default text margins are zero, which gives -2, -2, -2 and -1 here, so the text area
        // reaches past the edit's contents rectangle.
        edit->setTextMargins(m.left() - 2, m.top() - 2, m.right() - 2, m.bottom() - 1);
    }
}

// Defaulted here because unique_ptr needs the complete Private to delete it.
template<class SpinBox>
CSpinBoxBase<SpinBox>::~CSpinBoxBase() = default;

template<class SpinBox>
CAnimationWidget *CSpinBoxBase<SpinBox>::animation() const
{
    return d->animation;
}

template<class SpinBox>
bool CSpinBoxBase<SpinBox>::event(QEvent *e)
{
    const bool result = SpinBox::event(e);
    if (e->type() == QEvent::FocusIn)
        focused(static_cast<QFocusEvent *>(e)->reason());
    else if (e->type() == QEvent::FocusOut)
        focusLost();
    return result;
}

template<class SpinBox>
void CSpinBoxBase<SpinBox>::mousePressEvent(QMouseEvent *e)
{
    // The enabled steps and the hit are read before Qt handles the press, which may itself step:
    // going from 98 to a maximum of 99 disables the up button that was just pressed.
    const auto steps = this->stepEnabled();
    if (e->button() == Qt::LeftButton && this->buttonSymbols() != QAbstractSpinBox::NoButtons && steps) {
        QStyleOptionSpinBox option;
        this->initStyleOption(&option);
        QStyle *s = this->style();
        const bool onUp = (steps & QAbstractSpinBox::StepUpEnabled)
            && s->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, this).contains(e->pos());
        const bool onDown = !onUp && (steps & QAbstractSpinBox::StepDownEnabled)
            && s->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, this).contains(e->pos());
        if (onUp || onDown) {
            d->pressedOnButton = true;
            buttonPressed();
        }
    }
    QAbstractSpinBox::mousePressEvent(e);
}

template<class SpinBox>
void CSpinBoxBase<SpinBox>::mouseReleaseEvent(QMouseEvent *e)
{
    // Qt ends its repeated stepping first; buttonReleased() then runs only if a press has called
    // buttonPressed().
    QAbstractSpinBox::mouseReleaseEvent(e);
    if (d->pressedOnButton) {
        d->pressedOnButton = false;
        buttonReleased();
    }
}

template<class SpinBox>
void CSpinBoxBase<SpinBox>::keyPressEvent(QKeyEvent *e)
{
    const auto key = Qt::Key(e->key());
    QLineEdit *edit = this->lineEdit();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        enterPressed();
        e->accept();
    } else if (e->matches(QKeySequence::Cancel)) {
        escPressed();
        e->accept();
    } else if (d->prevKeys.contains(key) && edit && edit->cursorPosition() == 0) {
        // With the text "42", Left calls its hook at cursor position 0 and Right at position 2;
        // elsewhere both move the cursor as usual. A prefix or suffix counts as part of the text.
        prevWidgetRequested();
        e->accept();
    } else if (d->nextKeys.contains(key) && edit && edit->cursorPosition() == edit->text().size()) {
        nextWidgetRequested();
        e->accept();
    } else {
        QAbstractSpinBox::keyPressEvent(e);
    }
}

template<class SpinBox>
void CSpinBoxBase<SpinBox>::paintEvent(QPaintEvent *)
{
    CPainter painter(this);
    paintAnimated(&painter, d->animation);
    QStyleOptionSpinBox option;
    this->initStyleOption(&option);
    CSpinBoxDraw::paint(&painter, &option);
}

template<class SpinBox>
void CSpinBoxBase<SpinBox>::resizeEvent(QResizeEvent *e)
{
    setSize(this->size());
    QAbstractSpinBox::resizeEvent(e);
}

template<class SpinBox>
void CSpinBoxBase<SpinBox>::invalidate()
{
    CSpinBoxDraw::invalidate();
    if (QLineEdit *edit = this->lineEdit())
        edit->setContentsMargins(padding() + borderWidths() + margins());
    // Must come before updateGeometry(), or the layout would be given the old cached hint.
    dropCachedSizeHints(this);
    this->updateGeometry();
}

// The member bodies live in this source file, so a further SpinBox type needs its own
// instantiation here.
template class CSpinBoxBase<QSpinBox>;
