/*
 * Pairs a slider with a spin box and keeps the two on one number. A change in either one is copied
 * silently to the other and then emitted as valueChanged(), so the two do not set each other off
 * in a loop. The value pair for undo is recorded along the way, with the old value read from the
 * slider, which also answers value(). An event filter on both controls keeps stray wheel turns
 * from changing the number.
 */
#include "toolpanels/selectors/intselector.h"

#include "canvas/workplaceview.h"

#include "uilib/widgets/cslider.h"
#include "uilib/widgets/cspinbox.h"
#include "uilib/widgets/cwidgettext.h"

#include <QBoxLayout>
#include <QKeyEvent>

class IntSelector::Private
{
public:
    CWidgetText *title = nullptr;
    CSlider *slider = nullptr;
    CSpinBox *spinBox = nullptr;
    TypeSlider mode = Default;
};

IntSelector::IntSelector(QWidget *parent)
    : InterfaceSelector(parent)
    , d(new Private)
{
    d->title = new CWidgetText(1078, this);
    d->slider = new CSlider(37, Qt::Horizontal, this);
    d->spinBox = new CSpinBox(1062, this);
    // StrongFocus leaves out the wheel, so a wheel turn cannot give the box the focus that
    // eventFilter() asks for.
    d->spinBox->setFocusPolicy(Qt::StrongFocus);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(4, 0, 0, 0);
    titleRow->setSpacing(0);
    titleRow->addWidget(d->title);
    layout->addLayout(titleRow);
    auto *controlRow = new QHBoxLayout;
    controlRow->setContentsMargins(0, 0, 0, 0);
    controlRow->setSpacing(10);
    controlRow->addWidget(d->slider);
    controlRow->addWidget(d->spinBox);
    layout->addLayout(controlRow);

    connect(d->slider, &QAbstractSlider::sliderPressed, this, [this] {
        // Taken once, at the press; the moves that follow set only newValue. A drag from 10 to 40
        // ends with 10 and 40, not 39 and 40.
        oldValue = d->slider->value();
        emit handleHeld(true);
    });
    connect(d->slider, &QAbstractSlider::sliderReleased, this, [this] { emit handleHeld(false); });
    connect(d->slider, &QAbstractSlider::valueChanged, this, [this](int v) {
        newValue = v;
        setSpinBoxValueSilently(d->spinBox, v);
        emit valueChanged(v);
    });
    connect(d->spinBox, &CSpinBox::intValueChanged, this, [this](int v) {
        // The slider still holds the previous number here, so it must be read before it is
        // updated.
        oldValue = d->slider->value();
        newValue = v;
        setSliderValueSilently(d->slider, v);
        emit valueChanged(v);
    });

    d->slider->installEventFilter(this);
    d->spinBox->installEventFilter(this);
}

IntSelector::~IntSelector() = default;

// Loading a value leaves oldValue and newValue alone, unlike setValueSilently().
void IntSelector::setValue(const QVariant &value)
{
    bool ok = false;
    const int v = value.toInt(&ok);
    if (!ok)
        return;
    setSpinBoxValueSilently(d->spinBox, v);
    setSliderValueSilently(d->slider, v);
}

void IntSelector::setTitle(const QString &title)
{
    d->title->setVisible(!title.isEmpty());
    if (!title.isEmpty())
        d->title->setText(title);
}

void IntSelector::setIntValue(int value)
{
    d->spinBox->setValue(value);
}

void IntSelector::setValueSilently(int value)
{
    oldValue = d->slider->value();
    newValue = value;
    setSpinBoxValueSilently(d->spinBox, value);
    setSliderValueSilently(d->slider, value);
}

int IntSelector::value() const
{
    return d->slider->value();
}

void IntSelector::setMinimum(int minimum)
{
    d->slider->setMinimum(minimum);
    d->spinBox->setMinimum(minimum);
}

void IntSelector::setMaximum(int maximum)
{
    d->slider->setMaximum(maximum);
    d->spinBox->setMaximum(maximum);
}

// Default changes neither the suffix nor the ranges.
void IntSelector::setMode(TypeSlider mode)
{
    d->mode = mode;
    if (mode == Percent) {
        d->spinBox->setSuffix(QStringLiteral("%"));
        d->slider->setRange(0, 100);
        d->spinBox->setRange(0, 100);
    } else if (mode == Degree) {
        d->spinBox->setSuffix(QStringLiteral("°"));
        d->slider->setRange(-180, 180);
        d->spinBox->setRange(-180, 180);
    }
    // Brings the box to the slider's number, which the new range may have clamped: 150 becomes 100
    // in Percent.
    d->spinBox->setValue(d->slider->value());
}

IntSelector::TypeSlider IntSelector::mode() const
{
    return d->mode;
}

void IntSelector::setCenteredScale(int tickCount)
{
    d->slider->setTickCount(tickCount);
    d->slider->setTickSize(QSize(2, 24), 0);
    d->slider->setRange(-10, 10);
    d->spinBox->setRange(-10, 10);
}

bool IntSelector::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->spinBox) {
        // Returning true keeps the event from the box, so a wheel turn over it changes nothing
        // until it has the focus.
        if (event->type() == QEvent::Wheel && !d->spinBox->hasFocus())
            return true;
        if (event->type() == QEvent::KeyRelease && d->spinBox->hasFocus()
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            // Escape hands the keys back to the canvas.
            if (WorkplaceView *view = WorkplaceView::instance())
                view->setFocus();
        }
    } else if (watched == d->slider && event->type() == QEvent::Wheel) {
        // The slider gets no wheel events, even with the focus.
        return true;
    }
    return InterfaceSelector::eventFilter(watched, event);
}
