/*
 * Draws its own panel and an optional icon around the text of a QLineEdit and places small
 * widgets, such as a clear button, at its right end. The text is kept between them by
 * updateTextMargins, which adds up borders, margins, padding, iconArea and innerWidth, so a change
 * to any of these has to end there. layoutInnerWidgets places the widgets from the right edge and
 * runs again on resize. The panel and the icon colour follow one shared animation.
 */
#include "uilib/widgets/clinedit.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPointer>

#include "uilib/animation/canimationwidget.h"
#include "uilib/helpers/recthelpers.h"
#include "uilib/icons/cicon.h"
#include "uilib/icons/ciconrepo.h"
#include "uilib/icons/drawicon.h"
#include "uilib/paint/colormixing.h"
#include "uilib/paint/cpainter.h"
#include "uilib/style/cmenudraw.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgetbase.h"

struct CLinEdit::Private
{
    // Gap between the text and the group of inner widgets; it is added once, not between the
    // widgets.
    int buttonSpacing = 0;
    bool passwordMode = false;
    CIcon *icon = nullptr;
    QMargins iconMargins;
    StateColors iconColors;
    bool compactSizeHint = true;
    // Inner widgets are children of the field and may be deleted elsewhere, so the loops skip null
    // entries.
    QList<QPointer<CWidgetBase>> innerWidgets;
    QPointer<CButton> clearButton;
    bool clearOnEscape = false;
    CAnimationWidget *animation = nullptr;
};

CLinEdit::CLinEdit(int styleType, QWidget *parent)
    : QLineEdit(parent), CPanelDraw(this), CDrawable(styleType), CEventFocus1(this), d(new Private)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The clear button and the size hint depend on the text, so both are refreshed from this one
    // signal, whether the user or code changed it.
    connect(this, &QLineEdit::textChanged, this, &CLinEdit::onTextChanged);
    setFocusPolicy(Qt::WheelFocus);
    d->animation = new CAnimationWidget(2, this);
    d->animation->setWidget(this);
    new CMenuDraw(this, 41);
    if (styleType >= 0)
        applyStyle();
}

CLinEdit::~CLinEdit() = default;

void CLinEdit::applyStyle()
{
    if (!isStyled())
        return;
    if (Cpalette *theme = CStyle::current())
        theme->setupLineEdit(this, styleType());
}

void CLinEdit::setMargins(const QMargins &margins)
{
    // Hides the panel's setter of the same name, since the text has to move along with the panel;
    // setPadding does likewise.
    CPanelDraw::setMargins(margins);
    updateTextMargins();
}

void CLinEdit::setPadding(const QMargins &padding)
{
    CPanelDraw::setPadding(padding);
    updateTextMargins();
}

void CLinEdit::setPasswordMode(bool on)
{
    d->passwordMode = on;
    // The text is readable while the field has focus and masked otherwise; event switches between
    // the two as the focus moves.
    if (on)
        setEchoMode(hasFocus() ? QLineEdit::Normal : QLineEdit::Password);
}

bool CLinEdit::passwordMode() const
{
    return d->passwordMode;
}

void CLinEdit::setIconName(const QString &path)
{
    CIconRepo *repo = CIconRepo::instance();
    CIcon *icon = repo ? repo->icon(path) : nullptr;
    // An invalid or empty icon counts as none, so iconArea gives 0 and paintEvent stops after the
    // text.
    d->icon = icon && icon->isValid() && !icon->size().isEmpty() ? icon : nullptr;
    updateTextMargins();
}

void CLinEdit::setIconMargins(const QMargins &margins)
{
    d->iconMargins = margins;
    updateTextMargins();
}

void CLinEdit::setIconColors(const StateColors &colors)
{
    d->iconColors = colors;
    update();
}

void CLinEdit::setButtonSpacing(int spacing)
{
    d->buttonSpacing = spacing;
    updateTextMargins();
}

void CLinEdit::setCompactSizeHint(bool compact)
{
    d->compactSizeHint = compact;
    updateGeometry();
}

// The first widget added stands furthest right and later ones go to its left. Showing or hiding
// one changes the room left for the text, hence the connection.
CWidgetBase *CLinEdit::addInnerWidget(CWidgetBase *widget)
{
    if (!widget)
        return nullptr;
    widget->setParent(this);
    connect(widget, &CWidgetBase::visibilityToParentChanged, this, &CLinEdit::updateTextMargins);
    d->innerWidgets.append(widget);
    updateTextMargins();
    // A widget added to a field that already has its size goes to its place now.
    layoutInnerWidgets();
    return widget;
}

void CLinEdit::addClearButton(bool clearOnEscape)
{
    // A second call does nothing, so the Escape setting of the first one stays.
    if (d->clearButton)
        return;
    const Cpalette *theme = CStyle::current();
    auto *button = new CButton(26, theme ? theme->iconPath(4) : QString(), nullptr, false);
    addInnerWidget(button);
    d->clearButton = button;
    // An empty field has nothing to clear, so the button starts hidden there; onTextChanged shows
    // it with the first character.
    button->setVisible(!text().isEmpty());
    updateTextMargins();
    connect(button, &CButton::clicked, this, &CLinEdit::clearText);
    d->clearOnEscape = clearOnEscape;
    if (clearOnEscape)
        connect(this, &CLinEdit::cancelPressed, this, &CLinEdit::clearText);
}

void CLinEdit::clearText()
{
    clear();
    // QLineEdit emits textEdited only for the user's own edits and not for clear, so it is emitted
    // by hand to let listeners treat this as one.
    emit textEdited(QString());
    if (d->clearButton)
        d->clearButton->hide();
}

CButton *CLinEdit::clearButton() const
{
    return d->clearButton;
}

CAnimationWidget *CLinEdit::animation() const
{
    return d->animation;
}

int CLinEdit::iconArea() const
{
    if (!d->icon)
        return 0;
    return d->icon->size().width() + d->iconMargins.left() + d->iconMargins.right();
}

// Counts the widgets not hidden in relation to the field, so the sum is right even before the
// field itself is shown. Widths of 20 and 24 with a spacing of 6 give 50; with none visible the
// spacing is dropped too and the result is 0.
int CLinEdit::innerWidth() const
{
    int sum = 0;
    for (const QPointer<CWidgetBase> &w : d->innerWidgets) {
        if (w && w->isVisibleTo(this))
            sum += w->width();
    }
    return sum > 0 ? sum + d->buttonSpacing : 0;
}

void CLinEdit::updateTextMargins()
{
    const QMargins b = borderWidths(), m = margins(), p = padding();
    // QLineEdit adds 2 pixels on each side itself.
    const int left = p.left() + m.left() + b.left() + iconArea() - 2;
    const int right = innerWidth() + b.right() + p.right() + m.right() - 2;
    setTextMargins(left, 0, right, 0);
    updateGeometry();
    update();
}

// Works from right to left. In a field 200 wide with a border of 1 and no margin, widgets of 20
// and 24 go to x 179 and 155. Padding is not taken off, so they reach up to the border.
void CLinEdit::layoutInnerWidgets()
{
    const QMargins b = borderWidths(), m = margins();
    const int top = b.top() + m.top();
    // A field lower than its borders and margins would give a negative height, so it stops at 0.
    const int innerHeight = qMax(0, height() - (b.top() + m.top() + b.bottom() + m.bottom()));
    int x = width() - (b.right() + m.right());
    for (const QPointer<CWidgetBase> &w : d->innerWidgets) {
        if (!w)
            continue;
        x -= w->width();
        w->setFixedHeight(innerHeight);
        w->move(x, top);
    }
}

void CLinEdit::onTextChanged(const QString &text)
{
    // Acts only when the field turns empty or stops being empty, so ordinary typing does not
    // recompute the margins.
    if (d->clearButton && d->clearButton->isVisibleTo(this) != !text.isEmpty()) {
        d->clearButton->setVisible(!text.isEmpty());
        updateTextMargins();
    }
    const QSizePolicy::Policy policy = sizePolicy().horizontalPolicy();
    // These policies let the hint limit the width, and outside compact mode the hint depends on
    // the text.
    if ((policy & QSizePolicy::ShrinkFlag) || policy == QSizePolicy::Fixed)
        updateGeometry();
}

// Adds up the frame, icon, text and inner widgets. Only the text part varies: compact mode takes a
// theme metric times the width of an "x", so 10 times 7 gives 70, and ignores the content.
// Otherwise the minimum is one "x" and the preferred width fits the whole text.
QSize CLinEdit::hint(bool minimum) const
{
    const QMargins b = borderWidths(), m = margins(), p = padding();
    int w = b.left() + b.right() + p.left() + p.right() + m.left() + m.right();
    int h = b.top() + b.bottom() + p.top() + p.bottom() + m.top() + m.bottom();
    w += iconArea();
    const QFontMetrics fm(font());
    const int x = fm.horizontalAdvance(QLatin1Char('x'));
    if (d->compactSizeHint) {
        const Cpalette *theme = CStyle::current();
        w += x * (theme ? theme->metric(26) : 0);
    } else if (minimum) {
        w += x;
    } else {
        // An empty field is sized for its placeholder, and an input mask can widen either.
        const QString shown = text().isEmpty() ? placeholderText() : text();
        w += qMax(fm.horizontalAdvance(shown), fm.horizontalAdvance(inputMask()));
    }
    h += fm.height();
    w += innerWidth();
    w += 3;
    return QSize(w, h);
}

QSize CLinEdit::sizeHint() const
{
    return hint(false);
}

QSize CLinEdit::minimumSizeHint() const
{
    return hint(true);
}

bool CLinEdit::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::FocusIn:
        // The echo mode changes before QLineEdit handles the focus event and before listeners of
        // focused run, so they find the text readable.
        if (d->passwordMode)
            setEchoMode(QLineEdit::Normal);
        emit focused();
        break;
    case QEvent::FocusOut:
        if (d->passwordMode)
            setEchoMode(QLineEdit::Password);
        emit focusLost();
        break;
    case QEvent::Move:
        layoutInnerWidgets();
        break;
    default:
        break;
    }
    return QLineEdit::event(e);
}

void CLinEdit::mouseMoveEvent(QMouseEvent *e)
{
    // With a button held the move may be a selection drag, which belongs to QLineEdit.
    if (e->buttons() != Qt::NoButton) {
        QLineEdit::mouseMoveEvent(e);
        return;
    }
    QRect area = rect().marginsRemoved(borderWidths()).marginsRemoved(margins());
    // Icon and inner widgets are cut off both ends, so the text cursor shows only over the part
    // that takes text and the arrow elsewhere.
    area.setLeft(area.left() + iconArea());
    area.setRight(area.right() - innerWidth());
    setCursor(area.contains(e->pos()) ? Qt::IBeamCursor : Qt::ArrowCursor);
}

void CLinEdit::keyPressEvent(QKeyEvent *e)
{
    // Escape is used up only if there is something to clear and addClearButton asked for it; the
    // signal then runs clearText.
    if (e->matches(QKeySequence::Cancel) && !text().isEmpty() && d->clearOnEscape && d->clearButton) {
        emit cancelPressed();
        e->accept();
        return;
    }
    // Escape on an empty field goes on to the parent (a dialog closes).
    QLineEdit::keyPressEvent(e);
}

void CLinEdit::paintEvent(QPaintEvent *e)
{
    {
        // The panel lies under the text, so it comes first. Its painter ends with this block
        // because QLineEdit opens its own on the same widget, and only one may be active at a
        // time.
        CPainter painter(this);
        paintAnimated(&painter, d->animation);
    }
    QLineEdit::paintEvent(e);
    if (!d->icon)
        return;
    // The icon's own margins are taken off here and also counted in iconArea, which keeps the text
    // clear of it. It stands at the left, centred in height.
    const QRect r = rect().marginsRemoved(borderWidths()).marginsRemoved(margins()).marginsRemoved(d->iconMargins);
    const QRect iconRect = alignedRect(int(Qt::AlignLeft | Qt::AlignVCenter), r, d->icon->size(), false);
    QColor color = d->iconColors[0];
    // The first state colour decides: if it is invalid no mixing takes place and the icon is drawn
    // with an invalid colour.
    if (color.isValid())
        color = mixStateColor(d->iconColors, d->animation);
    CPainter painter(this);
    drawIcon(d->icon, painter.painter(), iconRect, Qt::AlignCenter, QSize(), color, CIcon::Normal);
}

void CLinEdit::resizeEvent(QResizeEvent *e)
{
    setSize(size());
    QLineEdit::resizeEvent(e);
    // Inner widgets are placed from the right edge and take the field's height, so every new size
    // moves or stretches them.
    layoutInnerWidgets();
}
