/*
 * Provides a scroll bar that can stand in for another one. With a source bar, values flow both
 * ways: changes made here are sent to the source, and the source's range and value changes are
 * copied back by syncWithSource. init runs before the first copy, so a range change in that copy
 * already drives the visibility mode and scrollAvailableChanged.
 */
#include "uilib/widgets/cscrollbar.h"

#include <QAbstractScrollArea>

#include "uilib/style/cmenudraw.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

CScrollBar::CScrollBar(int styleType, Qt::Orientation orientation, int mode, QWidget *parent, bool deferStyle)
    : QScrollBar(orientation, parent), CDrawable(styleType)
{
    init(mode);
    if (!deferStyle)
        applyStyle();
}

CScrollBar::CScrollBar(int styleType, QAbstractScrollArea *area, Qt::Orientation orientation, int mode,
                       QWidget *parent, bool deferStyle)
    : QScrollBar(orientation, parent), CDrawable(styleType)
{
    init(mode);
    if (area) {
        const bool horizontal = orientation == Qt::Horizontal;
        m_source = horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
        // Copied before the connections below exist, so this first copy does not write back to the
        // source.
        syncWithSource();
        if (horizontal)
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        else
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // This and the reverse connection do not chase each other for ever, because setValue emits
        // nothing when the value is unchanged.
        connect(this, &QScrollBar::valueChanged, m_source.data(), &QScrollBar::setValue);
        connect(m_source.data(), &QScrollBar::rangeChanged, this, &CScrollBar::syncWithSource);
        connect(m_source.data(), &QScrollBar::valueChanged, this, &CScrollBar::syncWithSource);
    }
    if (!deferStyle)
        applyStyle();
}

CScrollBar::~CScrollBar() = default;

void CScrollBar::init(int mode)
{
    m_mode = mode;
    setObjectName(orientation() == Qt::Horizontal ? QStringLiteral("qt_horizontal_scroll_bar")
                                                  : QStringLiteral("qt_vertical_scroll_bar"));
    // QScrollBar marks itself opaque by default. Mode 2 may paint nothing, so what lies behind the
    // bar has to be drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
    connect(this, &QScrollBar::rangeChanged, this, [this](int min, int max) {
        const bool available = min != max;
        if (m_mode == 1)
            setVisible(available);
        emit scrollAvailableChanged(available);
    });
    new CMenuDraw(this, 41);
}

bool CScrollBar::isScrollAvailable() const
{
    return maximum() != minimum();
}

void CScrollBar::syncWithSource()
{
    QScrollBar *s = m_source;
    if (!s)
        return;
    setOrientation(s->orientation());
    // The range goes before the value because setValue clamps: under the default maximum of 99, a
    // source value of 500 would arrive as 99.
    setMinimum(s->minimum());
    setMaximum(s->maximum());
    setSingleStep(s->singleStep());
    setPageStep(s->pageStep());
    setValue(s->value());
}

QScrollBar *CScrollBar::source() const
{
    return m_source;
}

int CScrollBar::mode() const
{
    return m_mode;
}

void CScrollBar::applyStyle()
{
    if (!isStyled())
        return;
    if (Cpalette *theme = CStyle::current())
        theme->setupScrollBar(this, styleType());
}

void CScrollBar::paintEvent(QPaintEvent *event)
{
    if (m_mode == 2 && !isScrollAvailable())
        return;
    QScrollBar::paintEvent(event);
}

void CScrollBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Step sizes have no change signal, so showing the bar picks up those changed meanwhile.
    syncWithSource();
}
