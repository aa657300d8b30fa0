/*
 * Answers a few style queries itself and hands the others to the wrapped base style. Each override
 * follows one pattern: a handled case returns at once, and a case that does not apply breaks out
 * to the QProxyStyle call at the end. Theme-dependent answers go through theme(), which may give
 * null; the base style's value is then used.
 */
#include "uilib/style/cproxystyle.h"

#include <QWidget>

#include "uilib/paint/cpaneldraw.h"
#include "uilib/paint/cspinboxdraw.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

namespace {

// The cast finds the painter among the widget's base classes at run time. A null widget gives
// false, so parentWidget() of a top-level widget can be passed in unchecked.
bool hasBoxPainter(const QWidget *widget)
{
    return widget && dynamic_cast<const CPanelDraw *>(widget);
}

} // namespace

CProxyStyle::CProxyStyle(QStyle *base)
    : QProxyStyle(base)
{
}

void CProxyStyle::setThemeLookupEnabled(bool enabled)
{
    m_themeLookup = enabled;
}

Cpalette *CProxyStyle::theme() const
{
    return m_themeLookup ? CStyle::current() : nullptr;
}

void CProxyStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                const QWidget *widget) const
{
    switch (element) {
    case PE_FrameFocusRect:
        if (hasBoxPainter(widget))
            return;
        break;
    case PE_PanelButtonBevel:
        if (widget && dynamic_cast<const CSpinBoxDraw *>(widget))
            return;
        break;
    case PE_PanelLineEdit:
        // The line edit inside a library spin box has the box's parent.
        if (hasBoxPainter(widget) || (widget && hasBoxPainter(widget->parentWidget())))
            return;
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int CProxyStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_SubMenuOverlap) {
        if (Cpalette *palette = theme())
            return palette->metric(10);
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int CProxyStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                           QStyleHintReturn *returnData) const
{
    switch (hint) {
    // These answers are constants and do not depend on the theme lookup.
    case SH_EtchDisabledText:
    case SH_DitherDisabledText:
    case SH_MenuBar_AltKeyNavigation:
        return 0;
    case SH_ToolTip_WakeUpDelay:
        return 1000;
    case SH_LineEdit_PasswordMaskDelay:
        if (Cpalette *palette = theme())
            return palette->metric(28);
        break;
    default:
        break;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
