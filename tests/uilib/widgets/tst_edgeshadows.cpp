/*
 * Tests the shadow lines drawn along the edges of a widget, alone and as used by a scroll area.
 * The placement test attaches a line straight to a target; the others go through a fixture that
 * puts fixed-size content in a scroll area and reaches the lines by edge. Automatic edges show a
 * line only while content is hidden beyond that edge, and the tests drive them through the scroll
 * bar and by showing and hiding the area. Painting is checked through pixel alpha and through the
 * pixmap cache that lines of the same look share.
 */
#include <QtTest>

#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "../themedtestmain.h"
#include "uilib/cache/cresourcecache.h"
#include "uilib/widgets/cchadowline.h"
#include "uilib/widgets/cscrollarea.h"
#include "uilib/widgets/cshadowinner.h"

namespace {

// A 300 x 400 area over content of the given height, inside a window.
struct Fixture
{
    explicit Fixture(int contentHeight)
    {
        window.resize(300, 400);
        area = new CScrollArea(-1, &window);
        area->setGeometry(0, 0, 300, 400);
        // With both bars off, none of the 300 x 400 area is given up to a scroll bar, and the bar
        // objects can still be driven from code.
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        content = new QWidget;
        content->setFixedSize(300, contentHeight);
        // setWidget() takes ownership of the content, and the area belongs to the window, so the
        // fixture deletes neither.
        area->setWidget(content);
    }
    CChadowLine *line(Qt::Edge edge) const { return area->shadowInner()->line(edge); }
    // Edges in `autoEdges` get lines that come and go with the scroll position. Passing {} gives
    // lines that stay visible, which the painting tests rely on.
    void addLines(Qt::Edges autoEdges = Qt::TopEdge | Qt::BottomEdge)
    {
        area->shadowInner()->setEdges(Qt::TopEdge | Qt::BottomEdge, -1, autoEdges);
        for (Qt::Edge edge : {Qt::TopEdge, Qt::BottomEdge}) {
            // setEdges() makes new lines, so size and colour have to be set again after each call.
            line(edge)->setShadowSize(20);
            line(edge)->setColor(QColor(0, 0, 0, 120));
        }
    }
    QWidget window;
    CScrollArea *area;
    QWidget *content;
};

bool isRunning(CChadowLine *line)
{
    // A line may have no animator; that counts as not running.
    return line->visibilityAnimator() && line->visibilityAnimator()->isRunning();
}

} // namespace

class TestEdgeShadows : public QObject
{
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void contentThatFitsHidesAutoLines();
    void linesFollowTheScrollPosition();
    void hiddenAreaShowsNoLines();
    void setEdgesReplacesTheLines();
    void insideLineIsDarkestAtTheEdge();
    void imagesAreSharedPerRatio();
    void clicksPassThroughTheLines();
};

void TestEdgeShadows::placement_data()
{
    QTest::addColumn<int>("edge");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QRect>("expected");
    // Target at (10, 30, 300, 400), shadow size 20.
    QTest::newRow("top outside") << int(Qt::TopEdge) << 1 << QRect(10, 10, 300, 20);
    QTest::newRow("top inside") << int(Qt::TopEdge) << 2 << QRect(10, 30, 300, 20);
    QTest::newRow("left outside") << int(Qt::LeftEdge) << 1 << QRect(-10, 30, 20, 400);
    QTest::newRow("left inside") << int(Qt::LeftEdge) << 2 << QRect(10, 30, 20, 400);
    // The target's right side is at 10 + 300 = 310. The outside line starts there, and the inside
    // line ends there, so it starts at 310 - 20 = 290.
    QTest::newRow("right outside") << int(Qt::RightEdge) << 1 << QRect(310, 30, 20, 400);
    QTest::newRow("right inside") << int(Qt::RightEdge) << 2 << QRect(290, 30, 20, 400);
    QTest::newRow("bottom outside") << int(Qt::BottomEdge) << 1 << QRect(10, 430, 300, 20);
    QTest::newRow("bottom inside") << int(Qt::BottomEdge) << 2 << QRect(10, 410, 300, 20);
}

void TestEdgeShadows::placement()
{
    QFETCH(int, edge);
    QFETCH(int, mode);
    QFETCH(QRect, expected);
    QWidget parent;
    parent.resize(400, 500);
    auto *target = new QWidget(&parent);
    // Starts at the origin and is moved only after the line exists, so the expected geometry can
    // come only from following the move.
    target->setGeometry(0, 0, 300, 400);
    parent.show();
    // Owns the target and the line by the end of the test, and deletes them when it goes out of
    // scope.
    QWidget other;
    auto *line = new CChadowLine(-1, Qt::Edge(edge), mode, target, false);
    // Qt doesn't show a child added to a visible parent by itself, so the line must have shown
    // itself during construction.
    QVERIFY(line->isVisible());
    // The line is a sibling of its target, not a child; a child would be clipped to the target and
    // could not be seen outside it.
    QCOMPARE(line->parentWidget(), &parent);
    QVERIFY(line->testAttribute(Qt::WA_TransparentForMouseEvents));
    line->setShadowSize(20);
    target->move(10, 30);
    QCOMPARE(line->geometry(), expected);
    // The line follows the target to a new parent.
    target->setParent(&other);
    QCOMPARE(line->parentWidget(), &other);
}

void TestEdgeShadows::contentThatFitsHidesAutoLines()
{
    // 300 px of content in a 400 px area leaves nothing to scroll to, so neither edge hides
    // anything.
    Fixture f(300);
    f.addLines();
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QVERIFY(!f.line(Qt::TopEdge)->isVisible());
    QVERIFY(!f.line(Qt::BottomEdge)->isVisible());
}

void TestEdgeShadows::linesFollowTheScrollPosition()
{
    // Content 1000 px high in a 400 px area: at the start there is more below and nothing above.
    Fixture f(1000);
    f.addLines();
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    CChadowLine *top = f.line(Qt::TopEdge);
    CChadowLine *bottom = f.line(Qt::BottomEdge);
    // Showing applies the state at once.
    QVERIFY(!top->isVisible());
    QVERIFY(bottom->isVisible());
    QVERIFY(!isRunning(bottom));
    // The line lies inside the bottom edge: 400 - 20 = 380.
    QCOMPARE(bottom->geometry(), QRect(0, 380, 300, 20));

    QScrollBar *bar = f.area->verticalScrollBar();
    // A single step away from the top is enough. The checks after it run with no turn of the event
    // loop, so the line must react within setValue() itself.
    bar->setValue(bar->singleStep());
    QVERIFY(top->isVisible());
    QVERIFY(isRunning(top));
    QVERIFY(bottom->isVisible());

    bar->setValue(bar->maximum());
    // The line stays on screen while it fades out, so its disappearance has to be waited for.
    QVERIFY(isRunning(bottom));
    QTRY_VERIFY(!bottom->isVisible());
    QVERIFY(top->isVisible());
}

void TestEdgeShadows::hiddenAreaShowsNoLines()
{
    Fixture f(1000);
    f.addLines();
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    CChadowLine *bottom = f.line(Qt::BottomEdge);
    QVERIFY(bottom->isVisible());
    f.area->hide();
    QVERIFY(!bottom->isVisible());

    // The content changes while another page is shown in the area's place.
    QScrollBar *bar = f.area->verticalScrollBar();
    // A new range would normally make the lines work out their visibility again; while the area is
    // hidden that must not bring any of them up.
    bar->setRange(0, bar->maximum() + 100);
    QVERIFY(!bottom->isVisible());
    QVERIFY(!f.line(Qt::TopEdge)->isVisible());

    f.area->show();
    // The scroll value is still 0, so only the bottom line returns, and it does so at once.
    QVERIFY(bottom->isVisible());
    QVERIFY(!f.line(Qt::TopEdge)->isVisible());
}

void TestEdgeShadows::setEdgesReplacesTheLines()
{
    Fixture f(1000);
    f.addLines();
    // QPointer turns null when the object is destroyed. No event loop runs before the check, so
    // the old line must be deleted directly and not by deleteLater().
    QPointer<CChadowLine> old = f.line(Qt::TopEdge);
    f.addLines();
    QVERIFY(!old);
    QVERIFY(f.line(Qt::TopEdge));
    QCOMPARE(f.area->shadowInner()->edges(), Qt::TopEdge | Qt::BottomEdge);
    f.area->shadowInner()->setEdges(Qt::LeftEdge, -1, {});
    QCOMPARE(f.area->shadowInner()->edges(), Qt::Edges(Qt::LeftEdge));
    // Asking for an edge that has no line gives null.
    QVERIFY(!f.line(Qt::TopEdge));
}

void TestEdgeShadows::insideLineIsDarkestAtTheEdge()
{
    Fixture f(1000);
    f.addLines({});
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    CChadowLine *top = f.line(Qt::TopEdge);
    QVERIFY(top->isVisible());
    QImage image(top->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Empty render flags leave out the window background, so the alpha read below is that of the
    // shadow alone.
    top->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    // Sampled halfway along the 300 px line, away from the faded ends. Row 0 touches the area's
    // edge and the last row lies furthest in.
    const int edge = image.pixelColor(150, 0).alpha();
    const int inner = image.pixelColor(150, image.height() - 1).alpha();
    QVERIFY2(edge > inner && edge > 0, qPrintable(QStringLiteral("%1 %2").arg(edge).arg(inner)));
    // The ends fade out.
    QVERIFY(image.pixelColor(0, 0).alpha() < edge);
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    f.window.grab().save(QStringLiteral(SCREENSHOT_DIR "/edge-shadows.png"));
}

void TestEdgeShadows::imagesAreSharedPerRatio()
{
    const QColor color(0, 0, 0, 120);
    // The key joins pixel ratio, twice the shadow size (20 gives 40) and the colour value, so a
    // change in one of them leads to another image.
    QCOMPARE(edgeShadowCacheKey(1.0, 20, color), QStringLiteral("1-40-%1").arg(color.rgba()));
    QCOMPARE(edgeShadowCacheKey(1.5, 20, color), QStringLiteral("1.5-40-%1").arg(color.rgba()));
    // Side 4 x size + 1, in device pixels.
    QCOMPARE(makeEdgeShadowImage(1.0, 40, 1, 20, color).size(), QSize(81, 81));
    // 4 x 20 + 1 = 81 at ratio 1, and 2 x 81 = 162 at ratio 2.
    QCOMPARE(makeEdgeShadowImage(2.0, 40, 1, 20, color).size(), QSize(162, 162));

    Fixture f(1000);
    f.addLines({});
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QImage scratch(300, 20, QImage::Format_ARGB32_Premultiplied);
    // Rendered for its side effect: once the line has painted, its image must be in the cache,
    // under the window's ratio.
    f.line(Qt::TopEdge)->render(&scratch);
    CResourceCache *cache = CSystemTools::instance()->resourceCache();
    QPixmap first;
    QVERIFY(cache->find(edgeShadowCacheKey(f.window.devicePixelRatioF(), 20, color), &first));
    f.line(Qt::BottomEdge)->render(&scratch);
    QPixmap second;
    QVERIFY(cache->find(edgeShadowCacheKey(f.window.devicePixelRatioF(), 20, color), &second));
    // QPixmap copies that share their data have equal cache keys, so equality means the bottom
    // line reused the image instead of making its own.
    QCOMPARE(second.cacheKey(), first.cacheKey());
}

void TestEdgeShadows::clicksPassThroughTheLines()
{
    Fixture f(1000);
    auto *button = new QPushButton(f.content);
    button->setGeometry(0, 0, 300, 40);
    f.addLines({});
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QVERIFY(f.line(Qt::TopEdge)->isVisible());
    QSignalSpy clicked(button, &QPushButton::clicked);
    // Sent to the window, so that Qt picks the widget under the pointer; a click sent straight to
    // the button would prove nothing. The point (150, 10) is both in the 20 px line and on the 40
    // px button.
    QTest::mouseClick(f.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 10));
    QCOMPARE(clicked.count(), 1);
}

UILIB_THEMED_TEST_MAIN(TestEdgeShadows)
#include "tst_edgeshadows.moc"
