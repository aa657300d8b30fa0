/*
 * Paints a looping colour sweep, driven by an endless animation whose value shifts a gradient
 * across the widget, and places that widget at the foot of the library's start screen. The
 * animation moves only while events are processed, so long work on the GUI thread calls keepAlive
 * between its steps to pump them. Both keepAlive and showSplash do nothing when the application
 * object is not a CApplicaiton.
 */
#include "app/splash/splashprogressbar.h"

#include "uilib/application/capplicaiton.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QThread>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int keepAliveIntervalMs = 33;

CApplicaiton *application()
{
    return dynamic_cast<CApplicaiton *>(QCoreApplication::instance());
}

} // namespace

class SplashProgressBar::Private
{
public:
    QColor centerColor{0xFF, 0xEA, 0x00};
    QColor edgeColor{0xFF, 0xA1, 0x35};
    QVariantAnimation animation;
};

SplashProgressBar::SplashProgressBar(QWidget *parent)
    : QWidget(parent)
    , d(new Private)
{
    setFixedHeight(8);
    d->animation.setDuration(2000);
    // Both ends real numbers: for an int end Qt has no interpolator and the
    // band would stand still until the end of each loop.
    d->animation.setStartValue(0.0);
    d->animation.setEndValue(1.0);
    d->animation.setLoopCount(-1);
    connect(&d->animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    d->animation.start();
}

SplashProgressBar::~SplashProgressBar() = default;

void SplashProgressBar::keepAlive()
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    const CApplicaiton *app = application();
    if (!app || !app->isStartScreenVisible())
        return;
    // Never started: the first call pumps at once.
    static QElapsedTimer sinceLastPump;
    // With the last pump ending at 0 ms, a call at 10 ms returns here and one at 40 ms pumps
    // again.
    if (sinceLastPump.isValid() && !sinceLastPump.hasExpired(keepAliveIntervalMs))
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    // Restarted after the pump, so a slow repaint does not use up the interval before the next
    // one.
    sinceLastPump.start();
}

QVariantAnimation *SplashProgressBar::animation() const
{
    return &d->animation;
}

void SplashProgressBar::paintEvent(QPaintEvent *)
{
    // For a width of 400, x = 0 puts the centre colour at 200 and x = 0.25 at 300. At x = 1 it
    // lies at 600 with its mirror image at 200, so the loop restarts without a jump.
    const qreal x = d->animation.currentValue().toReal();
    const qreal w = width();
    // Reflected beyond its ends, so the band comes back in from the left.
    QLinearGradient gradient(x * w, 0, w + x * w, 0);
    gradient.setSpread(QGradient::ReflectSpread);
    gradient.setColorAt(0, d->edgeColor);
    gradient.setColorAt(0.5, d->centerColor);
    gradient.setColorAt(1, d->edgeColor);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    // Half the fixed height of 8 gives a radius of 4, which makes the ends round.
    const int radius = height() / 2;
    painter.drawRoundedRect(rect(), radius, radius, Qt::AbsoluteSize);
}

void showSplash(int minimumShowTime, bool autoFinish)
{
    CApplicaiton *app = application();
    if (!app)
        return;
    QWidget *screen = app->showStartScreen(QStringLiteral(":/splash.svg"), minimumShowTime, 0, 0, 0,
                                           QStringLiteral("Segoe UI Semibold"), 28, autoFinish, QPoint(),
                                           QPoint(50, 104), Qt::transparent, Qt::black, true);
    if (!screen)
        return;
    auto *layout = new QVBoxLayout(screen);
    // The stretch takes the free height and so pushes the bar to the bottom.
    layout->addStretch();
    layout->setContentsMargins(28, 0, 28, 28);
    layout->addWidget(new SplashProgressBar(screen));
}
