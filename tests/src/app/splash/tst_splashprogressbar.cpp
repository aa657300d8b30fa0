/*
 * Checks the start screen's progress bar: the colours it paints at fixed moments of its animation,
 * its place on the start screen, and how often keepAlive lets waiting events through. The slots
 * depend on their order, which is the order of declaration: the test without a start screen runs
 * first, startScreenCarriesTheBar then puts the screen up and leaves it there, and the last test
 * needs it visible. A Receiver with posted events shows whether a call to keepAlive handled
 * events.
 */
#include "app/splash/splashprogressbar.h"
#include "uilib/application/capplicaiton.h"
#include "uilib/settings/csettingsstorage.h"

#include <QTemporaryDir>
#include <QVariantAnimation>
#include <QtTest>

namespace {

// Null if the application object were of another type; the main function below creates the right
// one before any test runs.
CApplicaiton *app()
{
    return dynamic_cast<CApplicaiton *>(QCoreApplication::instance());
}

// Counts the posted events that reach it.
class Receiver : public QObject
{
public:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++received;
        return true;
    }
    // The event queue takes over the event. It is counted only once something processes posted
    // events, which is what tells a pump from a call that did nothing.
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
    int received = 0;
};

// 40 ms leaves a margin over the 33 ms interval. Sleeping does not process events, so one posted
// earlier is still waiting when keepAlive is called.
void waitPastInterval(const QElapsedTimer &sincePump)
{
    while (sincePump.elapsed() < 40)
        QTest::qSleep(5);
}

// The tolerance of 6 allows for sampling a few pixels beside the exact gradient points. At x = 2
// green is about 1 above the edge colour. Opacity has to be exact.
bool near(QRgb pixel, const QColor &expected)
{
    return qAbs(qRed(pixel) - expected.red()) <= 6 && qAbs(qGreen(pixel) - expected.green()) <= 6
           && qAbs(qBlue(pixel) - expected.blue()) <= 6 && qAlpha(pixel) == 255;
}

const QColor edge(0xFF, 0xA1, 0x35);
const QColor centre(0xFF, 0xEA, 0x00);

} // namespace

class TestSplashProgressBar : public QObject
{
    Q_OBJECT

private slots:
    void gradient_data();
    void gradient();
    void keepAliveWithoutStartScreenDoesNothing();
    void startScreenCarriesTheBar();
    void keepAlivePumpsAtMostEvery33ms();
};

void TestSplashProgressBar::gradient_data()
{
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("x");
    QTest::addColumn<QColor>("colour");

    // At the start the band sits in the middle of the bar.
    QTest::newRow("start, left end") << 0 << 2 << edge;
    QTest::newRow("start, middle") << 0 << 200 << centre;
    QTest::newRow("start, right end") << 0 << 397 << edge;
    // Half way: the gradient runs from 200 to 600, reflected left of 200.
    QTest::newRow("half, gradient start") << 1000 << 200 << edge;
    QTest::newRow("half, centre") << 1000 << 397 << centre;
    // Reflected at 200, x = 2 shows the colour of x = 398, next to the centre at 400. In the same
    // way x = 100 shows that of x = 300, half way from edge to centre, hence the averaged colour
    // in the next row.
    QTest::newRow("half, reflected centre") << 1000 << 2 << centre;
    QTest::newRow("half, reflected quarter")
        << 1000 << 100 << QColor(0xFF, (0xA1 + 0xEA) / 2, (0x35 + 0x00) / 2);
}

void TestSplashProgressBar::gradient()
{
    QFETCH(int, time);
    QFETCH(int, x);
    QFETCH(QColor, colour);

    SplashProgressBar bar;
    QCOMPARE(bar.height(), 8);
    bar.resize(400, 8);
    // Paused first, so that running time cannot move the band between setting the moment and
    // painting it.
    bar.animation()->pause();
    bar.animation()->setCurrentTime(time);
    // The value runs evenly from 0 to 1 over 2000 ms: 1000 ms gives 0.5, which moves the gradient
    // by 200 of the 400 pixels.
    QCOMPARE(bar.animation()->currentValue().toReal(), time / 2000.0);

    QImage image(400, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Without the flag for the window background nothing is painted behind the bar, so the corners
    // keep the transparent fill that is checked below.
    bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QRgb pixel = image.pixel(x, 4);
    QVERIFY2(near(pixel, colour), qPrintable(QColor(pixel).name() + " instead of " + colour.name()));
    // Rounded ends with radius 4: the corners stay empty.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(399, 7)), 0);
}

void TestSplashProgressBar::keepAliveWithoutStartScreenDoesNothing()
{
    QVERIFY(!app()->isStartScreenVisible());
    Receiver receiver;
    receiver.post();
    SplashProgressBar::keepAlive();
    QCOMPARE(receiver.received, 0);
    // Delivering the event by hand shows that it was still queued and had not been lost.
    QCoreApplication::sendPostedEvents(&receiver);
    QCOMPARE(receiver.received, 1);
}

void TestSplashProgressBar::startScreenCarriesTheBar()
{
    showSplash(2000, true);
    QWidget *screen = app()->startScreen();
    QVERIFY(screen);
    QVERIFY(app()->isStartScreenVisible());
    auto *bar = screen->findChild<SplashProgressBar *>();
    QVERIFY(bar);
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    QTRY_VERIFY(bar->isVisible());
    // A margin of 28 on the left, on the right and below, with the bar 8 high: on a screen 400
    // high it would start at y = 364.
    QCOMPARE(bar->geometry(), QRect(28, screen->height() - 28 - 8, screen->width() - 56, 8));
    QCOMPARE(bar->animation()->state(), QAbstractAnimation::Running);
    QCOMPARE(bar->animation()->duration(), 2000);
    QCOMPARE(bar->animation()->loopCount(), -1);

    // A still frame with the band a little left of the middle.
    bar->animation()->pause();
    bar->animation()->setCurrentTime(700);
    // The picture is for looking at; only the success of saving it is checked.
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("startscreen.png"));
    QVERIFY(screen->grab().save(path));
    bar->animation()->resume();
}

void TestSplashProgressBar::keepAlivePumpsAtMostEvery33ms()
{
    QVERIFY(app()->isStartScreenVisible());
    Receiver receiver;
    QElapsedTimer sincePump;

    // The first call with the start screen up pumps at once.
    receiver.post();
    SplashProgressBar::keepAlive();
    sincePump.start();
    QCOMPARE(receiver.received, 1);

    // Right after a pump nothing happens. (A machine too slow to call again
    // within 25 ms proves nothing here.)
    receiver.post();
    SplashProgressBar::keepAlive();
    // The time is read after the call, so under 25 ms proves that the call itself came inside the
    // interval.
    if (sincePump.elapsed() < 25)
        QCOMPARE(receiver.received, 1);

    // Past 33 ms it pumps again.
    waitPastInterval(sincePump);
    SplashProgressBar::keepAlive();
    // Two in either case: if the slow path above already delivered the second event, no third one
    // was posted.
    QCOMPARE(receiver.received, 2);
}

// Written out because the tests need a CApplicaiton with settings, which the QtTest main macros do
// not create.
int main(int argc, char **argv)
{
    CApplicaiton application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vorlin Photo Editor"));
    // The start screen shows it.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.1.3"));
    QTemporaryDir dir;
    // The start screen reads its screen from the settings.
    application.setSettings(new CSettingsStorage(dir.filePath(QStringLiteral("settings.ini")),
                                                 QSettings::IniFormat, &application));
    TestSplashProgressBar test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_splashprogressbar.moc"
