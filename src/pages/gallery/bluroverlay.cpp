/*
 * Paints a blurred copy of another widget from a cached pixmap and lays a dark veil over it.
 * Invalidating, which a resize does too, only drops the pixmap and schedules a paint; the costly
 * rendering waits for the next paint event.
 */
#include "pages/gallery/bluroverlay.h"

#include "uilib/paint/paintprimitives.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

#include <QPaintEvent>
#include <QPainter>

BlurOverlay::BlurOverlay(QWidget *source, QWidget *parent)
    : QWidget(parent)
    , m_source(source)
{
    if (Cpalette *theme = CStyle::current())
        m_blurRadius = theme->metric(1002);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

BlurOverlay::~BlurOverlay() = default;

void BlurOverlay::invalidate()
{
    m_snapshot = QPixmap();
    update();
}

bool BlurOverlay::hasSnapshot() const
{
    return !m_snapshot.isNull();
}

void BlurOverlay::paintEvent(QPaintEvent *event)
{
    // Rendering the source can paint again; that paint must not recurse.
    if (m_busy)
        return;
    // A rendering that comes back null is not remembered: the next paint tries again.
    if (m_snapshot.isNull()) {
        m_busy = true;
        m_snapshot = renderWidgetToPixmap(m_source, m_blurRadius,
                                          QWidget::DrawWindowBackground | QWidget::DrawChildren, QRect());
        m_busy = false;
    }
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.drawPixmap(0, 0, m_snapshot);
    // 0.35 * 255 is 89.25, rounded to alpha 89; the painter's opacity applies to the veil as well.
    painter.fillRect(event->rect(), QColor(0, 0, 0, qRound(0.35 * 255)));
}

void BlurOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    invalidate();
}
