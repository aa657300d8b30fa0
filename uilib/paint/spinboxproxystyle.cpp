/*
 * Answers Qt's layout questions for a spin box from the painter's margins, borders, padding and
 * arrow sizes. Other controls, other sub-controls and calls after clearPainter go to the base
 * style for geometry and size. The button column computed in subControlRect has the same width
 * that sizeFromContents reserves; the two have to change together, or the edit field loses room.
 */
#include "uilib/paint/spinboxproxystyle.h"

#include <QStyleOptionSpinBox>

#include "uilib/helpers/recthelpers.h"
#include "uilib/paint/cdrawarrow.h"
#include "uilib/paint/cspinboxdraw.h"

SpinBoxProxyStyle::SpinBoxProxyStyle(CSpinBoxDraw *painter)
    : QProxyStyle(static_cast<QStyle *>(nullptr))
    , m_painter(painter)
{
}

SpinBoxProxyStyle::~SpinBoxProxyStyle() = default;

void SpinBoxProxyStyle::clearPainter()
{
    m_painter = nullptr;
}

QRect SpinBoxProxyStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                        SubControl subControl, const QWidget *widget) const
{
    const auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(option);
    if (control != CC_SpinBox || !spin || !m_painter)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    if (subControl != SC_SpinBoxEditField && subControl != SC_SpinBoxUp && subControl != SC_SpinBoxDown)
        return QProxyStyle::subControlRect(CC_SpinBox, option, subControl, widget);

    const QRect inner = spin->rect.marginsRemoved(m_painter->borderWidths() + m_painter->margins());
    CDrawArrow *up = m_painter->upArrow();
    CDrawArrow *down = m_painter->downArrow();
    const bool buttons = spin->buttonSymbols != QAbstractSpinBox::NoButtons && up && down;
    // The up arrow's width sets the column for both buttons.
    const int buttonWidth = buttons ? up->sizeHint().width() : 0;
    QRect edit = inner;
    edit.setRight(edit.right() - buttonWidth);
    if (subControl == SC_SpinBoxEditField)
        return edit;
    // The painter skips a button whose rectangle is empty.
    if (!buttons || buttonWidth <= 0)
        return QRect();

    QRect column = inner;
    // QRect's right edge is left + width - 1, so left + width is the first free column. An inner
    // box of 100 with buttons of 16 gives an edit field from 0 to 83 and a column from 84 to 99.
    column.setLeft(edit.left() + edit.width());
    const int centre = column.center().y();
    // The two buttons meet at the column's centre line.
    if (subControl == SC_SpinBoxUp) {
        // For rows 0 to 19 the centre is 9: the up half takes rows 0 to 9, the down half 10 to 19.
        column.setBottom(centre);
        return ::alignedRect(int(Qt::AlignRight | Qt::AlignBottom), column, up->sizeHint(), false);
    }
    column.setTop(centre + 1);
    return ::alignedRect(int(Qt::AlignRight | Qt::AlignTop), column, down->sizeHint(), false);
}

QSize SpinBoxProxyStyle::sizeFromContents(ContentsType type, const QStyleOption *option,
                                          const QSize &contentsSize, const QWidget *widget) const
{
    const auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(option);
    if (type != CT_SpinBox || !spin || !m_painter)
        return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    CDrawArrow *up = m_painter->upArrow();
    const int buttonWidth = spin->buttonSymbols != QAbstractSpinBox::NoButtons && up ? up->sizeHint().width() : 0;
    const QMargins box = m_painter->padding() + m_painter->borderWidths() + m_painter->margins();
    // Contents of 60 x 20 with padding 4, border 1, no margins and a button width of 16 need 86 x
    // 30.
    return contentsSize + QSize(box.left() + box.right() + buttonWidth, box.top() + box.bottom());
}

int SpinBoxProxyStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                 QStyleHintReturn *returnData) const
{
    // Makes the spin box report the steps really possible in stepEnabled, which the painter uses
    // to show an arrow as disabled at a bound.
    if (hint == SH_SpinControls_DisableOnBounds)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
