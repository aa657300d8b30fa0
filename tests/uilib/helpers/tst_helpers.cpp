/*
 * Tests free helper functions for fonts, rectangles, screens, layouts and widget ownership. The
 * rectangle helpers run on tables whose expected values are exact pixels; the fitToScreen rows are
 * computed from the primary screen when the test runs, so they do not depend on one resolution.
 * Several test slots bear the name of the helper they check, so the helper is called with a
 * leading :: because the plain name would find the slot. Other tests show real windows and wait
 * for exposure, since native positions and active layouts exist only then.
 */
#include <QtTest>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include "uilib/helpers/fonthelpers.h"
#include "uilib/helpers/layouthelpers.h"
#include "uilib/helpers/recthelpers.h"

// Counts the FontChange events a widget receives, which reveals whether setWidgetFont really
// changed the font or left it alone. Comparing the resulting fonts could not tell these apart.
class FontChangeCounter : public QWidget
{
public:
    int fontChanges = 0;

protected:
    void changeEvent(QEvent *e) override
    {
        if (e->type() == QEvent::FontChange)
            ++fontChanges;
        // The base class still gets the event, so counting does not alter how the widget reacts to
        // its new font.
        QWidget::changeEvent(e);
    }
};

class HintCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int layoutRequests = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::LayoutRequest)
            ++layoutRequests;
        return QWidget::event(e);
    }
};

class TestHelpers : public QObject
{
    Q_OBJECT

private slots:
    void makeFontSetsPixelSizeAndWeight();
    void setWidgetFontOnlyWhenChanged();

    void fitToScreen_data();
    void fitToScreen();
    void fitToScreenStepAlignsTop();
    void placeBeside_data();
    void placeBeside();
    void alignedRect_data();
    void alignedRect();
    void alignedRectF_data();
    void alignedRectF();
    void fitRect_data();
    void fitRect();
    void screenAtIncludesEdgeLine();
    void globalRectAndNativePos();

    void clearLayoutDeletesWidgetsAndNested();
    void topLevelWindowClimbsOwners();
    void updateGeometryRecursiveReachesChildren();
};

void TestHelpers::makeFontSetsPixelSizeAndWeight()
{
    const QFont f = makeFont(13, QFont::Bold, QStringLiteral("Tahoma"));
    QCOMPARE(f.family(), QStringLiteral("Tahoma"));
    // The size is in pixels, not points, so it does not vary with the screen's resolution.
    QCOMPARE(f.pixelSize(), 13);
    QCOMPARE(f.weight(), int(QFont::Bold));
    QVERIFY(!f.italic());
}

void TestHelpers::setWidgetFontOnlyWhenChanged()
{
    FontChangeCounter w;
    setWidgetFont(&w, 14, 50, QStringLiteral("Tahoma"));
    QCOMPARE(w.fontChanges, 1);
    QCOMPARE(w.font().pixelSize(), 14);
    // The same request again must not cause a second event; repeated calls would otherwise trigger
    // needless layout work.
    setWidgetFont(&w, 14, 50, QStringLiteral("Tahoma"));
    QCOMPARE(w.fontChanges, 1);
    // Only the weight differs now, and that alone must be enough to set the font again.
    setWidgetFont(&w, 14, 75, QStringLiteral("Tahoma"));
    QCOMPARE(w.fontChanges, 2);
    QCOMPARE(w.font().weight(), 75);
    // A null widget is accepted and ignored; reaching the end of the test is the check.
    setWidgetFont(nullptr, 14, 50, QStringLiteral("Tahoma"));
}

static QRect availableArea()
{
    // Leaves out space reserved by the desktop, such as a task bar, so its origin need not be (0,
    // 0) and the rows add a.x() and a.y().
    return QGuiApplication::primaryScreen()->availableGeometry();
}

void TestHelpers::fitToScreen_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("step");
    QTest::addColumn<QRect>("expected");
    const QRect a = availableArea();
    // The rectangle's last pixels stay on the area's last pixels.
    QTest::newRow("inside") << QRect(a.x() + 10, a.y() + 10, 50, 40) << 0 << QRect(a.x() + 10, a.y() + 10, 50, 40);
    // QRect::right() is x + width - 1. On an area 1920 wide starting at 0, the rect begins at 1899
    // and is moved to 1820, so that its last pixel is 1919.
    QTest::newRow("right of screen") << QRect(a.right() - 20, a.y() + 10, 100, 40) << 0
                                     << QRect(a.x() + a.width() - 100, a.y() + 10, 100, 40);
    // A step of 1 divides every height without remainder, so the top is not shifted and the result
    // matches that of step 0.
    QTest::newRow("left of screen") << QRect(a.x() - 30, a.y() + 10, 100, 40) << 1
                                    << QRect(a.x(), a.y() + 10, 100, 40);
    QTest::newRow("below screen") << QRect(a.x() + 5, a.bottom() + 50, 20, 40) << 0
                                  << QRect(a.x() + 5, a.y() + a.height() - 40, 20, 40);
    // An oversized rect is cut to the area in that direction only; it is not scaled, so the height
    // stays 10.
    QTest::newRow("wider than screen") << QRect(a.x() + 5, a.y(), a.width() + 50, 10) << 0
                                       << QRect(a.x(), a.y(), a.width(), 10);
    QTest::newRow("taller than screen") << QRect(a.x(), a.y() - 7, 10, a.height() + 30) << 0
                                        << QRect(a.x(), a.y(), 10, a.height());
}

void TestHelpers::fitToScreen()
{
    QFETCH(QRect, rect);
    QFETCH(int, step);
    QFETCH(QRect, expected);
    // The margin of 7 leaves no trace in the expected values, because it matters only together
    // with a step above 1.
    QCOMPARE(::fitToScreen(availableArea(), rect, step, 7), expected);
}

void TestHelpers::fitToScreenStepAlignsTop()
{
    const QRect a = availableArea();
    const int step = 32, margin = 5;
    // The height between the margins is to hold whole steps, and the remainder goes above the top.
    // With a height of 1080, (1080 - 10) % 32 = 14, so the top lies at 14 and 1056 pixels, or 33
    // steps, remain.
    const int shift = (a.height() - 2 * margin) % step;
    const QRect r = ::fitToScreen(availableArea(), QRect(a.x(), a.y() - 100, 10, 10), step, margin);
    QCOMPARE(r.top(), a.y() + shift);
    QCOMPARE((a.y() + a.height() - r.top() - 2 * margin) % step, 0);
}

void TestHelpers::placeBeside_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QRect>("expected");
    // Anchor (100, 100, 50, 20): right 149, bottom 119, centre (124, 109).
    QTest::newRow("bottom, left, gap 4") << int(Qt::BottomEdge) << int(Qt::AlignLeft) << QPoint(4, 0)
                                         << QRect(100, 124, 30, 10);
    // Right edges meet at 149, which puts x at 120, and the shift of 2 gives 122. The rect sits
    // directly on the anchor: 100 - 10 = 90.
    QTest::newRow("top, right, shift 2") << int(Qt::TopEdge) << int(Qt::AlignRight) << QPoint(0, 2)
                                         << QRect(122, 90, 30, 10);
    QTest::newRow("left, top") << int(Qt::LeftEdge) << int(Qt::AlignTop) << QPoint(3, 0)
                               << QRect(67, 100, 30, 10);
    QTest::newRow("right, bottom") << int(Qt::RightEdge) << int(Qt::AlignBottom) << QPoint(1, 0)
                                   << QRect(151, 110, 30, 10);
    QTest::newRow("bottom, hcenter") << int(Qt::BottomEdge) << int(Qt::AlignHCenter) << QPoint(0, 0)
                                     << QRect(110, 120, 30, 10);
    // Centring a height of 10 on row 109 gives a top of 105, and the shift along the edge makes it
    // 106.
    QTest::newRow("right, vcenter") << int(Qt::RightEdge) << int(Qt::AlignVCenter) << QPoint(0, 1)
                                    << QRect(150, 106, 30, 10);
    // The rect starts at x 0: justify keeps it within the anchor's right edge.
    QTest::newRow("bottom, justify") << int(Qt::BottomEdge) << int(Qt::AlignJustify) << QPoint(0, 0)
                                     << QRect(120, 120, 30, 10);
    // Alignment is compared as a whole value, not bit by bit. The pair matches no case, so x keeps
    // its incoming 0 while the side still sets y.
    QTest::newRow("combined flags do not align") << int(Qt::BottomEdge) << int(Qt::AlignLeft | Qt::AlignTop)
                                                 << QPoint(0, 0) << QRect(0, 120, 30, 10);
    // Without a side the gap is unused and y stays 0; the left alignment still applies.
    QTest::newRow("no side") << 0 << int(Qt::AlignLeft) << QPoint(5, 0) << QRect(100, 0, 30, 10);
}

void TestHelpers::placeBeside()
{
    QFETCH(int, side);
    QFETCH(int, alignment);
    QFETCH(QPoint, offset);
    QFETCH(QRect, expected);
    QCOMPARE(::placeBeside(QRect(100, 100, 50, 20), QRect(0, 0, 30, 10), Qt::Edge(side), alignment, offset),
             expected);
}

void TestHelpers::alignedRect_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("clip");
    QTest::addColumn<QRect>("expected");
    // The free space of 91 x 41 halves to 45.5 and 20.5, and integer coordinates drop the
    // fraction.
    QTest::newRow("centre") << int(Qt::AlignCenter) << QRect(0, 0, 101, 51) << QSize(10, 10) << false
                            << QRect(45, 20, 10, 10);
    QTest::newRow("same size") << int(Qt::AlignRight) << QRect(3, 4, 10, 10) << QSize(10, 10) << true
                               << QRect(3, 4, 10, 10);
    QTest::newRow("bottom right") << int(Qt::AlignRight | Qt::AlignBottom) << QRect(10, 10, 50, 30)
                                  << QSize(10, 10) << false << QRect(50, 30, 10, 10);
    // With both flags set, the right one decides: 10 + 50 - 10 = 50. No vertical flag is given, so
    // y stays at the outer top.
    QTest::newRow("later flag wins") << int(Qt::AlignLeft | Qt::AlignRight) << QRect(10, 10, 50, 30)
                                     << QSize(10, 10) << false << QRect(50, 10, 10, 10);
    QTest::newRow("no flag stays at corner") << 0 << QRect(10, 10, 50, 30) << QSize(10, 10) << false
                                             << QRect(10, 10, 10, 10);
    // Centring puts the rect at (-5, 3, 20, 4); clipping then cuts it to the outer rect's columns.
    // The next row shows the same case uncut.
    QTest::newRow("clip") << int(Qt::AlignCenter) << QRect(0, 0, 10, 10) << QSize(20, 4) << true
                          << QRect(0, 3, 10, 4);
    QTest::newRow("no clip") << int(Qt::AlignCenter) << QRect(0, 0, 10, 10) << QSize(20, 4) << false
                             << QRect(-5, 3, 20, 4);
}

void TestHelpers::alignedRect()
{
    QFETCH(int, alignment);
    QFETCH(QRect, outer);
    QFETCH(QSize, size);
    QFETCH(bool, clip);
    QFETCH(QRect, expected);
    QCOMPARE(::alignedRect(alignment, outer, size, clip), expected);
}

void TestHelpers::alignedRectF_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QRectF>("expected");
    // An axis without a flag stays at 0 in this variant, whereas alignedRect leaves it at the
    // outer corner.
    QTest::newRow("top only stays at x 0") << int(Qt::AlignTop) << QRectF(0, 10, 10, 10);
    // Halves are kept here: 10 + 91 / 2 = 55.5 and 10 + 41 / 2 = 30.5.
    QTest::newRow("exact centre") << int(Qt::AlignCenter) << QRectF(55.5, 30.5, 10, 10);
    QTest::newRow("right bottom") << int(Qt::AlignRight | Qt::AlignBottom) << QRectF(101, 51, 10, 10);
}

void TestHelpers::alignedRectF()
{
    QFETCH(int, alignment);
    QFETCH(QRectF, expected);
    QCOMPARE(::alignedRectF(alignment, QRectF(10, 10, 101, 51), QSizeF(10, 10), false), expected);
    // A size equal to the outer one returns the outer rect whatever the flags are, even for the
    // top-only row, where x would otherwise become 0.
    QCOMPARE(::alignedRectF(alignment, QRectF(1, 2, 3, 4), QSizeF(3, 4), false), QRectF(1, 2, 3, 4));
}

void TestHelpers::fitRect_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QRect>("expected");
    // 400 x 200 is scaled by a quarter to fit a width of 100, then moved right to x 0. The top of
    // 10 stays, as 10 + 50 is still inside.
    QTest::newRow("scaled, keeps top") << QRect(-50, 10, 400, 200) << int(Qt::KeepAspectRatio)
                                       << QRect(0, 10, 100, 50);
    // Without a ratio to keep, the result is the plain intersection: rows 10 to 99 remain, which
    // is a height of 90.
    QTest::newRow("ignore intersects") << QRect(-50, 10, 400, 200) << int(Qt::IgnoreAspectRatio)
                                       << QRect(0, 10, 100, 90);
    // The rect is small enough already, so it is only moved, by 20 to the left and 10 up.
    QTest::newRow("moved in from right bottom") << QRect(80, 90, 40, 20) << int(Qt::KeepAspectRatio)
                                                << QRect(60, 80, 40, 20);
    QTest::newRow("fits, unchanged") << QRect(10, 10, 20, 20) << int(Qt::KeepAspectRatio)
                                     << QRect(10, 10, 20, 20);
}

void TestHelpers::fitRect()
{
    QFETCH(QRect, rect);
    QFETCH(int, mode);
    QFETCH(QRect, expected);
    QCOMPARE(::fitRect(rect, QRect(0, 0, 100, 100), Qt::AspectRatioMode(mode)), expected);
}

void TestHelpers::screenAtIncludesEdgeLine()
{
    QScreen *primary = QGuiApplication::primaryScreen();
    const QRect g = primary->geometry();
    QCOMPARE(::screenAt(g.topLeft()), primary);
    // bottomRight() is the last pixel inside the screen, so the point one further is just outside
    // and must still count. Two pixels out finds nothing, provided that no second screen adjoins
    // there.
    QCOMPARE(::screenAt(g.bottomRight() + QPoint(1, 1)), primary);
    QCOMPARE(::screenAt(g.bottomRight() + QPoint(2, 0)), static_cast<QScreen *>(nullptr));
}

void TestHelpers::globalRectAndNativePos()
{
    QCOMPARE(globalRect(nullptr), QRect());
    QCOMPARE(nativeToWidgetPos(nullptr, CNativePoint{5, 5}), QPoint());

    QWidget window;
    window.setGeometry(40, 50, 200, 100);
    // Declared after its parent, so it is destroyed first and the window does not try to delete a
    // stack object.
    QWidget child(&window);
    child.setGeometry(10, 20, 30, 30);
    // No native window yet: nothing to convert with.
    QCOMPARE(nativeToWidgetPos(&child, CNativePoint{60, 80}), QPoint());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(globalRect(&child), QRect(window.mapToGlobal(QPoint(10, 20)), QSize(30, 30)));

    const QPoint nativeOrigin = window.windowHandle()->handle()->geometry().topLeft();
    const double ratio = window.windowHandle()->devicePixelRatio();
    // The child begins at (10, 20), so its point (5, 5) is (15, 25) in the window. Native
    // coordinates are in device pixels: at a ratio of 2 that is 30 and 50 from the native origin.
    const QPoint native = nativeOrigin + QPoint(qRound(15 * ratio), qRound(25 * ratio));
    QCOMPARE(nativeToWidgetPos(&child, CNativePoint{native.x(), native.y()}), QPoint(5, 5));
}

void TestHelpers::clearLayoutDeletesWidgetsAndNested()
{
    QWidget host;
    auto *outer = new QVBoxLayout(&host);
    // QPointer turns null when its object is destroyed. No event loop runs before the checks, so
    // clearLayout must delete the labels at once rather than later.
    QPointer<QLabel> a = new QLabel(QStringLiteral("a"));
    QPointer<QLabel> b = new QLabel(QStringLiteral("b"));
    auto *nested = new QHBoxLayout;
    outer->addWidget(a);
    outer->addLayout(nested);
    nested->addWidget(b);
    // A stretch is an item with no widget and no layout, and it has to be removed too for the
    // count to reach 0.
    outer->addStretch();
    clearLayout(outer);
    QCOMPARE(outer->count(), 0);
    QVERIFY(a.isNull());
    QVERIFY(b.isNull());
    clearLayout(nullptr);
}

void TestHelpers::topLevelWindowClimbsOwners()
{
    QWidget main;
    QWidget inner(&main);
    // A popup is a window of its own although it has a parent, so QWidget::window() on the content
    // would stop here. The helper has to go on through the owner up to main.
    QWidget popup(&inner, Qt::Popup);
    QWidget content(&popup);
    QCOMPARE(topLevelWindow(&content), &main);
    QCOMPARE(topLevelWindow(&main), &main);
    QCOMPARE(topLevelWindow(nullptr), static_cast<QWidget *>(nullptr));
}

void TestHelpers::updateGeometryRecursiveReachesChildren()
{
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *child = new QLabel(QStringLiteral("x"));
    layout->addWidget(child);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // Measured after exposure, when the layout has already been worked out with the old font.
    const QSize before = host.minimumSizeHint();
    QFont big = child->font();
    big.setPixelSize(60);
    child->blockSignals(true);
    child->setFont(big);
    // The check follows without returning to the event loop, so the larger hint must be available
    // as soon as the call returns.
    updateGeometryRecursive(&host);
    QVERIFY(host.minimumSizeHint().height() > before.height());
    updateGeometryRecursive(nullptr);
}

QTEST_MAIN(TestHelpers)
#include "tst_helpers.moc"
