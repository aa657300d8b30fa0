/*
 * Places a button bar over the canvas and builds its parts for subclasses. Setting the anchor,
 * zooming or scrolling runs the virtual updatePosition(), which turns the anchor's scene rectangle
 * into a position in viewport pixels. A subclass calls createRow() once, since a widget takes one
 * layout, fills the row with buttons and separators, and can pass the button events it filters on
 * to showGrabCursor().
 */
#include "canvas/controls/abstractcontrolwidget.h"

#include "app/theme/style.h"
#include "canvas/workplaceview.h"
#include "uilib/paint/cornerradii.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cdelimiter.h"

#include <QEvent>
#include <QHBoxLayout>

#include <algorithm>

namespace {

constexpr int kButtonStyle = 1054;
constexpr int kSeparatorStyle = 1071;
constexpr int kBarGap = 19;
constexpr int kViewMargin = 8;

} // namespace

AbstractControlWidget::AbstractControlWidget(WorkplaceView *view)
    : QWidget(view ? view->viewport() : nullptr)
    , m_view(view)
{
    if (view) {
        // updatePosition() is virtual, so these connections run a subclass's own placement too.
        connect(view, &WorkplaceView::zoomChanged, this, &AbstractControlWidget::updatePosition);
        connect(view, &WorkplaceView::visibleSceneChanged, this, &AbstractControlWidget::updatePosition);
    }
}

AbstractControlWidget::~AbstractControlWidget() = default;

void AbstractControlWidget::setAnchorRect(const QRectF &rect)
{
    m_anchor = rect;
    updatePosition();
}

QRectF AbstractControlWidget::anchorRect() const
{
    return m_anchor;
}

WorkplaceView *AbstractControlWidget::view() const
{
    return m_view;
}

void AbstractControlWidget::updatePosition()
{
    if (!m_view)
        return;
    const QTransform inverse = m_view->transform().inverted();
    // Half the bar's width, and its height plus the gap, turned into scene units: a 100 x 30 bar
    // at zoom 2 gives (25, 24.5). mapFromScene() scales them back, so the gap stays 19 pixels
    // whatever the zoom.
    const QPointF o = inverse.map(QPointF(width() / 2.0, height() + kBarGap));
    const QPointF target(m_anchor.left() + m_anchor.width() / 2 - o.x(), m_anchor.top() - o.y());
    move(m_view->mapFromScene(target));
}

QHBoxLayout *AbstractControlWidget::createRow()
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    outer->addLayout(row);
    return row;
}

CButton *AbstractControlWidget::createButton(const QString &icon, const QColor &pressed, const CornerRadii &radii)
{
    auto *button = new CButton(kButtonStyle, icon, this);
    StateColors fill = button->backgroundColors();
    fill[StateColors::Pressed] = pressed;
    fill[StateColors::CheckedPressed] = pressed;
    fill[StateColors::Disabled] = QColor();
    fill[StateColors::CheckedDisabled] = QColor();
    button->setBackgroundColors(fill);
    button->setBorderRadius(radii);
    // Mouse events on a button go to the button, not the bar; the filter is how the bar sees them.
    button->installEventFilter(this);
    return button;
}

void AbstractControlWidget::addSeparator(QHBoxLayout *row)
{
    auto *line = new CDelimiter(kSeparatorStyle, Qt::Vertical, this);
    line->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(line);
}

QPoint AbstractControlWidget::keptInsideView(const QPoint &pos) const
{
    if (!m_view)
        return pos;
    int x = std::max(kViewMargin, pos.x());
    int y = std::max(kViewMargin, pos.y());
    // In a view 300 wide, a bar 200 wide can go no further right than 300 - 200 - 8 = 92, so x 150
    // becomes 92.
    x = std::min(x, m_view->width() - width() - kViewMargin);
    y = std::min(y, m_view->height() - height() - kViewMargin);
    return QPoint(x, y);
}

void AbstractControlWidget::showGrabCursor(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return;
    if (event->type() == QEvent::MouseButtonPress)
        widget->setCursor(Style::cursor(1));
    else if (event->type() == QEvent::MouseButtonRelease)
        widget->setCursor(Style::cursor(2));
}
