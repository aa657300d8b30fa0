/*
 * Tests a scroll area that brings rectangles and widgets into view, the plain scroll bar's modes,
 * and an overlay bar that mirrors the area's own bar and widens under the mouse. One fixture gives
 * a fixed viewport for exact scroll positions; the other installs an overlay bar over tall
 * content. The hover tests send events by hand and then watch the expand progress, which runs from
 * 0 when narrow to 1 when wide. Their waits are chosen around delays of 100 ms before widening and
 * 500 ms before narrowing.
 */
#include <QtTest>

#include <QScrollBar>

#include "../themedtestmain.h"
#include "uilib/widgets/canimationscrollbar.h"
#include "uilib/widgets/cscrollarea.h"
#include "uilib/widgets/cscrollbar.h"

namespace {

// A 200 x 100 viewport over 1000 x 1000 content, without visible bars.
struct Fixture
{
    Fixture()
    {
        // With both bars off the viewport is as large as the area. The scroll ranges are then
        // 0..800 across and 0..900 down.
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.resize(200, 100);
        content = new QWidget;
        content->setFixedSize(1000, 1000);
        area.setWidget(content);
        area.show();
    }
    QPoint values() const
    {
        return QPoint(area.horizontalScrollBar()->value(), area.verticalScrollBar()->value());
    }
    CScrollArea area{-1};
    QWidget *content;
};

class HintWidget : public QWidget
{
public:
    QSize sizeHint() const override { return QSize(200, 500); }
};

// An area over content of a given size with overlay bars of the given mode.
struct OverlayFixture
{
    explicit OverlayFixture(int mode, QSize contentSize = QSize(150, 1000))
    {
        window.resize(200, 300);
        area = new CScrollArea(-1, &window);
        area->setGeometry(0, 0, 200, 300);
        // Keeps a horizontal overlay bar from being made, so the search below can find just the
        // vertical one.
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        content = new QWidget;
        content->setMinimumSize(contentSize);
        area->setWidget(content);
        installAnimationScrollBars(40, area, mode);
        // Null if no bar was installed, which is why some tests check it first.
        bar = area->findChild<CAnimationScrollBar *>();
        window.show();
    }
    QWidget window;
    CScrollArea *area;
    QWidget *content;
    CAnimationScrollBar *bar;
};

// The event goes straight to the widget, so the bar's hover state does not depend on where the
// real cursor is.
void hover(QWidget *w, bool enter)
{
    QHoverEvent e(enter ? QEvent::HoverEnter : QEvent::HoverLeave, QPointF(5, 5), QPointF(-1, -1));
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

class TestScrollArea : public QObject
{
    Q_OBJECT

private slots:
    void ensureRectVisible_data();
    void ensureRectVisible();
    void ensureWidgetVisible();
    void autoSize();
    void visibleWidgetRect();
    void scrollBarModes();
    void overlayBarWidensOnRest();
    void overlayBarNarrowsAfterDragRelease();
    void overlayBarFollowsScrollAvailability();
    void overlayBarReservesContentMargin();
    void installingTwiceStacksNothing();
};

void TestScrollArea::ensureRectVisible_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QPoint>("expected");
    // Viewport 200 x 100, visible margins 5 on every side.
    QTest::newRow("inside with margins") << QPoint(0, 0) << QRect(10, 10, 50, 50) << QPoint(0, 0);
    // The rectangle itself fits, but with its margin it ends at 10 + 88 + 5 = 103, so the view
    // moves by 3.
    QTest::newRow("margin just outside") << QPoint(0, 0) << QRect(10, 10, 50, 88) << QPoint(0, 3);
    // Moves just far enough to show the bottom margin: 80 + 40 + 5 - 100 = 25.
    QTest::newRow("partly below") << QPoint(0, 0) << QRect(10, 80, 50, 40) << QPoint(0, 25);
    // Scrolling back stops when the top margin shows: 250 - 5 = 245.
    QTest::newRow("above") << QPoint(0, 300) << QRect(10, 250, 50, 20) << QPoint(0, 245);
    // What cannot fit is aligned at its start: 300 - 5 = 295 shows the top, and the rest stays
    // below.
    QTest::newRow("taller than viewport") << QPoint(0, 0) << QRect(10, 300, 50, 400) << QPoint(0, 295);
    // The same rule sideways: 180 + 50 + 5 - 200 = 35.
    QTest::newRow("partly right") << QPoint(0, 0) << QRect(180, 10, 50, 20) << QPoint(35, 0);
    QTest::newRow("left of viewport") << QPoint(400, 0) << QRect(300, 10, 50, 20) << QPoint(295, 0);
    QTest::newRow("wider than viewport") << QPoint(0, 0) << QRect(300, 10, 500, 20) << QPoint(295, 0);
}

void TestScrollArea::ensureRectVisible()
{
    QFETCH(QPoint, start);
    QFETCH(QRect, rect);
    QFETCH(QPoint, expected);
    Fixture f;
    // The expected values hold only for this viewport, so its size is confirmed first.
    QCOMPARE(f.area.viewport()->size(), QSize(200, 100));
    f.area.setVisibleMargins(QMargins(5, 5, 5, 5));
    f.area.horizontalScrollBar()->setValue(start.x());
    f.area.verticalScrollBar()->setValue(start.y());
    // With false the bars have their final values when the call returns, so no wait is needed.
    f.area.ensureRectVisible(rect, false);
    QCOMPARE(f.values(), expected);
}

void TestScrollArea::ensureWidgetVisible()
{
    Fixture f;
    auto *child = new QWidget(f.content);
    // The child ends at 990 both ways and no visible margins are set: 990 - 200 = 790 and 990 -
    // 100 = 890.
    child->setGeometry(950, 960, 40, 30);
    f.area.ensureWidgetVisible(child, false);
    // Set at once, clamped to the ranges 0..800 and 0..900.
    QCOMPARE(f.values(), QPoint(790, 890));
    // Null, or a widget that is not inside the area, leaves the position as it was.
    f.area.ensureWidgetVisible(nullptr, false);
    QWidget stranger;
    f.area.ensureWidgetVisible(&stranger, false);
    QCOMPARE(f.values(), QPoint(790, 890));
}

void TestScrollArea::autoSize()
{
    CScrollArea area(-1);
    auto *content = new HintWidget;
    area.setWidget(content);
    QSignalSpy changed(&area, &CScrollArea::autoSizeEnabledChanged);
    area.setAutoSizeEnabled(true);
    // Setting the same value again emits nothing, hence one signal for two calls.
    area.setAutoSizeEnabled(true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(area.sizeHint(), QSize(200, 500));
    // The content's width is kept as the minimum but its height is not, so the area can still be
    // made lower and scroll.
    QCOMPARE(area.minimumSizeHint(), QSize(200, 32));
    area.setAutoSizeEnabled(false);
    QCOMPARE(changed.count(), 2);
    QVERIFY(area.sizeHint() != QSize(200, 500));
}

void TestScrollArea::visibleWidgetRect()
{
    CScrollArea area(-1);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setFixedSize(400, 400);
    area.setWidget(content);
    area.resize(100, 80);
    // The area has not been shown yet, and a hidden area reports a null rectangle, as it does
    // again after hide().
    QVERIFY(area.visibleWidgetRect().isNull());
    QSignalSpy changed(&area, &CScrollArea::visibleWidgetRectChanged);
    area.show();
    QCOMPARE(area.visibleWidgetRect(), QRect(0, 0, 100, 80));
    area.verticalScrollBar()->setValue(30);
    // The rectangle is in the content's coordinates, so scrolling down by 30 moves its top to 30.
    QCOMPARE(area.visibleWidgetRect(), QRect(0, 30, 100, 80));
    QCOMPARE(changed.last().at(0).toRect(), QRect(0, 30, 100, 80));
    area.hide();
    QVERIFY(area.visibleWidgetRect().isNull());
}

void TestScrollArea::scrollBarModes()
{
    QWidget parent;
    parent.resize(100, 100);
    // Mode 1 hides the bar while there is nothing to scroll. Mode 2 keeps it visible but paints
    // nothing.
    auto *hiding = new CScrollBar(-1, Qt::Vertical, 1, &parent);
    auto *blank = new CScrollBar(-1, Qt::Vertical, 2, &parent);
    blank->setGeometry(0, 0, 18, 100);
    parent.show();
    QSignalSpy available(hiding, &CScrollBar::scrollAvailableChanged);
    hiding->setRange(0, 0);
    QVERIFY(!hiding->isVisible());
    hiding->setRange(0, 10);
    QVERIFY(hiding->isVisible());
    QCOMPARE(available.count(), 2);
    QCOMPARE(available.last().at(0).toBool(), true);
    hiding->setRange(0, 20);
    // Scrolling was possible before this call too, so the signal follows a change of range and not
    // just a change of the answer.
    QCOMPARE(available.count(), 3);
    QCOMPARE(hiding->objectName(), QStringLiteral("qt_vertical_scroll_bar"));

    blank->setRange(0, 0);
    QVERIFY(blank->isVisible());
    QImage image(blank->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Empty flags leave out the window background and child widgets, so any pixel that is not
    // transparent comes from the bar itself.
    blank->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixelColor(x, y).alpha(), 0);
}

void TestScrollArea::overlayBarWidensOnRest()
{
    OverlayFixture f(0);
    QVERIFY(f.bar);
    QTRY_VERIFY(f.bar->isVisible());
    QCOMPARE(f.bar->geometry(), QRect(200 - 18, 0, 18, 300));
    QCOMPARE(f.bar->source(), f.area->verticalScrollBar());
    // Passing over drops the pending rest.
    hover(f.bar, true);
    hover(f.bar, false);
    // 250 ms is well past the widening delay, so a rest that had not been dropped would show by
    // now.
    QTest::qWait(250);
    QCOMPARE(f.bar->expandProgress(), 0.0);
    // Resting widens it, not before 100 ms. The delays are checked as lower
    // bounds, which a slow event loop cannot break, less the 5 % a coarse
    // timer may come early.
    QElapsedTimer clock;
    // Started before the event is sent, so the measured time cannot come out shorter than the real
    // delay.
    clock.start();
    hover(f.bar, true);
    QVERIFY(QTest::qWaitFor([&f] { return f.bar->expandProgress() > 0.0; }));
    QVERIFY2(clock.elapsed() >= 90, qPrintable(QString::number(clock.elapsed())));
    QTRY_COMPARE(f.bar->expandProgress(), 1.0);
    // Coming back before the 500 ms are over keeps it wide.
    hover(f.bar, false);
    hover(f.bar, true);
    // Longer than the narrowing delay, so a countdown still running from the first leave would be
    // caught.
    QTest::qWait(700);
    QCOMPARE(f.bar->expandProgress(), 1.0);
    // Left, it stays wide for 500 ms, then narrows.
    clock.restart();
    hover(f.bar, false);
    QVERIFY(QTest::qWaitFor([&f] { return f.bar->expandProgress() < 1.0; }));
    QVERIFY2(clock.elapsed() >= 450, qPrintable(QString::number(clock.elapsed())));
    QTRY_COMPARE(f.bar->expandProgress(), 0.0);
}

void TestScrollArea::overlayBarNarrowsAfterDragRelease()
{
    OverlayFixture f(0);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    hover(f.bar, true);
    QTRY_COMPARE(f.bar->expandProgress(), 1.0);
    QTest::mousePress(f.bar, Qt::LeftButton, Qt::NoModifier, QPoint(9, 20));
    // Leaving while the button is down must not start the narrowing; the wait of 700 ms covers the
    // whole delay.
    hover(f.bar, false);
    QTest::qWait(700);
    QCOMPARE(f.bar->expandProgress(), 1.0); // held while dragging
    // The bar starts at x = 182. Moving the real cursor to (20, 20) makes sure that a look at its
    // position on release finds it outside.
    QCursor::setPos(f.window.mapToGlobal(QPoint(20, 20)));
    QElapsedTimer released;
    released.start();
    QTest::mouseRelease(f.bar, Qt::LeftButton, Qt::NoModifier, QPoint(-100, 20));
    // Released away from the bar: wide for 500 ms more, then narrow.
    QVERIFY(QTest::qWaitFor([&f] { return f.bar->expandProgress() < 1.0; }));
    QVERIFY2(released.elapsed() >= 450, qPrintable(QString::number(released.elapsed())));
    QTRY_COMPARE(f.bar->expandProgress(), 0.0);
}

void TestScrollArea::overlayBarFollowsScrollAvailability()
{
    // Content 100 high in an area of 300 leaves nothing to scroll, so the bar starts disabled and
    // hidden.
    OverlayFixture f(0, QSize(150, 100));
    QVERIFY(f.bar);
    QVERIFY(!f.bar->isEnabled());
    QVERIFY(!f.bar->isVisible());
    f.content->setMinimumSize(150, 1000);
    QTRY_VERIFY(f.bar->isEnabled());
    QVERIFY(f.bar->isVisible());
    // Mirroring: moving the overlay bar scrolls the area's own bar.
    f.bar->setValue(40);
    QCOMPARE(f.area->verticalScrollBar()->value(), 40);
    // The link works both ways: a change of the area's own bar comes back to the overlay.
    f.area->verticalScrollBar()->setValue(70);
    QCOMPARE(f.bar->value(), 70);
}

void TestScrollArea::overlayBarReservesContentMargin()
{
    // In mode 1 the content gets a right margin as wide as the bar, 18, while it can be scrolled,
    // so the bar covers none of it. The margin is taken back when the content fits again.
    OverlayFixture f(1, QSize(150, 100));
    QCOMPARE(f.content->contentsMargins().right(), 0);
    f.content->setMinimumSize(150, 1000);
    QTRY_COMPARE(f.content->contentsMargins().right(), 18);
    f.content->setMinimumSize(150, 100);
    QTRY_COMPARE(f.content->contentsMargins().right(), 0);
}

void TestScrollArea::installingTwiceStacksNothing()
{
    CScrollArea area(-1);
    installAnimationScrollBars(40, &area, 0);
    installAnimationScrollBars(40, &area, 0);
    // One bar for each direction; stacking would give four.
    QCOMPARE(area.findChildren<CAnimationScrollBar *>().size(), 2);
    CScrollArea vertical(-1);
    vertical.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    installAnimationScrollBars(40, &vertical, 0);
    const auto bars = vertical.findChildren<CAnimationScrollBar *>();
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.first()->orientation(), Qt::Vertical);
}

UILIB_THEMED_TEST_MAIN(TestScrollArea)
#include "tst_cscrollarea.moc"
