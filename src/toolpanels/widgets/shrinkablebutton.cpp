/*
 * Keeps the full text apart from the text on show, so it can be dropped and put back. setFullText
 * and setShrunk both end in updateTexts, which moves the text between the label and the tool tip
 * and tells the layout.
 */
#include "toolpanels/widgets/shrinkablebutton.h"

#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

#include <QFontMetrics>

class ShrinkableButton::Private
{
public:
    bool shrunk = false;
    QString fullText;
    int fullTextWidth = 0;
    QSize fullSize;
};

ShrinkableButton::ShrinkableButton(int styleType, const QString &iconPath, QWidget *parent)
    : CButton(styleType, iconPath, parent, true)
    , d(new Private)
{
    const Cpalette *theme = CStyle::current();
    // With no theme this is an invalid size of -1 by -1, and the qMax in sizeHint then keeps the
    // button's own height.
    d->fullSize = theme ? theme->size(0) : QSize();
    applyStyle();
}

ShrinkableButton::~ShrinkableButton() = default;

void ShrinkableButton::setFullText(const QString &text)
{
    d->fullText = text;
    // Measured even while shrunk, so the owner can tell whether the text would fit again.
    const QSize textSize = QFontMetrics(CButtonDraw::font()).size(0, text);
    d->fullTextWidth = sizeForContent(textSize, QSize()).width();
    updateTexts();
}

void ShrinkableButton::setShrunk(bool shrunk)
{
    // An unchanged state must not ask for a new layout.
    if (shrunk == d->shrunk)
        return;
    d->shrunk = shrunk;
    updateTexts();
}

bool ShrinkableButton::isShrunk() const
{
    return d->shrunk;
}

int ShrinkableButton::fullTextWidth() const
{
    return d->fullTextWidth;
}

QSize ShrinkableButton::sizeHint() const
{
    if (!d->shrunk)
        return d->fullSize;
    QSize hint = CButton::sizeHint();
    hint.setHeight(qMax(hint.height(), d->fullSize.height()));
    return hint;
}

void ShrinkableButton::applyStyle()
{
    CButton::applyStyle();
    // No theme may widen the button's minimum: the tool bar shrinks it.
    setMinimumSize(1, 1);
}

void ShrinkableButton::updateTexts()
{
    setText(d->shrunk ? QString() : d->fullText);
    setToolTip(d->shrunk ? d->fullText : QString());
    updateGeometry();
}
