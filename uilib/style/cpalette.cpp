#include "uilib/style/cpalette.h"

#include "uilib/style/palettecolors.h"
#include "uilib/windows/cborder.h"
#include "uilib/windows/cwindow.h"

namespace {

// Source-over compositing of top on bottom, in single precision.
QColor overlay(const QColor &bottom, const QColor &top)
{
    if (top.alpha() <= 0)
        return bottom;
    if (top.alpha() >= 255)
        return top;
    const float ab = bottom.alpha() / 255.0f;
    const float at = top.alpha() / 255.0f;
    const float a = 1.0f - (1.0f - ab) * (1.0f - at);
    if (qAbs(a) <= 1e-5f)
        return Qt::transparent;
    const float wt = at / a;
    const float wb = (1.0f - at) * ab / a;
    auto channel = [&](int t, int b) { return wt * (t / 255.0f) + wb * (b / 255.0f); };
    QColor result;
    result.setRgbF(channel(top.red(), bottom.red()), channel(top.green(), bottom.green()),
                   channel(top.blue(), bottom.blue()), a);
    return result;
}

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
        const QColor pressed = overlay(accent, P);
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

// The base set-up of each widget kind comes with the widgets it configures.

void Cpalette::setupWindow(CWindow *window, int type)
{
    CBorder *border = CWindow::border(window);
    if (!border)
        return;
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
    case 3: apply(9, 10, 7, 11, 8, 9); break;
    case 4:
        setupWindow(window, 3);
        if (QWidget *content = window->contentWidget())
            content->setMinimumWidth(metric(12));
        break;
    case 5: apply(13, 14, 13, 15, 14, 15); break;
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

void Cpalette::setupLabel(QLabel *, int)
{
}

void Cpalette::setupDelimiter(CDelimiter *, int)
{
}

void Cpalette::setupButton(CButtonDraw *, int, const QString &)
{
}

void Cpalette::setupInputFrame(CPanelDraw *)
{
}

void Cpalette::setupLineEdit(CLinEdit *, int)
{
}

void Cpalette::setupTextEdit(CTextEdit *, int)
{
}

void Cpalette::setupSpinBox(CSpinBoxDraw *, int)
{
}

void Cpalette::setupSlider(CSlider *, int)
{
}

void Cpalette::reservedSetup(QWidget *, int)
{
}

void Cpalette::setupScrollArea(QAbstractScrollArea *, int)
{
}

void Cpalette::setupScrollBar(QScrollBar *, int)
{
}

void Cpalette::applyMenuStyleSheet(QWidget *, int)
{
}

QString Cpalette::menuStyleSheet(int)
{
    return QString();
}

void Cpalette::setupShadowLine(CChadowLine *, int)
{
}

void Cpalette::setupIndicatorIcon(CIcon *)
{
}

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
    if (c.isValid() && c.alpha() > 0)
        return isDarkColor(c);
    return isDark();
}
