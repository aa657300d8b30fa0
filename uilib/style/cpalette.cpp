/*
 * Turns small integer ids into colours, sizes and timings, and uses these tables to set up widgets
 * by their style type. Each table has ids of its own, so one number can be a colour role in one
 * call and a metric in the next. Entries may refer to others of the same table, which keeps
 * related values in step. Where types share a look, it is applied first and the details of the
 * single type follow, so the order of the calls matters.
 */
#include "uilib/style/cpalette.h"

#include "uilib/style/palettecolors.h"

#include <QAbstractScrollArea>
#include <QLabel>

#include "uilib/animation/canimationwidget.h"
#include "uilib/helpers/fonthelpers.h"
#include "uilib/icons/checkboxicon.h"
#include "uilib/icons/radioicon.h"
#include "uilib/icons/toggleicon.h"
#include "uilib/paint/cbuttondraw.h"
#include "uilib/paint/cdrawarrow.h"
#include "uilib/paint/colormixing.h"
#include "uilib/paint/cspinboxdraw.h"
#include "uilib/widgets/canimationscrollbar.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cchadowline.h"
#include "uilib/widgets/clinedit.h"
#include "uilib/widgets/cslider.h"
#include "uilib/widgets/ctextedit.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/widgets/sliderbutton_p.h"
#include "uilib/windows/cborder.h"
#include "uilib/windows/cwindow.h"
#include "uilib/windows/cwindowmenu.h"

namespace {

QColor rgb(const char *name)
{
    return QColor(name);
}

} // namespace

Cpalette::Cpalette(QObject *parent)
    : QObject(parent)
{
}

Cpalette::~Cpalette() = default;

QString Cpalette::styleId() const
{
    return QStringLiteral("Cpalette");
}

QString Cpalette::styleName() const
{
    return QStringLiteral("Cpalette");
}

QString Cpalette::styleDescription() const
{
    return QString();
}

bool Cpalette::isDark() const
{
    return false;
}

// Aliases are resolved by calling metric() again: id 13 goes to 7, then 0, and gives 1; id 14 goes
// to 8, then 1, and gives 20. Each alias must end at a plain number, since two ids that point at
// each other would recurse without end.
int Cpalette::metric(int id) const
{
    switch (id) {
    case 0: return 1;
    case 1: return 20;
    case 2: return 0;
    // Windows of kinds 1 and 3 share the outline of kind 0, kind 5 that of kind 3.
    case 3: return metric(0);
    case 4: return metric(1);
    case 5: return metric(2);
    case 6: return 1;
    case 7: return metric(0);
    case 8: return metric(1);
    case 9: return metric(2);
    case 10: return 3;
    case 11: return 150;
    case 12: return 200;
    case 13: return metric(7);
    case 14: return metric(8);
    case 15: return metric(9);
    case 16: return 150;
    case 17: return 150;
    case 18: return 8;
    case 19: return 0;
    case 20: return 8;
    case 21: return 8;
    case 22: return 1;
    case 23: return 0;
    case 24: return 1;
    case 25: return 24;
    case 26: return 24;
    case 27: return metric(25);
    case 28: return 0;
    case 29: return 12;
    case 30: return 1;
    case 31: return 8;
    case 32: return 1;
    case 33: return 16;
    case 34: return 14;
    case 35: return 14;
    default: return 0;
    }
}

double Cpalette::disabledOpacity(int id) const
{
    switch (id) {
    case 0: return 0.6;
    case 1: return 0.57;
    default: return 0.0;
    }
}

QSize Cpalette::size(int id) const
{
    return id == 0 ? QSize(92, 36) : QSize(0, 0);
}

// Ids not listed give zero margins, and setupButton() relies on that: it asks for id 3 as the
// border widths of type 11 and for id 5 as the padding of type 12.
QMargins Cpalette::margins(int id) const
{
    switch (id) {
    case 0: return QMargins(16, 16, 16, 16);
    case 1: return QMargins(16, 8, 8, 16);
    case 2: return QMargins(4, 4, 4, 4);
    case 4: return QMargins(16, 4, 16, 4);
    case 6: return QMargins(12, 4, 12, 4);
    case 7: return QMargins(8, 0, 8, 0);
    default: return QMargins();
    }
}

// Role 0, the accent of stateColors(3), is an invalid colour here. Some roles follow another: 15
// goes to 11, then 4, then 3, which is black with an alpha factor of 0.22. Role 12 follows 1,
// whose invalid base leaves the choice to isDark(); while that is false, the result is black with
// alpha 46.
QColor Cpalette::color(int role) const
{
    switch (role) {
    case 0: return QColor();
    case 1: return pressedOverlayColor(QColor());
    case 2: return rgb("#ffffff");
    case 3: return colorWithAlpha(Qt::black, 0.22);
    case 4: return color(3);
    case 5: return QColor(0, 0, 0, isDark() ? 128 : 64);
    case 6: return rgb("#f4f4f4");
    case 7: return color(3);
    case 8: return color(4);
    case 9: return rgb("#ffffff");
    case 10: return color(3);
    case 11: return color(4);
    case 12: return color(1);
    case 13: return color(9);
    case 14: return color(10);
    case 15: return color(11);
    case 16: return rgb("#2c2b30");
    case 17: return rgb("#f4f4f4");
    case 18: return rgb("#458bcf");
    case 19: return rgb("#ff373a");
    case 20: return rgb("#47ad74");
    case 21: return rgb("#656565");
    default: return QColor();
    }
}

StateColors Cpalette::stateColors(int set) const
{
    const QColor T = Qt::transparent;
    const QColor I;
    const QColor H = hoverOverlayColor(QColor());
    const QColor P = pressedOverlayColor(QColor());
    switch (set) {
    case 0:
        return StateColors(T, H, P, I, P, P, P, I);
    case 1:
    case 2:
        return stateColors(0);
    case 3: {
        const QColor accent = color(0);
        const QColor pressed = blendColorOver(accent, P);
        return StateColors(color(21), accent, pressed, I, accent, H, pressed, I);
    }
    case 4: {
        const QColor w = rgb("#ffffff");
        const QColor off = rgb("#f4f4f4");
        return StateColors(w, w, w, off, w, w, w, off);
    }
    case 5: {
        const QColor off = rgb("#f1f1f1");
        return StateColors(rgb("#e2e2e2"), H, P, off, P, P, P, off);
    }
    case 6:
        return stateColors(5);
    case 7:
        return StateColors(T, H, P, I, T, H, P, I);
    case 8: {
        const QColor hot = rgb("#e81123");
        const QColor down = rgb("#a92831");
        return StateColors(T, hot, down, I, T, hot, down, I);
    }
    case 9:
        return makeStateColors(textColor());
    default:
        return makeStateColors(QColor());
    }
}

// Ids 2 and 3 serve the spin box. Their margins mirror each other, 4 above and 2 below against 2
// above and 4 below, so both outer boxes are 24 by 11: 8 + 8 + 8 wide and 5 + 4 + 2 high. No entry
// passes a line width, so it stays 0 and the arrows are filled triangles.
ArrowParams Cpalette::arrowParams(int id) const
{
    switch (id) {
    case 0: return ArrowParams(QSize(8, 5), QMargins(0, 1, 0, 0), Qt::DownArrow);
    case 1: return ArrowParams(QSize(5, 8), QMargins(0, 1, 0, 0), Qt::RightArrow);
    case 2: return ArrowParams(QSize(8, 5), QMargins(8, 4, 8, 2), Qt::UpArrow);
    case 3: return ArrowParams(QSize(8, 5), QMargins(8, 2, 8, 4), Qt::DownArrow);
    default: return ArrowParams();
    }
}

AnimationParams Cpalette::animationParams(int id) const
{
    const int out = QEasingCurve::OutCubic;
    const int in = QEasingCurve::InCubic;
    switch (id) {
    case 0: return AnimationParams(out, 500, in, 500, 0.0, 1.0);
    case 1: return AnimationParams(out, 200, in, 500, 0.0, 1.0);
    case 2: return AnimationParams(out, 200, out, 200, 0.0, 1.0);
    case 3: return AnimationParams(out, 300, in, 500, 0.0, 1.0);
    case 4: return AnimationParams(out, 150, in, 350, 0.0, 1.0);
    default: return AnimationParams(0, 0, 0, 0);
    }
}

QString Cpalette::iconPath(int id) const
{
    // Ids 1 to 3 give names by which setupIndicatorIcon() recognises its icon. The two places must
    // agree letter for letter, or the indicator gets none of its sizes and colours.
    switch (id) {
    case 1: return QStringLiteral("CheckBoxIcon1");
    case 2: return QStringLiteral("RadioIcon1");
    case 3: return QStringLiteral("ToggleIcon1");
    case 4:
    case 5: return QStringLiteral(":/uilib/close-10.svg");
    case 10: return QStringLiteral(":/uilib/titlebar-minimize.svg");
    case 11: return QStringLiteral(":/uilib/titlebar-maximize.svg");
    case 12: return QStringLiteral(":/uilib/titlebar-restore.svg");
    case 13: return QStringLiteral(":/uilib/titlebar-close.svg");
    case 0:
    case 6:
    case 7:
    case 8:
    case 9: return QStringLiteral("");
    default: return QString();
    }
}

namespace {

// Overlays of the theme and a record that stands for "no arrow".
const ArrowParams noArrow;

// The colour c has no say in the overlays: with isDark() false even a black c gets the black ones
// of alpha 24 and 46.
StateColors withOverlays(const Cpalette *theme, const QColor &c)
{
    const QColor h = theme->hoverOverlayColor(QColor());
    const QColor p = theme->pressedOverlayColor(QColor());
    return StateColors(c, h, p, QColor(), c, h, p, QColor());
}

// A row of a check box, radio or toggle: its indicator, text and behaviour.
void setupIndicatorRow(const Cpalette *theme, CButtonDraw *d, const QString &iconPath, int spacingMetric,
                       int indicatorIcon, bool sticky, const AnimationParams &check, bool tintedOff)
{
    d->setTextColors(makeStateColors(theme->textColor()));
    d->setIconSpacing(theme->metric(spacingMetric));
    // An empty path means that the caller brought no icon, so the theme's own indicator goes in,
    // even over an icon the button already had. A given path was set by setupButton() before this
    // call.
    if (iconPath.isEmpty())
        d->setIcon(theme->iconPath(indicatorIcon));
    d->setTextAlignment(0x81);
    if (tintedOff)
        d->setIconTinted(false);
    if (auto *button = dynamic_cast<CButton *>(d)) {
        if (sticky)
            button->setStickyChecked(true);
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        // Only for the theme's own indicator: a button with its own icon keeps
        // the default check timing.
        if (iconPath.isEmpty())
            button->animation()->setCheckAnimationParams(check);
    }
}

// The menu style sheet takes its colours through QColor::name(), which writes #rrggbb and drops
// the alpha. Without blending first, black with alpha 46 would come out as solid #000000.
QColor opaqueOver(const QColor &background, const QColor &c)
{
    return c.alpha() == 255 ? c : blendColorOver(background, c);
}

} // namespace

void Cpalette::setupWindow(CWindow *window, int type)
{
    CBorder *border = CWindow::border(window);
    if (!border)
        return;
    // The arguments are ids, not values: the first, second and fourth are colour roles, the others
    // metric ids. In type 5 the number 13 is therefore both the background role, which leads to
    // color(9), and the border width, which leads to metric(0) and gives 1.
    auto apply = [&](int background, int borderColor, int borderWidth, int shadowColor, int shadowRadius,
                     int shadowOffset) {
        border->setBackground(QBrush(color(background)));
        border->setBorderColor(color(borderColor));
        border->setBorderWidth(metric(borderWidth));
        border->setShadowColor(color(shadowColor));
        border->setShadowRadius(metric(shadowRadius));
        border->setShadowOffset(metric(shadowOffset));
    };
    switch (type) {
    case 0: apply(2, 3, 0, 4, 1, 2); break;
    case 1: apply(6, 7, 3, 8, 4, 5); break;
    case 2: setupWindow(window, 1); break;
    case 3:
        apply(9, 10, 7, 11, 8, 9);
        if (auto *menu = qobject_cast<CWindowMenu *>(window))
            menu->setSubMenuDelay(metric(11));
        break;
    case 4:
        setupWindow(window, 3);
        if (QWidget *content = window->contentWidget())
            content->setMinimumWidth(metric(12));
        break;
    case 5:
        apply(13, 14, 13, 15, 14, 15);
        if (auto *menu = qobject_cast<CWindowMenu *>(window))
            menu->setSubMenuDelay(metric(11));
        break;
    case 6:
        setupWindow(window, 0);
        border->setBorderWidth(metric(30));
        break;
    default: break;
    }
}

void Cpalette::setupPanel(CPanelDraw *, int)
{
}

void Cpalette::setupLabel(QLabel *label, int type)
{
    if (!label)
        return;
    // Types without a case below still get the text colour here, while type 0 and negative types
    // keep the colour they have.
    if (type > 0)
        setTextColor(label, type == 8 ? color(19) : textColor());
    switch (type) {
    case 7:
        label->setFont(QFont());
        break;
    case 8:
        setWidgetFont(label, metric(29), 50, QStringLiteral("Tahoma"));
        label->setAlignment(Qt::Alignment(0xa4));
        if (auto *text = qobject_cast<CWidgetText *>(label))
            text->setElideMode(Qt::ElideRight);
        break;
    case 9:
        label->setWordWrap(true);
        break;
    case 27:
        label->setContentsMargins(8, 4, 8, 4);
        label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        setWidgetFont(label, 12, 75, QStringLiteral("Tahoma"));
        break;
    default:
        break;
    }
}

void Cpalette::setupDelimiter(CDelimiter *, int)
{
}

void Cpalette::setupButton(CButtonDraw *d, int type, const QString &iconPath)
{
    if (!d)
        return;
    // Keeps an icon that was set earlier when the caller names none. Types 17 and 26 pass here
    // twice, through their nested call, with the same path.
    if (!d->hasIcon() || !iconPath.isEmpty())
        d->setIcon(iconPath);
    auto *button = dynamic_cast<CButton *>(d);
    QWidget *widget = d->widget();
    switch (type) {
    case 11:
    case 20:
    case 21:
        d->setBackgroundColors(withOverlays(this, color(21)));
        d->setBorderRadius(CornerRadii(metric(19)));
        d->setBorderWidths(margins(3));
        d->setTextColors(makeStateColors(inverseTextColor()));
        d->setPadding(margins(4));
        if (widget)
            widget->setMinimumSize(size(0));
        break;
    case 12:
        d->setPadding(margins(5));
        d->setTextColors(stateColors(3));
        d->setIconTinted(true);
        break;
    case 13:
        setupIndicatorRow(this, d, iconPath, 20, 1, false,
                          AnimationParams(QEasingCurve::Linear, 150, QEasingCurve::InCubic, 150, 0.0, 1.0), true);
        break;
    case 14:
        setupIndicatorRow(this, d, iconPath, 21, 2, true,
                          AnimationParams(QEasingCurve::InCubic, 150, QEasingCurve::InCubic, 150, 0.0, 1.0), false);
        break;
    case 15:
        setupIndicatorRow(this, d, iconPath, 20, 3, false,
                          AnimationParams(QEasingCurve::Linear, 150, QEasingCurve::Linear, 150, 0.0, 1.0), true);
        break;
    case 16: {
        d->setBackgroundColors(stateColors(0));
        // The text colour is chosen for role 9, the background of window type 3, because the
        // button's own normal background is transparent and could not decide it.
        const QColor c = textColorOn(color(9));
        d->setTextColors(makeStateColors(c));
        d->setPadding(margins(6));
        d->setSubTextColors(makeStateColors(colorWithAlpha(c, disabledOpacity(1))));
        d->setSubTextOrientation(Qt::Horizontal);
        d->setTextAlignment(0x81);
        if (button) {
            button->setStickyChecked(true);
            button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        }
        break;
    }
    case 17:
        // Type 16 has to be applied first: the arrow takes over the text colours set there, and
        // textColors() read earlier would still give the previous ones.
        setupButton(d, 16, iconPath);
        d->setIndicator(arrowParams(1), noArrow);
        d->setIndicatorColors(d->textColors());
        break;
    case 18: {
        // Colour sets, border width, radius, padding and minimum height come from the same ids as
        // in setupInputFrame(), so the button matches the input fields. Changing an id in only one
        // of the two places would part their looks.
        const StateColors s = stateColors(4);
        const QColor c = textColorOn(s[StateColors::Normal]);
        d->setIndicator(arrowParams(0), noArrow);
        d->setIndicatorColors(stateColors(6));
        d->setBackgroundColors(s);
        d->setBorderColors(stateColors(5));
        const int w = metric(22);
        d->setBorderWidths(QMargins(w, w, w, w));
        d->setBorderRadius(CornerRadii(metric(23)));
        d->setTextColors(makeStateColors(c));
        d->setPadding(margins(7));
        d->setTextAlignment(0x81);
        d->setSubTextColors(makeStateColors(colorWithAlpha(c, disabledOpacity(1))));
        if (widget)
            widget->setMinimumHeight(metric(25));
        break;
    }
    case 19: {
        const StateColors s = stateColors(1);
        // The normal background of this set is transparent, so textColorOn() has no colour to
        // judge and follows isDark(), which gives role 16 while that is false.
        const QColor c = textColorOn(s[StateColors::Normal]);
        d->setIndicator(arrowParams(0), noArrow);
        d->setIndicatorColors(makeStateColors(Qt::transparent));
        d->setBorderColors(makeStateColors(Qt::transparent));
        d->setBackgroundColors(s);
        d->setTextColors(makeStateColors(c));
        d->setSubTextColors(makeStateColors(colorWithAlpha(c, disabledOpacity(1))));
        d->setSubTextOrientation(Qt::Horizontal);
        const int w = metric(22);
        // This type sets no border width, but its padding takes in the one that type 18 uses: 8,
        // 0, 8, 0 plus 1 on each side gives 9, 1, 9, 1.
        d->setPadding(margins(7) + QMargins(w, w, w, w));
        d->setTextAlignment(0x81);
        if (button) {
            button->setStickyChecked(true);
            button->setAlwaysClickable(true);
            button->setCheckable(true);
            button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        }
        break;
    }
    case 22:
    case 23:
    case 24:
    case 25:
        d->setTextColors(stateColors(9));
        d->setIconTinted(true);
        d->setBackgroundColors(stateColors(type == 25 ? 8 : 7));
        if (widget)
            widget->setFixedSize(48, 32);
        break;
    case 26:
        setupButton(d, 12, iconPath);
        if (widget) {
            widget->setCursor(Qt::ArrowCursor);
            widget->setFixedWidth(metric(27));
        }
        break;
    case 28: {
        // The same grey as role 21, but written out like the radius and the padding, so this type
        // does not move with the tables. Only the overlays and the text colour still come from the
        // theme.
        const QColor g(0x65, 0x65, 0x65);
        d->setBackgroundColors(withOverlays(this, g));
        d->setBorderRadius(CornerRadii(6));
        d->setBorderWidths(QMargins(1, 1, 1, 1));
        d->setBorderColors(makeStateColors(g));
        d->setTextColors(makeStateColors(textColorOn(g)));
        d->setPadding(QMargins(8, 4, 8, 4));
        break;
    }
    default:
        break;
    }
}

// The common frame of line edits, text edits and spin boxes. Their setup methods call it before
// their own changes; called afterwards, it would put back the padding that a spin box has altered.
void Cpalette::setupInputFrame(CPanelDraw *frame)
{
    if (!frame)
        return;
    frame->setBackgroundColors(stateColors(4));
    frame->setBorderColors(stateColors(5));
    const int w = metric(22);
    frame->setBorderWidths(QMargins(w, w, w, w));
    frame->setBorderRadius(CornerRadii(metric(23)));
    frame->setPadding(margins(7));
    QWidget *widget = frame->widget();
    if (!widget)
        return;
    setPaletteColor(widget, QPalette::Text, textColor());
    // Text edits are scroll areas and take their height from their content.
    if (!qobject_cast<QAbstractScrollArea *>(widget))
        widget->setMinimumHeight(metric(25));
}

void Cpalette::setupLineEdit(CLinEdit *lineEdit, int type)
{
    if (!lineEdit)
        return;
    setupInputFrame(lineEdit);
    lineEdit->setButtonSpacing(metric(24));
    switch (type) {
    case 30: lineEdit->addClearButton(false); break;
    case 31: lineEdit->addClearButton(true); break;
    case 32: lineEdit->setEchoMode(QLineEdit::Password); break;
    case 33: lineEdit->setPasswordMode(true); break;
    default: break;
    }
}

void Cpalette::setupTextEdit(CTextEdit *textEdit, int type)
{
    if (!textEdit)
        return;
    setupInputFrame(textEdit);
    if (type == 35)
        textEdit->setAutoHeight(true);
}

void Cpalette::setupSpinBox(CSpinBoxDraw *spinBox, int type)
{
    if (!spinBox)
        return;
    setupInputFrame(spinBox);
    if (type != 36)
        return;
    // Read only after setupInputFrame() has set it: 8, 0, 8, 0 becomes 8, 0, 0, 0. The arrow
    // records bring a margin of 8 on each side, which keeps room at the right edge.
    QMargins padding = spinBox->padding();
    padding.setRight(0);
    spinBox->setPadding(padding);
    spinBox->upArrow()->setIndicator(arrowParams(2), noArrow);
    spinBox->upArrow()->setIndicatorColors(stateColors(6));
    spinBox->downArrow()->setIndicator(arrowParams(3), noArrow);
    spinBox->downArrow()->setIndicatorColors(stateColors(6));
}

void Cpalette::setupSlider(CSlider *slider, int type)
{
    if (!slider || type != 37)
        return;
    slider->setGrooveMetrics(2, 0);
    slider->setGrooveColors(color(1), color(1));
    slider->setClickMode(0);
    // The handle of a horizontal slider. Its radius is half the shorter side, 4, which holds for
    // both orientations. A vertical slider turns the handle to 24 by 8 and needs a minimum width
    // of 24 instead of a minimum height, so the size can be fixed only after that turn.
    QSize handle(8, 24);
    SliderButton *button = slider->sliderButton();
    button->setBackgroundColors(withOverlays(this, color(0)));
    button->setBorderRadius(CornerRadii(qMin(handle.width(), handle.height()) / 2));
    if (slider->orientation() == Qt::Horizontal) {
        slider->setMinimumHeight(handle.height());
    } else {
        handle.transpose();
        slider->setMinimumWidth(handle.width());
    }
    button->setFixedSize(handle);
}

void Cpalette::reservedSetup(QWidget *, int)
{
}

void Cpalette::setupScrollArea(QAbstractScrollArea *, int)
{
}

void Cpalette::setupScrollBar(QScrollBar *scrollBar, int type)
{
    auto *bar = qobject_cast<CAnimationScrollBar *>(scrollBar);
    if (!bar || type != 40)
        return;
    // The literals repeat the alphas of hoverOverlayColor() and pressedOverlayColor(), 30 and 60
    // when dark, 24 and 46 when light, so a change there has to be repeated here. Only the 92 has
    // no counterpart.
    if (isDark()) {
        const QColor strong(255, 255, 255, 60), weak(255, 255, 255, 30);
        bar->setTrackColor(weak);
        bar->setHandleColors(StateColors(strong, strong, weak, QColor(), strong, strong, weak, QColor()));
    } else {
        const QColor strong(0, 0, 0, 92), a24(0, 0, 0, 24), a46(0, 0, 0, 46);
        bar->setTrackColor(a24);
        bar->setHandleColors(StateColors(strong, a24, a46, QColor(), strong, a24, a46, QColor()));
    }
}

// For a type other than 41 the sheet is empty, and setting it removes a sheet the menu had before.
void Cpalette::applyMenuStyleSheet(QWidget *menu, int type)
{
    if (menu)
        menu->setStyleSheet(menuStyleSheet(type));
}

QString Cpalette::menuStyleSheet(int type)
{
    if (type != 41)
        return QString();
    const QColor k = color(9);
    const QString sheet = QStringLiteral(
        "QMenu {    border: 1px solid %1;    background-color: %2;    color: %3;    padding: 0px;}"
        "QMenu::item {    padding: 3px 35px 3px 20px;    background-color: transparent;}"
        "QMenu::item:disabled {    color: %4;}"
        "QMenu::item:selected {    background-color: %5;}"
        "QMenu::item:disabled:selected {    background-color: transparent;}"
        "QMenu::separator {    height: 1px;    margin-top: 2px;    margin-bottom: 2px;    background: %6;}");
    // The arguments follow the order of the markers %1 to %6. Disabled text and separator share
    // role 12, and the selected item takes the checked colour of set 0, which is the pressed
    // overlay; both are translucent and need the blending over k.
    return sheet.arg(opaqueOver(k, color(10)).name(), k.name(), opaqueOver(k, textColorOn(k)).name(),
                     opaqueOver(k, color(12)).name(), opaqueOver(k, stateColors(0)[StateColors::Checked]).name(),
                     opaqueOver(k, color(12)).name());
}

void Cpalette::setupShadowLine(CChadowLine *line, int type)
{
    if (!line || type != 42)
        return;
    // The same metric and role as the shadow of window type 0, so a change to either moves line
    // and window together.
    line->setShadowSize(metric(1));
    line->setColor(color(4));
}

void Cpalette::setupIndicatorIcon(CIcon *icon)
{
    if (!icon)
        return;
    const QColor w(Qt::white), t(Qt::transparent), i;
    const QColor a24(0, 0, 0, 24), a46(0, 0, 0, 46);
    // The path picks the kind and the cast then checks the class, so an icon of another class
    // under the same name is left untouched, as is one with another path.
    const QString kind = icon->path();
    if (kind == QLatin1String("CheckBoxIcon1")) {
        auto *check = dynamic_cast<CAnimationIcon::CheckBoxIcon *>(icon);
        if (!check)
            return;
        const StateColors frame = stateColors(5);
        check->setSize(QSize(18, 18));
        check->setBorderWidth(1);
        check->setCornerRadius(2);
        check->setMarkWidth(1.4);
        // The points are laid out for the 18 by 18 size set above, running from 4.5 to 14 across
        // and from 6 to 13 down, so a new size needs a new path.
        QPainterPath mark;
        mark.moveTo(4.5, 10);
        mark.lineTo(7.5, 13);
        mark.lineTo(14, 6);
        check->setMarkPath(mark);
        check->setFillColors(StateColors(w, a24, a46, a24, color(0), a24, a46, a24));
        check->setBorderColors(StateColors(frame[StateColors::Normal], frame[StateColors::Hovered],
                                           frame[StateColors::CheckedPressed], a46, color(0), a24, a46, a46));
        check->setMarkColors(StateColors(t, t, t, t, w, t, t, a46));
    } else if (kind == QLatin1String("RadioIcon1")) {
        auto *radio = dynamic_cast<CAnimationIcon::RadioIcon *>(icon);
        if (!radio)
            return;
        const QColor e = stateColors(5)[StateColors::Normal];
        radio->setSize(QSize(18, 18));
        radio->setDotInset(5);
        radio->setBorderWidth(1);
        radio->setFillColors(StateColors(t, a24, a46, i, color(0), t, t, i));
        radio->setBorderColors(StateColors(e, a24, a46, i, e, a24, a46, i));
        radio->setDotColors(StateColors(t, t, t, i, w, t, t, i));
    } else if (kind == QLatin1String("ToggleIcon1")) {
        auto *toggle = dynamic_cast<CAnimationIcon::ToggleIcon *>(icon);
        if (!toggle)
            return;
        const QColor g = color(21);
        const QColor g6 = colorWithAlpha(g, 0.6);
        const QColor h = hoverOverlayColor(QColor());
        const QColor p = pressedOverlayColor(QColor());
        toggle->setTrackColors(StateColors(g, h, p, g6, color(0), h, p, g6));
        toggle->setKnobColors(makeStateColors(w));
        toggle->setKnobInset(3);
        toggle->setSize(QSize(28, 18));
    }
}

// With isDark() false this is role 16, #2c2b30, and inverseTextColor() is role 17, #f4f4f4. The
// two methods must keep opposite choices to stay readable on each other.
QColor Cpalette::textColor() const
{
    return isDark() ? color(17) : color(16);
}

QColor Cpalette::inverseTextColor() const
{
    return isDark() ? color(16) : color(17);
}

QColor Cpalette::secondaryTextColor() const
{
    return colorWithAlpha(textColor(), disabledOpacity(1));
}

QColor Cpalette::textColorOn(const QColor &background) const
{
    return countsAsDark(background) ? color(17) : color(16);
}

// The base is the colour beneath the overlay: a dark one gets a white overlay, a light one a black
// overlay. The tables and setup methods pass QColor(), which leaves the choice to isDark().
QColor Cpalette::hoverOverlayColor(const QColor &base) const
{
    return countsAsDark(base) ? QColor(255, 255, 255, 30) : QColor(0, 0, 0, 24);
}

QColor Cpalette::pressedOverlayColor(const QColor &base) const
{
    return countsAsDark(base) ? QColor(255, 255, 255, 60) : QColor(0, 0, 0, 46);
}

// A colour that shows decides by itself; an invalid or invisible one
// follows the theme.
bool Cpalette::countsAsDark(const QColor &c) const
{
    // An alpha just above 0 is enough, so a faint overlay such as black with alpha 24 is judged by
    // its own colour and not by the theme.
    if (c.isValid() && c.alpha() > 0)
        return isDarkColor(c);
    return isDark();
}
