/*
 * A splash screen that draws two texts over its picture and drives itself with a single-shot timer
 * that each tick restarts. The constructor picks a screen, works out the text rectangles in
 * logical pixels and starts the timer; a tick builds the loading text, repaints and checks the
 * elapsed time. Once the minimum time is over, the tick closes the screen or, with auto finish,
 * shows the main window and hands over to it. If there is no main window at that moment, ticking
 * goes on and finishWith can end it.
 */
#include "uilib/windows/cstartscreen.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include "uilib/services/csystemtools.h"
#include "uilib/windows/cwindow.h"

struct CStartScreen::Private
{
    // Copied to the stack in tick, where it tells whether the object, and d with it, still exists
    // after a call that may run other code.
    QPointer<CStartScreen> self;
    QString loadingText;
    QColor loadingColor;
    QRect loadingRect;
    QString versionText;
    QColor versionColor;
    QRect versionRect;
    bool versionAtLeft = true;
    QTimer tickTimer;
    QElapsedTimer shownSince;
    int tickInterval = 0;
    int minimumShowTime = 0;
    int firstDotCount = 0;
    int maxDotCount = 0;
    int dotCount = 0;
    bool autoFinish = false;
    bool minimumTimeReached = false;
};

CStartScreen::CStartScreen(const QRect &area, const QPixmap &picture, const QString &version, int minimumShowTime,
                           int tickInterval, int firstDotCount, int maxDotCount, bool autoFinish,
                           const QPoint &loadingOffset, const QPoint &versionOffset, const QColor &loadingColor,
                           const QColor &versionColor, bool versionAtLeft)
    : QSplashScreen(picture)
    , d(new Private)
{
    d->self = this;

    QRect target = area;
    QScreen *found = nullptr;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        if (screen->availableGeometry().contains(area.center())) {
            found = screen;
            break;
        }
    }
    QScreen *primary = QGuiApplication::primaryScreen();
    // An area whose centre lies on no screen is replaced by the primary screen's, so the splash
    // does not open out of sight.
    if (!found && primary)
        target = primary->availableGeometry();
    const double ratio = found ? found->devicePixelRatio() : primary ? primary->devicePixelRatio() : 1.0;

    // The picture's size is in device pixels, the texts are placed in logical ones: 900x600 at
    // ratio 1.5 gives 600x400. Fractions are rounded outwards.
    const QRect base = QRectF(0, 0, picture.width() / ratio, picture.height() / ratio).toAlignedRect();
    d->loadingColor = loadingColor.isValid() ? loadingColor : QColor(Qt::white);
    d->versionColor = versionColor.isValid() ? versionColor : QColor(Qt::white);

    // The offset is the distance from the left and bottom edges; (0, 0) counts as not given. In a
    // 600x400 base the default leaves a 495x354 rectangle starting at x = 105.
    const QPoint loading = loadingOffset.isNull() ? QPoint(105, 46) : loadingOffset;
    d->loadingRect = base.adjusted(loading.x(), 0, 0, -loading.y());
    d->versionText = QStringLiteral("v%1").arg(version, 0, QLatin1Char(' '));
    if (versionOffset.isNull())
        d->versionRect = base.adjusted(0, 0, -20, -20);
    else if (versionAtLeft)
        d->versionRect = base.adjusted(versionOffset.x(), 0, 0, -versionOffset.y());
    else
        d->versionRect = base.adjusted(0, 0, -versionOffset.x(), -versionOffset.y());
    d->versionAtLeft = versionAtLeft;

    d->tickInterval = tickInterval;
    d->minimumShowTime = minimumShowTime;
    d->firstDotCount = firstDotCount;
    d->maxDotCount = maxDotCount;
    d->dotCount = firstDotCount;
    d->autoFinish = autoFinish;

    d->shownSince.start();
    d->tickTimer.setSingleShot(true);
    // The timer fires from the event loop, so the connect at the end of the constructor is still
    // in time.
    d->tickTimer.start(0);

    setAttribute(Qt::WA_DeleteOnClose);
    if (target.isValid())
        move(target.center() - rect().center());
    connect(&d->tickTimer, &QTimer::timeout, this, &CStartScreen::tick, Qt::DirectConnection);
}

CStartScreen::~CStartScreen()
{
    delete d;
    d = nullptr;
}

QString CStartScreen::loadingText() const
{
    return d->loadingText;
}

QString CStartScreen::versionText() const
{
    return d->versionText;
}

QRect CStartScreen::loadingRect() const
{
    return d->loadingRect;
}

QRect CStartScreen::versionRect() const
{
    return d->versionRect;
}

void CStartScreen::tick()
{
    QPointer<CStartScreen> self = d->self;
    d->loadingText = QStringLiteral("Loading%1").arg(QString(qMax(0, d->dotCount), QLatin1Char('.')), 0,
                                                    QLatin1Char(' '));
    // With a first count of 1 and a maximum of 3 the ticks show 1, 2, 3, 1 dots.
    if (++d->dotCount > d->maxDotCount)
        d->dotCount = d->firstDotCount;
    repaint();
    if (!self)
        return;

    // The flag lets this branch run once; later ticks only animate.
    if (d->shownSince.elapsed() >= d->minimumShowTime && !d->minimumTimeReached) {
        d->minimumTimeReached = true;
        if (d->autoFinish) {
            CSystemTools *tools = CSystemTools::instance();
            if (CWindow *window = tools ? tools->mainWindow() : nullptr) {
                CWindow::showWindow(window, CWindow::NoChange);
                // Showing the main window may have destroyed this object, so finish is called only
                // if it survived. The return then leaves the timer stopped and touches no member.
                if (self)
                    finish(window);
                return;
            }
        } else {
            close();
            return;
        }
    }
    // Restarted only after the work is done, so slow repaints do not make ticks pile up.
    d->tickTimer.start(d->tickInterval);
}

void CStartScreen::finishWith(QWidget *window)
{
    if (!d->minimumTimeReached)
        return;
    // Stopped first, so that no tick runs while the window is being shown.
    d->tickTimer.stop();
    if (window) {
        CWindow::showWindow(window, CWindow::NoChange);
        finish(window);
    } else {
        close();
    }
}

void CStartScreen::drawContents(QPainter *painter)
{
    if (d->loadingColor.alpha() > 0) {
        painter->setPen(d->loadingColor);
        painter->drawText(d->loadingRect, Qt::AlignLeft | Qt::AlignBottom, d->loadingText);
    }
    if (d->versionColor.alpha() > 0) {
        painter->setPen(d->versionColor);
        painter->drawText(d->versionRect, Qt::AlignBottom | (d->versionAtLeft ? Qt::AlignLeft : Qt::AlignRight),
                          d->versionText);
    }
}
