/*
 * Turns Enter and Escape into a loss of focus and takes the wheel only while the field has it.
 */
#include "toolpanels/widgets/pespinbox.h"

#include "uilib/watchers/ceventfocus2.h"

#include <QWheelEvent>

PESpinBox::PESpinBox(int styleType, QWidget *parent)
    : CSpinBox(styleType, parent)
{
    new CEventFocus2(this);
    // The wheel must not give the focus either.
    setFocusPolicy(Qt::StrongFocus);
}

PESpinBox::~PESpinBox() = default;

void PESpinBox::enterPressed()
{
    clearFocus();
}

void PESpinBox::escPressed()
{
    clearFocus();
}

void PESpinBox::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus()) {
        // An ignored wheel event goes on to the parent, so a scroll area around the field can
        // scroll.
        event->ignore();
        return;
    }
    CSpinBox::wheelEvent(event);
}
