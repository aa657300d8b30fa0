/*
 * Builds a bar of three buttons and a slider and forwards their clicks and value changes as the
 * widget's own signals, so an owner connects to the bar and not to its parts. The cropping itself
 * is left to whoever receives those signals. Placement and event handling extend the base class:
 * its position is corrected afterwards, and the slider is reset before its show handling runs.
 */
#include "canvas/controls/cropcontrolwidget.h"

#include "app/theme/style.h"
#include "canvas/workplaceview.h"
#include "uilib/paint/cornerradii.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cslider.h"
#include "uilib/widgets/sliderbutton_p.h"

#include <QHBoxLayout>

namespace {

constexpr int kSliderStyle = 1067;
const QColor kGreen(95, 174, 17, 59);
const QColor kPink(255, 210, 207);

} // namespace

class CropControlWidget::Private
{
public:
    CButton *center = nullptr;
    CButton *cancel = nullptr;
    CButton *apply = nullptr;
    CSlider *zoom = nullptr;
};

CropControlWidget::CropControlWidget(WorkplaceView *view)
    : AbstractControlWidget(view)
    , d(new Private)
{
    setAttribute(Qt::WA_TranslucentBackground);
    QHBoxLayout *row = createRow();
    // The two end buttons each have two corners of radius 16 and the cancel button has none, so a
    // button moved within the row needs other radii.
    d->center = createButton(QStringLiteral(":/svg/center.svg"), kGreen, CornerRadii(16, 0, 0, 16));
    row->addWidget(d->center);
    addSeparator(row);
    d->zoom = new CSlider(kSliderStyle, Qt::Horizontal, this);
    row->addWidget(d->zoom);
    addSeparator(row);
    d->cancel = createButton(QStringLiteral(":/svg/cancel.svg"), kPink, CornerRadii());
    row->addWidget(d->cancel);
    addSeparator(row);
    d->apply = createButton(QStringLiteral(":/svg/apply.svg"), kGreen, CornerRadii(0, 16, 16, 0));
    row->addWidget(d->apply);

    setCursor(Style::cursor(2));
    // The slider's inner button receives its mouse events itself, so the bar sees them only
    // through an event filter.
    if (QWidget *handle = d->zoom->sliderButton())
        handle->installEventFilter(this);

    connect(d->center, &CButton::clicked, this, &CropControlWidget::center);
    connect(d->zoom, &QAbstractSlider::valueChanged, this, &CropControlWidget::zoom);
    connect(d->cancel, &CButton::clicked, this, &CropControlWidget::cancel);
    connect(d->apply, &CButton::clicked, this, &CropControlWidget::apply);
    retranslate();
    // The size is taken once the row is filled. The explicit hide() then keeps the bar out of
    // sight until it is shown itself.
    adjustSize();
    hide();
}

// Defined here because QScopedPointer needs the complete Private to delete it.
CropControlWidget::~CropControlWidget() = default;

void CropControlWidget::retranslate()
{
    d->center->setToolTip(QStringLiteral("Переместить выделенную область в центр"));
    d->cancel->setToolTip(QStringLiteral("Отменить обрезку"));
    d->apply->setToolTip(QStringLiteral("Применить обрезку"));
}

void CropControlWidget::updatePosition()
{
    // The base class must place the bar first, as the correction starts from the resulting pos().
    AbstractControlWidget::updatePosition();
    move(keptInsideView(pos()));
}

CButton *CropControlWidget::centerButton() const
{
    return d->center;
}

CButton *CropControlWidget::cancelButton() const
{
    return d->cancel;
}

CButton *CropControlWidget::applyButton() const
{
    return d->apply;
}

CSlider *CropControlWidget::zoomSlider() const
{
    return d->zoom;
}

bool CropControlWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The cursor is only a side effect; the base class decides whether the event is consumed.
    showGrabCursor(watched, event);
    return AbstractControlWidget::eventFilter(watched, event);
}

void CropControlWidget::showEvent(QShowEvent *event)
{
    setSliderValueSilently(d->zoom, 0);
    AbstractControlWidget::showEvent(event);
}
