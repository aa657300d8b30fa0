/*
 * Paints a label whose plain text can be cut to the available width, and otherwise leaves the
 * painting to QLabel. paintEvent() works out the cut text when the label's text differs from the
 * one it last saw; a resize or a new elide mode clears that memory, so that the next paint
 * measures again. Wrapping at any character rests on a flag in QLabel's private data and on a
 * callback registered for the label, which changes the text option while the flag is set.
 */
#include "uilib/widgets/cwidgettext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

#include <private/qlabel_p.h>

#include "uilib/animation/canimationinactive.h"
#include "uilib/effects/copacityeffect.h"
#include "uilib/patches/itextoptioncallback.h"
#include "uilib/patches/textoptioncallbacks.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

namespace {

constexpr ushort kWrapAnywhere = Qt::TextWrapAnywhere;

} // namespace

class CWidgetText::Private : public Glob::ITextOptionCallback
{
public:
    explicit Private(CWidgetText *owner)
        : owner(owner)
    {
    }

    void adjustTextOption(QTextOption &option) override
    {
        if (owner->isWrapAnywhere())
            option.setWrapMode(QTextOption::WrapAnywhere);
    }

    // QLabel keeps alignment and text flags in one word and has no setter
    // for wrapping anywhere. Qt exports no type information for its private
    // classes, so the sanitizer's dynamic type check cannot run here.
    __attribute__((no_sanitize("vptr"))) ushort &alignWord() const
    {
        return static_cast<QLabelPrivate *>(QObjectPrivate::get(owner))->align;
    }

    void resetElision()
    {
        // An empty remembered text differs from any non-empty label text, which makes the next
        // paint elide afresh.
        lastText.clear();
        elided = false;
    }

    CWidgetText *owner;
    CAnimationInactive *animation = nullptr;
    int elideMode = Qt::ElideNone;
    QString elidedText;
    QString lastText;
    bool elided = false;
};

CWidgetText::CWidgetText(int styleType, QWidget *parent)
    : QLabel(parent)
    , CDrawable(styleType)
    , d(new Private(this))
{
    d->animation = new CAnimationInactive(1, this);
    d->animation->setWidget(this);
    new COpacityEffect(this);
    connect(d->animation, &CAnimationInactive::disabledProgressChanged, this, [this] {
        // Looked up on each change, so a label whose effect was removed or replaced by another
        // kind is left alone.
        if (auto *effect = qobject_cast<COpacityEffect *>(graphicsEffect()))
            effect->setOpacity(d->animation->opacity());
    });
    applyStyle();
}

CWidgetText::CWidgetText(QWidget *parent)
    : CWidgetText(7, parent)
{
}

CWidgetText::~CWidgetText()
{
    // The registration was made with d, so it has to go before d is deleted.
    Glob::unregisterTextOptionCallback(this);
    delete d;
}

void CWidgetText::applyStyle()
{
    if (!isStyled())
        return;
    if (Cpalette *theme = CStyle::current())
        theme->setupLabel(this, styleType());
}

void CWidgetText::setElideMode(Qt::TextElideMode mode)
{
    if (mode == d->elideMode)
        return;
    d->elideMode = mode;
    QSizePolicy policy = sizePolicy();
    // Maximum lets a layout shrink the label but not stretch it beyond its size hint.
    policy.setHorizontalPolicy(mode == Qt::ElideNone ? QSizePolicy::Preferred : QSizePolicy::Maximum);
    setSizePolicy(policy);
    d->resetElision();
    update();
}

Qt::TextElideMode CWidgetText::elideMode() const
{
    return Qt::TextElideMode(d->elideMode);
}

bool CWidgetText::isWrapAnywhere() const
{
    return d->alignWord() & kWrapAnywhere;
}

void CWidgetText::setWrapAnywhere(bool on)
{
    if (on == isWrapAnywhere())
        return;
    if (on) {
        // The flag comes first, because the callback acts only while isWrapAnywhere() is true.
        d->alignWord() |= kWrapAnywhere;
        Glob::registerTextOptionCallback(this, d);
    } else {
        d->alignWord() &= ushort(~kWrapAnywhere);
        Glob::unregisterTextOptionCallback(this);
    }
    // Word wrap keeps its value; the call is made because it has QLabel lay out its text again,
    // now with the changed flag.
    setWordWrap(wordWrap());
}

QSize CWidgetText::minimumSizeHint() const
{
    if (d->elideMode == Qt::ElideNone)
        return QLabel::minimumSizeHint();
    // For "Settings" this measures "S...". Before the first paint and after a resize no text is
    // remembered, and the dots alone count.
    QString shortest = QStringLiteral("...");
    if (!d->lastText.isEmpty())
        shortest.prepend(d->lastText.at(0));
    const QMargins m = contentsMargins();
    return QFontMetrics(font()).boundingRect(shortest).size().grownBy(m);
}

void CWidgetText::paintEvent(QPaintEvent *e)
{
    const QRect r = contentsRect();
    const QString t = text();
    if (t != d->lastText) {
        d->lastText = t;
        d->elided = false;
        // Rich text is left whole, since cutting the string could split its markup.
        if (d->elideMode != Qt::ElideNone && !Qt::mightBeRichText(t)) {
            d->elidedText = QFontMetrics(font()).elidedText(t, Qt::TextElideMode(d->elideMode), r.width());
            // Text that fits comes back unchanged and is painted by QLabel.
            d->elided = d->elidedText != t;
        }
    }
    if (d->elided) {
        QPainter painter(this);
        painter.drawText(r, int(alignment()), d->elidedText);
        return;
    }
    QLabel::paintEvent(e);
}

void CWidgetText::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    d->resetElision();
}
