/*
 * Exercises the start screen widget through its public accessors: the cycling loading text, the
 * closing at the minimum show time, the text rectangles and the placement. The tests build their
 * screens with makeScreen, which supplies a black 300x200 picture and a version, so the expected
 * rectangles can be worked out from those sizes. Tests in which the screen closes itself hold it
 * in a QPointer and wait for null; the others own it through a QScopedPointer. The behaviour runs
 * on timers, so the checks poll the event loop instead of expecting a result straight after
 * show().
 */
#include <QtTest>

#include <QScreen>

#include "../themedtestmain.h"
#include "uilib/windows/cstartscreen.h"

namespace {

QPixmap picture()
{
    QPixmap pixmap(300, 200);
    pixmap.fill(Qt::black);
    return pixmap;
}

// The caller owns the returned screen. A default QRect has no width or height and is therefore not
// valid, so leaving out the area means the whole primary screen.
CStartScreen *makeScreen(int minimumShowTime, int tickInterval, int first, int max, bool autoFinish,
                         const QPoint &loadingOffset = QPoint(), const QColor &loadingColor = QColor(),
                         const QRect &area = QRect())
{
    const QRect where = area.isValid() ? area : QGuiApplication::primaryScreen()->geometry();
    return new CStartScreen(where, picture(), QStringLiteral("1.1.3"), minimumShowTime, tickInterval, first, max,
                            autoFinish, loadingOffset, QPoint(), loadingColor, QColor(), true);
}

// Looks for an exact match, so blended edge pixels of a glyph do not count. QRect's bottom() and
// right() are still inside the rectangle, hence the <= in both loops; the area must lie within the
// image.
bool hasColor(const QImage &image, const QRect &area, const QColor &color)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == color)
                return true;
    return false;
}

} // namespace

// QtTest runs the private slots as tests; a slot ending in _data fills the rows for its namesake.
class TestStartScreen : public QObject
{
    Q_OBJECT

private slots:
    void dots_data();
    void dots();
    void closesByItselfWithoutAutoFinish();
    void finishWithBeforeMinimumTime();
    void rectsFromOffsets_data();
    void rectsFromOffsets();
    void loadingColour();
    void areaOnNoScreen();
};

void TestStartScreen::dots_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("max");
    QTest::addColumn<QStringList>("expected");
    // The lists run past the maximum to show the wrap: from three dots the text returns to the
    // first count, here none, and not to one dot.
    QTest::newRow("0 to 3") << 0 << 3
                            << QStringList{"Loading", "Loading.", "Loading..", "Loading...", "Loading", "Loading."};
    QTest::newRow("1 to 2") << 1 << 2 << QStringList{"Loading.", "Loading..", "Loading.", "Loading.."};
    // With the maximum below the first count the text stays put. The test compares just the first
    // entry of this list.
    QTest::newRow("max below first") << 2 << 1 << QStringList{"Loading..", "Loading..", "Loading.."};
}

void TestStartScreen::dots()
{
    QFETCH(int, first);
    QFETCH(int, max);
    QFETCH(QStringList, expected);
    // The minimum time far outlasts the five second loop below, so the screen cannot close and
    // delete itself while the scoped pointer owns it.
    QScopedPointer<CStartScreen> screen(makeScreen(100000, 20, first, max, false));
    screen->show();
    // Ticks come every 20 ms; a look every millisecond sees each text.
    QStringList texts;
    QElapsedTimer clock;
    clock.start();
    while (texts.size() < expected.size() && clock.elapsed() < 5000) {
        QTest::qWait(1);
        const QString text = screen->loadingText();
        // A text is recorded only when it differs from the last one, so many looks within one tick
        // add a single entry. An empty text is skipped.
        if (!text.isEmpty() && (texts.isEmpty() || texts.last() != text))
            texts << text;
        // A text that does not change never fills the list of three, so after 200 ms, about ten
        // ticks, the loop gives up waiting for a second one.
        if (max < first && clock.elapsed() > 200)
            break;
    }
    if (max < first)
        expected = expected.mid(0, 1);
    QCOMPARE(texts, expected);
}

void TestStartScreen::closesByItselfWithoutAutoFinish()
{
    QElapsedTimer clock;
    clock.start();
    // The clock starts before the screen is built, so the measured time includes the whole life of
    // the screen. The QPointer turns null on deletion, which WA_DeleteOnClose ties to closing.
    QPointer<CStartScreen> screen = makeScreen(100, 10, 0, 3, false);
    QVERIFY(screen->testAttribute(Qt::WA_DeleteOnClose));
    screen->show();
    // Not before the minimum time: a lower bound, which load cannot break.
    QTRY_VERIFY(!screen);
    QVERIFY2(clock.elapsed() >= 100, qPrintable(QString::number(clock.elapsed())));
}

void TestStartScreen::finishWithBeforeMinimumTime()
{
    QPointer<CStartScreen> screen = makeScreen(300, 10, 0, 3, false);
    screen->show();
    QWidget window;
    screen->finishWith(&window);
    // 50 ms is well inside the minimum of 300 ms: an early finishWith() must neither close the
    // screen nor show the window yet.
    QTest::qWait(50);
    QVERIFY(screen && screen->isVisible());
    QVERIFY(!window.isVisible());
    // Without auto finish it still closes at the minimum time.
    QTRY_VERIFY(!screen);
}

void TestStartScreen::rectsFromOffsets_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QRect>("rect");
    // A zero offset selects the built-in margins, 105 from the left and 46 from the bottom.
    // Otherwise x moves the left edge and y comes off the height: (10, 20) gives a width of 300 -
    // 10 = 290 and a height of 200 - 20 = 180.
    QTest::newRow("default") << QPoint(0, 0) << QRect(105, 0, 300 - 105, 200 - 46);
    QTest::newRow("(0, 1) as given") << QPoint(0, 1) << QRect(0, 0, 300, 199);
    QTest::newRow("(10, 20)") << QPoint(10, 20) << QRect(10, 0, 290, 180);
}

void TestStartScreen::rectsFromOffsets()
{
    QFETCH(QPoint, offset);
    QFETCH(QRect, rect);
    // The screen is never shown here; the rectangles must be right straight after construction.
    QScopedPointer<CStartScreen> screen(makeScreen(1000, 100, 0, 3, false, offset));
    QCOMPARE(screen->loadingRect(), rect);
    QCOMPARE(screen->versionRect(), QRect(0, 0, 280, 180));
    QCOMPARE(screen->versionText(), QStringLiteral("v1.1.3"));
}

void TestStartScreen::loadingColour()
{
    // Both colours look like "nothing", but only the first is invalid and falls back to white. The
    // second is a valid, fully transparent colour and must be honoured, leaving no white text.
    for (const QColor &color : {QColor(), QColor(0, 0, 0, 0)}) {
        // Equal first and maximum counts keep the text at three dots, so the grab does not depend
        // on the moment it is taken.
        QScopedPointer<CStartScreen> screen(makeScreen(100000, 100000, 3, 3, false, QPoint(), color));
        QFont font;
        font.setPixelSize(28);
        screen->setFont(font);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.data()));
        QTRY_COMPARE(screen->loadingText(), QStringLiteral("Loading..."));
        const QImage image = screen->grab().toImage();
        QCOMPARE(hasColor(image, screen->loadingRect(), Qt::white), !color.isValid());
        // The picture is kept for viewing only: the result of save() is ignored, so a folder that
        // cannot be written does not fail the test.
        if (!color.isValid())
            image.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("startscreen.png")));
    }
}

void TestStartScreen::areaOnNoScreen()
{
    // Its size makes this rectangle valid, so makeScreen passes it on instead of using the primary
    // screen. The fallback to the centre of the available area is thus the widget's own.
    const QRect away(-100000, -100000, 10, 10);
    QScopedPointer<CStartScreen> screen(makeScreen(1000, 100, 0, 3, false, QPoint(), QColor(), away));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(screen->geometry().center(), available.center());
}

UILIB_THEMED_TEST_MAIN(TestStartScreen)
#include "tst_cstartscreen.moc"
