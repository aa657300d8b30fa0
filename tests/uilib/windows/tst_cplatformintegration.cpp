/*
 * Drives a CPlatformIntegration attached to a frameless 300 x 200 window and checks its hit codes,
 * user moves and resizes, cursors and shadow. Frame builds the window with a caption and press
 * counters; a test adjusts it if needed and shows it before reading native geometry or sending
 * mouse events. Hit tests take native screen pixels, while mouse events go to the QWindow in
 * logical, window-local points, so Frame's helpers convert between the two. Drags are judged by
 * final geometry and signal counts, shadows by native rectangle and image cache key.
 */
#include <QtTest>

#include "uilib/application/capplicaiton.h"
#include "uilib/platform/clayeredwindow.h"
#include "uilib/platform/cnativewindow.h"
#include "uilib/settings/csettingsstorage.h"
#include "uilib/windows/cborder.h"
#include "uilib/windows/cplatformintegration.h"
#include "uilib/windows/cshadowpanel.h"

#include <qpa/qplatformwindow.h>
#include <xcb/xcb.h>

namespace {

using H = CPlatformIntegration;

// Accepting the press stops Qt from offering it to the parent widget, so one click is counted by
// one widget. A count of 0 on the widget under the pointer therefore shows that the press was
// taken before it got there.
class PressCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        ++presses;
        e->accept();
    }
};

// A frameless top-level window with a caption strip, as the frameless window
// lays it out: a caption with a label and an exempt button, content below.
struct Frame
{
    // Declared first, so it outlives the raw pointers below. Caption, button, label and content
    // are its descendants and are deleted with it. The maximise hint matters: a double click on
    // the caption maximises the window with it and does nothing without it.
    QWidget window {nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowMaximizeButtonHint};
    QWidget *caption = nullptr;
    PressCounter *button = nullptr;
    PressCounter *label = nullptr;
    PressCounter *content = nullptr;
    CPlatformIntegration *pi = nullptr;

    explicit Frame(bool movable = true, bool resizable = true)
    {
        window.setGeometry(200, 150, 300, 200);
        pi = new CPlatformIntegration(&window);
        pi->setMovable(movable);
        pi->setResizable(resizable);
        caption = new QWidget(&window);
        caption->setGeometry(0, 0, 300, 30);
        button = new PressCounter(caption);
        button->setGeometry(260, 5, 30, 20);
        label = new PressCounter(caption);
        // The label covers x 100 to 199 and the button x 260 to 289 of the caption. The tests rely
        // on this: (50, 20) is bare caption, (150, 15) the label and (275, 15) the button.
        label->setGeometry(100, 5, 100, 20);
        content = new PressCounter(&window);
        // Fills everything below the caption, so (150, 100) is content. Its outer rows and columns
        // still lie under the resize bands, which win over it when the window is resizable.
        content->setGeometry(0, 30, 300, 170);
        pi->setCaptionWidget(caption);
        pi->addCaptionExemptWidget(button);
        pi->border()->setShadowColor(QColor(0, 0, 0, 100));
        // The shadow tests compute their margin from this radius as qRound(10 * dpr()), so a
        // change here has to be made there too.
        pi->border()->setShadowRadius(10);
    }
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    double dpr() const { return window.devicePixelRatioF(); }
    QRect native() const { return nativeWindowRect(&window); }
    // Expected width of a resize band in device pixels: 8 at scale 1, 10 at 1.5 and 12 at 2. It
    // grows more slowly than the scale, so it can't be had by scaling a logical width.
    int band() const { return qRound(4 + 4 * dpr()); }
    // A logical point of the window, in native screen pixels.
    QPoint nativeAt(QPoint local) const
    {
        // Only the offset is scaled, as the rectangle's corner is already native. At scale 2 the
        // point (150, 100) becomes the corner plus (300, 200).
        return native().topLeft() + QPoint(qRound(local.x() * dpr()), qRound(local.y() * dpr()));
    }
    int hitAt(QPoint local) const
    {
        const QPoint p = nativeAt(local);
        return pi->hitTest(p.x(), p.y());
    }
    // Null until the native window exists, so it is of use only after show().
    QWindow *handle() { return window.windowHandle(); }
    // Local position of a global logical point, for mouse events on the window.
    QPoint local(QPoint global) { return window.mapFromGlobal(global); }
};

} // namespace

// QtTest runs the slots in the order declared and calls a test once for each row of its _data
// slot. Every test that needs a window builds its own Frame, so no state passes from one to the
// next. The class is declared in a source file with Q_OBJECT, hence the .moc include at the end.
class TestPlatformIntegration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hitTestBands_data();
    void hitTestBands();
    void equalMinAndMaxRemoveZones_data();
    void equalMinAndMaxRemoveZones();
    void narrowWindowAnswersTheRightEdge();
    void caption_data();
    void caption();
    void onlyResizableHasNoCaption();
    void notResizableFirstColumnIsNone();
    void maximisedHasNoZones();
    void exemptListIgnoresNullAndDuplicates();

    void dragCaptionMoves();
    void dragOfMaximisedRestoresUnderPointer();
    void clickOnCaptionEmitsNothing();
    void edgeResizeHonoursMinAndMax_data();
    void edgeResizeHonoursMinAndMax();
    void exemptAndClientPressesReachWidgets();
    void resizeCursorInBands();
    void doubleClickOnCaptionTogglesMaximised();
    void doubleClickWithoutMaximiseHintIsSwallowed();
    void systemMoveFromADrag();

    void shadowFollowsTheWindow();
    void clientSizeInDevicePixels();
    void subPixelResizeRepaints();
    void noCompositionSoDwmFrameHasNoShadow();
};

void TestPlatformIntegration::initTestCase()
{
    // A failure in initTestCase() makes QtTest skip all the other tests, which suits a condition
    // that the shadow expectations below depend on.
    QVERIFY(!CPlatformIntegration::isCompositionEnabled());
    QVERIFY(!CPlatformIntegration::isWindows10AtLeast(-1));
}

// Points as native offsets: base 0 left/top edge, 1 right/bottom edge
// (exclusive), 2 centre; plus a number of band widths and pixels.
void TestPlatformIntegration::hitTestBands_data()
{
    QTest::addColumn<int>("xBase");
    QTest::addColumn<int>("xBands");
    QTest::addColumn<int>("xPix");
    QTest::addColumn<int>("yBase");
    QTest::addColumn<int>("yBands");
    QTest::addColumn<int>("yPix");
    QTest::addColumn<int>("code");
    QTest::newRow("centre") << 2 << 0 << 0 << 2 << 0 << 0 << int(H::HitClient);
    // The offsets count from the base, so at scale 1 the band of 8 covers columns 0 to 7: one band
    // minus a pixel is the last column inside it, one whole band the first column past it.
    QTest::newRow("left first column") << 0 << 0 << 0 << 2 << 0 << 0 << int(H::HitLeft);
    QTest::newRow("left band end") << 0 << 1 << -1 << 2 << 0 << 0 << int(H::HitLeft);
    QTest::newRow("past left band") << 0 << 1 << 0 << 2 << 0 << 0 << int(H::HitClient);
    // The right base is the first column outside the window, so the last one inside is at -1. With
    // a native width of 300 the right band runs from 292 to 299, and 300 itself answers HitNone.
    QTest::newRow("right last column") << 1 << 0 << -1 << 2 << 0 << 0 << int(H::HitRight);
    QTest::newRow("right band start") << 1 << -1 << 0 << 2 << 0 << 0 << int(H::HitRight);
    QTest::newRow("before right band") << 1 << -1 << -1 << 2 << 0 << 0 << int(H::HitClient);
    QTest::newRow("outside right") << 1 << 0 << 0 << 2 << 0 << 0 << int(H::HitNone);
    // This point is also over the caption; the resize band has to win, or the window could not be
    // resized from its top edge.
    QTest::newRow("top over caption") << 2 << 0 << 0 << 0 << 0 << 0 << int(H::HitTop);
    QTest::newRow("bottom") << 2 << 0 << 0 << 1 << 0 << -1 << int(H::HitBottom);
    // A corner code needs the point to be in two bands at once. These rows take different spots
    // within the corner squares, both at the outer edge and at the last pixel still inside.
    QTest::newRow("top-left") << 0 << 0 << 1 << 0 << 0 << 1 << int(H::HitTopLeft);
    QTest::newRow("top-right") << 1 << 0 << -1 << 0 << 1 << -1 << int(H::HitTopRight);
    QTest::newRow("bottom-left") << 0 << 1 << -1 << 1 << 0 << -1 << int(H::HitBottomLeft);
    QTest::newRow("bottom-right") << 1 << -1 << 0 << 1 << -1 << 0 << int(H::HitBottomRight);
}

void TestPlatformIntegration::hitTestBands()
{
    QFETCH(int, xBase);
    QFETCH(int, xBands);
    QFETCH(int, xPix);
    QFETCH(int, yBase);
    QFETCH(int, yBands);
    QFETCH(int, yPix);
    QFETCH(int, code);
    Frame f;
    QVERIFY(f.show());
    const QRect r = f.native();
    const int b = f.band();
    // Turns a row into a native coordinate. For "right band start" at scale 1 with the window at x
    // 200 this is 200 + 300 - 8 = 492. The same function serves both axes, with the start and
    // length of each.
    const auto at = [&](int base, int bands, int pix, int start, int length) {
        const int origin = base == 0 ? start : base == 1 ? start + length : start + length / 2;
        return origin + bands * b + pix;
    };
    const int x = at(xBase, xBands, xPix, r.x(), r.width());
    const int y = at(yBase, yBands, yPix, r.y(), r.height());
    QCOMPARE(f.pi->hitTest(x, y), code);
}

void TestPlatformIntegration::equalMinAndMaxRemoveZones_data()
{
    QTest::addColumn<bool>("fixedWidth");
    QTest::addColumn<QPoint>("local");
    QTest::addColumn<int>("code");
    // Equal minimum and maximum on an axis leave nothing to resize there, so both zones of that
    // axis vanish. A corner then keeps the code of the other axis: bottom for a fixed width, left
    // for a fixed height.
    QTest::newRow("fixed width: left") << true << QPoint(1, 100) << int(H::HitClient);
    QTest::newRow("fixed width: right") << true << QPoint(298, 100) << int(H::HitClient);
    QTest::newRow("fixed width: corner is bottom") << true << QPoint(1, 199) << int(H::HitBottom);
    QTest::newRow("fixed height: bottom") << false << QPoint(150, 199) << int(H::HitClient);
    // With the top band gone, the caption underneath it answers in the very first rows.
    QTest::newRow("fixed height: top is caption") << false << QPoint(150, 1) << int(H::HitCaption);
    QTest::newRow("fixed height: corner is left") << false << QPoint(1, 199) << int(H::HitLeft);
}

void TestPlatformIntegration::equalMinAndMaxRemoveZones()
{
    QFETCH(bool, fixedWidth);
    QFETCH(QPoint, local);
    QFETCH(int, code);
    Frame f;
    // The fixed size equals the one Frame has set, so the geometry stays the same and only the
    // limits change.
    if (fixedWidth)
        f.window.setFixedWidth(300);
    else
        f.window.setFixedHeight(200);
    QVERIFY(f.show());
    QCOMPARE(f.hitAt(local), code);
}

void TestPlatformIntegration::narrowWindowAnswersTheRightEdge()
{
    Frame f;
    f.window.setMinimumSize(1, 1);
    f.window.resize(10, 200);
    QVERIFY(f.show());
    const QRect r = f.native();
    // Makes sure that the bands really overlap: 10 is less than 16 at scale 1, and 20 less than 24
    // at scale 2.
    QVERIFY(r.width() < 2 * f.band());
    const int x = r.x() + r.width() / 2; // in both side bands
    // The middle column is 5 pixels from either side at scale 1, within both bands of 8. The right
    // edge is expected to win, also when combined with the top.
    QCOMPARE(f.pi->hitTest(x, r.center().y()), int(H::HitRight));
    QCOMPARE(f.pi->hitTest(x, r.y() + 1), int(H::HitTopRight));
}

void TestPlatformIntegration::caption_data()
{
    QTest::addColumn<QPoint>("local");
    QTest::addColumn<int>("code");
    // All four points are at least 15 logical pixels down, below the top band (8 device pixels at
    // scale 1, 12 of 30 at scale 2), so no resize zone gets in the way.
    QTest::newRow("empty caption") << QPoint(50, 20) << int(H::HitCaption);
    QTest::newRow("caption label") << QPoint(150, 15) << int(H::HitCaption);
    QTest::newRow("exempt button") << QPoint(275, 15) << int(H::HitClient);
    QTest::newRow("content") << QPoint(150, 100) << int(H::HitClient);
}

void TestPlatformIntegration::caption()
{
    QFETCH(QPoint, local);
    QFETCH(int, code);
    Frame f;
    QVERIFY(f.show());
    QCOMPARE(f.hitAt(local), code);
    // A hidden caption is no caption.
    f.caption->hide();
    // Holds for all rows: points that answered HitCaption a moment ago become client area, and the
    // others stay so.
    QCOMPARE(f.hitAt(local), int(H::HitClient));
}

void TestPlatformIntegration::onlyResizableHasNoCaption()
{
    Frame f(false, true);
    QVERIFY(f.show());
    QCOMPARE(f.hitAt(QPoint(50, 20)), int(H::HitClient));
    // Turning off moving takes away the caption code but leaves the resize bands alone.
    QCOMPARE(f.hitAt(QPoint(150, 0)), int(H::HitTop));
}

void TestPlatformIntegration::notResizableFirstColumnIsNone()
{
    Frame f(true, false);
    QVERIFY(f.show());
    const QRect r = f.native();
    // Without resize zones the first native column still isn't client area; it answers HitNone.
    // The column next to it and the last row are plain client area, and the top row falls to the
    // caption.
    QCOMPARE(f.pi->hitTest(r.x(), r.center().y()), int(H::HitNone));
    QCOMPARE(f.pi->hitTest(r.center().x(), r.y() + r.height() - 1), int(H::HitClient));
    QCOMPARE(f.pi->hitTest(r.x() + 1, r.center().y()), int(H::HitClient));
    QCOMPARE(f.hitAt(QPoint(150, 0)), int(H::HitCaption));
}

void TestPlatformIntegration::maximisedHasNoZones()
{
    Frame f;
    QVERIFY(f.show());
    f.window.setWindowState(Qt::WindowMaximized);
    const QRect r = f.native();
    // One pixel in from the left and the bottom-right pixel would be resize zones in a normal
    // window. Maximised, they are client area, and the first column answers HitNone just as in a
    // window that can't be resized.
    QCOMPARE(f.pi->hitTest(r.x() + 1, r.center().y()), int(H::HitClient));
    QCOMPARE(f.pi->hitTest(r.x() + r.width() - 1, r.y() + r.height() - 1), int(H::HitClient));
    QCOMPARE(f.pi->hitTest(r.x(), r.center().y()), int(H::HitNone));
}

void TestPlatformIntegration::exemptListIgnoresNullAndDuplicates()
{
    Frame f;
    QVERIFY(f.show());
    f.pi->addCaptionExemptWidget(nullptr);
    // The button is already on the list from Frame's constructor, so this adds it a second time
    // along with the label.
    f.pi->addCaptionExemptWidgets({f.button, f.label});
    QCOMPARE(f.hitAt(QPoint(150, 15)), int(H::HitClient));
    // Deleting an exempt widget must leave no trace in the list: its place becomes caption again,
    // and the button stays exempt. The child also leaves its parent on deletion, so the window
    // won't delete it twice.
    delete f.label;
    f.label = nullptr;
    QCOMPARE(f.hitAt(QPoint(150, 15)), int(H::HitCaption));
    QCOMPARE(f.hitAt(QPoint(275, 15)), int(H::HitClient));
}

void TestPlatformIntegration::dragCaptionMoves()
{
    Frame f;
    QVERIFY(f.show());
    QSignalSpy started(f.pi, &CPlatformIntegration::moveByUserStarted);
    QSignalSpy finished(f.pi, &CPlatformIntegration::moveByUserFinished);
    QSignalSpy resizeStarted(f.pi, &CPlatformIntegration::resizeByUserStarted);
    const QPoint start = f.window.mapToGlobal(QPoint(50, 20));
    const QRect before = f.window.geometry();
    // A press on the caption is kept from the widgets but doesn't start a move yet; that takes a
    // pointer move, so that a plain click can stay without signals.
    QTest::mousePress(f.handle(), Qt::LeftButton, {}, QPoint(50, 20));
    QCOMPARE(f.label->presses + f.content->presses, 0);
    QVERIFY(!f.pi->isMovingByUser());
    // Targets are given as global points and converted just before each event, because the window
    // moves under the pointer. A local point computed earlier would be off by the distance moved
    // since.
    QTest::mouseMove(f.handle(), f.local(start + QPoint(20, 10)));
    QCOMPARE(started.count(), 1);
    QVERIFY(f.pi->isMovingByUser());
    QVERIFY(f.pi->isInSizeMove());
    QTest::mouseMove(f.handle(), f.local(start + QPoint(60, 35)));
    // The offset counts from the press, not from the first move event: (60, 35) in total, without
    // the (20, 10) before it being added again.
    QCOMPARE(f.window.geometry(), before.translated(60, 35));
    QTest::mouseRelease(f.handle(), Qt::LeftButton, {}, f.local(start + QPoint(60, 35)));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(resizeStarted.count(), 0);
    QVERIFY(!f.pi->isMovingByUser());
    QVERIFY(!f.pi->isInSizeMove());
    QCOMPARE(f.window.geometry(), before.translated(60, 35));
    // Only the size-move signals; the window's size is untouched.
    QCOMPARE(f.native().size(), QSize(qRound(300 * f.dpr()), qRound(200 * f.dpr())));
}

void TestPlatformIntegration::dragOfMaximisedRestoresUnderPointer()
{
    Frame f;
    QVERIFY(f.show());
    // Maximised to a known rectangle (there is no window manager to do it).
    f.window.setWindowState(Qt::WindowMaximized);
    const QRect full(0, 0, 1200, 800);
    // Set through the QWindow; the QTRY_COMPARE that follows waits until the widget has taken over
    // the new geometry, on which mapToGlobal() below depends.
    f.handle()->setGeometry(full);
    QTRY_COMPARE(f.window.geometry(), full);
    QVERIFY(f.window.isMaximized());
    // Pressed at a fifth of the window's width, 20 px down, on the caption.
    const QPoint press(240, 20);
    QTest::mousePress(f.handle(), Qt::LeftButton, {}, press);
    const QPoint pointer = f.window.mapToGlobal(press) + QPoint(10, 30);
    QTest::mouseMove(f.handle(), f.local(pointer));
    QVERIFY(!f.window.isMaximized());
    // The restored window keeps the pointer at the same share of its width: 240 of 1200 is a
    // fifth, and a fifth of 300 is 60. Vertically the distance from the top stays at 20 pixels.
    QCOMPARE(f.window.size(), QSize(300, 200));
    QCOMPARE(f.window.geometry().topLeft(), pointer - QPoint(60, 20));
    // The move goes on from there, the pointer keeping its place in the caption.
    QTest::mouseMove(f.handle(), f.local(pointer + QPoint(40, 15)));
    QCOMPARE(f.window.geometry().topLeft(), pointer + QPoint(40, 15) - QPoint(60, 20));
    QTest::mouseRelease(f.handle(), Qt::LeftButton, {}, f.local(pointer + QPoint(40, 15)));
    QVERIFY(!f.pi->isInSizeMove());
    QCOMPARE(f.window.size(), QSize(300, 200));
}

void TestPlatformIntegration::clickOnCaptionEmitsNothing()
{
    Frame f;
    QVERIFY(f.show());
    QSignalSpy started(f.pi, &CPlatformIntegration::moveByUserStarted);
    QSignalSpy finished(f.pi, &CPlatformIntegration::moveByUserFinished);
    const QRect before = f.window.geometry();
    QTest::mouseClick(f.handle(), Qt::LeftButton, {}, QPoint(50, 20));
    QCOMPARE(started.count(), 0);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(f.window.geometry(), before);
}

void TestPlatformIntegration::edgeResizeHonoursMinAndMax_data()
{
    QTest::addColumn<QPoint>("grab");
    QTest::addColumn<QPoint>("delta");
    // A QRect serves here just as a holder for four numbers, with the differences in size in its
    // width and height. "left wider" thus means x less 50 and width plus 50, the right edge
    // staying put.
    QTest::addColumn<QRect>("expected"); // relative to the start geometry (dx, dy, dw, dh)
    QTest::newRow("right wider") << QPoint(299, 100) << QPoint(40, 0) << QRect(0, 0, 40, 0);
    QTest::newRow("left wider") << QPoint(0, 100) << QPoint(-50, 0) << QRect(-50, 0, 50, 0);
    // The limits set in the test are 200 x 150 and 400 x 300. From 300 x 200 the drag by 500 stops
    // at 100 more on each axis. Going down from the top-left it stops at 100 and 50 less, and the
    // position moves by just as much, so the bottom-right corner stays in place.
    QTest::newRow("bottom-right up to max") << QPoint(299, 199) << QPoint(500, 500) << QRect(0, 0, 100, 100);
    // (0, 0) would mean the centre to QTest.
    QTest::newRow("top-left down to min") << QPoint(1, 1) << QPoint(500, 500) << QRect(100, 50, -100, -50);
    QTest::newRow("top taller") << QPoint(150, 0) << QPoint(0, -30) << QRect(0, -30, 0, 30);
    QTest::newRow("bottom-left") << QPoint(0, 199) << QPoint(-20, 25) << QRect(-20, 0, 20, 25);
}

void TestPlatformIntegration::edgeResizeHonoursMinAndMax()
{
    QFETCH(QPoint, grab);
    QFETCH(QPoint, delta);
    QFETCH(QRect, expected);
    Frame f;
    f.window.setMinimumSize(200, 150);
    f.window.setMaximumSize(400, 300);
    QVERIFY(f.show());
    QSignalSpy started(f.pi, &CPlatformIntegration::resizeByUserStarted);
    QSignalSpy finished(f.pi, &CPlatformIntegration::resizeByUserFinished);
    QSignalSpy moveStarted(f.pi, &CPlatformIntegration::moveByUserStarted);
    const QRect before = f.window.geometry();
    const QPoint start = f.window.mapToGlobal(grab);
    QTest::mousePress(f.handle(), Qt::LeftButton, {}, grab);
    // An intermediate step at half the distance starts the resize. The final geometry must depend
    // on the last pointer position alone, even if this step has already run into a limit.
    QTest::mouseMove(f.handle(), f.local(start + delta / 2));
    QCOMPARE(started.count(), 1);
    QTest::mouseMove(f.handle(), f.local(start + delta));
    QTest::mouseRelease(f.handle(), Qt::LeftButton, {}, f.local(start + delta));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(moveStarted.count(), 0);
    const QRect want(before.x() + expected.x(), before.y() + expected.y(), before.width() + expected.width(),
                     before.height() + expected.height());
    QCOMPARE(f.window.geometry(), want);
    // The grab point may lie over the content widget, yet the press belongs to the resize.
    QCOMPARE(f.content->presses, 0);
}

void TestPlatformIntegration::exemptAndClientPressesReachWidgets()
{
    Frame f;
    QVERIFY(f.show());
    // The button lies within the caption's rectangle, but as an exempt widget it gets its presses
    // in the ordinary way.
    QTest::mouseClick(f.handle(), Qt::LeftButton, {}, QPoint(275, 15));
    QCOMPARE(f.button->presses, 1);
    QTest::mouseClick(f.handle(), Qt::LeftButton, {}, QPoint(150, 100));
    QCOMPARE(f.content->presses, 1);
    // The caption's label is caption: the window takes the press.
    QTest::mouseClick(f.handle(), Qt::LeftButton, {}, QPoint(150, 15));
    QCOMPARE(f.label->presses, 0);
    QCOMPARE(f.button->presses, 1);
}

void TestPlatformIntegration::resizeCursorInBands()
{
    Frame f;
    QVERIFY(f.show());
    // Starts over the content, so that the next event enters a band from the client area.
    QTest::mouseMove(f.handle(), QPoint(150, 100));
    QTest::mouseMove(f.handle(), QPoint(299, 100));
    QCOMPARE(f.handle()->cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(f.handle(), QPoint(299, 199));
    QCOMPARE(f.handle()->cursor().shape(), Qt::SizeFDiagCursor);
    QTest::mouseMove(f.handle(), QPoint(0, 199));
    QCOMPARE(f.handle()->cursor().shape(), Qt::SizeBDiagCursor);
    QTest::mouseMove(f.handle(), QPoint(150, 199));
    QCOMPARE(f.handle()->cursor().shape(), Qt::SizeVerCursor);
    // Once the pointer is back over the content, the widget's own cursor must show again instead
    // of the last resize cursor.
    f.content->setCursor(Qt::PointingHandCursor);
    QTest::mouseMove(f.handle(), QPoint(150, 100));
    QCOMPARE(f.handle()->cursor().shape(), Qt::PointingHandCursor);
}

void TestPlatformIntegration::doubleClickOnCaptionTogglesMaximised()
{
    Frame f;
    QVERIFY(f.show());
    QTest::mouseDClick(f.handle(), Qt::LeftButton, {}, QPoint(150, 15));
    QTRY_VERIFY(f.window.isMaximized());
    // The window may have a different place and size after maximising, so the point is computed
    // afresh from the caption.
    QTest::mouseDClick(f.handle(), Qt::LeftButton, {}, f.local(f.caption->mapToGlobal(QPoint(50, 15))));
    QTRY_VERIFY(!f.window.isMaximized());
    // Not on the caption: nothing.
    QTest::mouseDClick(f.handle(), Qt::LeftButton, {}, QPoint(150, 100));
    // The state should stay as it is, so there is nothing to poll for; the short wait gives a late
    // change the chance to show up.
    QTest::qWait(20);
    QVERIFY(!f.window.isMaximized());
}

void TestPlatformIntegration::doubleClickWithoutMaximiseHintIsSwallowed()
{
    Frame f;
    // Set before show(), so the native window is made without the maximise hint.
    f.window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    QVERIFY(f.show());
    QTest::mouseDClick(f.handle(), Qt::LeftButton, {}, QPoint(150, 15));
    QTest::qWait(20);
    QVERIFY(!f.window.isMaximized());
    // The double click has no effect on the window, but it is still the caption's and doesn't
    // reach the label.
    QCOMPARE(f.label->presses, 0);
}

void TestPlatformIntegration::systemMoveFromADrag()
{
    Frame f;
    QVERIFY(f.show());
    QSignalSpy started(f.pi, &CPlatformIntegration::moveByUserStarted);
    QSignalSpy finished(f.pi, &CPlatformIntegration::moveByUserFinished);
    const QRect before = f.window.geometry();
    const QPoint start = f.window.mapToGlobal(QPoint(150, 100));
    // Unlike a press on the caption, this one goes to the content widget, which then asks for the
    // move itself.
    QTest::mousePress(f.handle(), Qt::LeftButton, {}, QPoint(150, 100));
    QCOMPARE(f.content->presses, 1);
    QTest::mouseMove(f.handle(), f.local(start + QPoint(6, 0)));
    startSystemMove(f.content);
    QCOMPARE(started.count(), 1);
    QTest::mouseMove(f.handle(), f.local(start + QPoint(40, -20)));
    // The move counts from where the pointer was when startSystemMove() was called, not from the
    // press: 40 - 6 = 34 across, and -20 down.
    QCOMPARE(f.window.geometry(), before.translated(34, -20));
    QTest::mouseRelease(f.handle(), Qt::LeftButton, {}, f.local(start + QPoint(40, -20)));
    QCOMPARE(finished.count(), 1);
    QVERIFY(!f.pi->isInSizeMove());
    // A hidden window starts no move.
    f.window.hide();
    // Neither a widget in a hidden window nor a null pointer starts a move; the count of started
    // moves stays at 1.
    startSystemMove(f.content);
    startSystemMove(nullptr);
    QCOMPARE(started.count(), 1);
}

void TestPlatformIntegration::shadowFollowsTheWindow()
{
    Frame f;
    QVERIFY(!f.pi->shadowPanel()); // made with the native window
    QVERIFY(f.show());
    CShadowPanel *panel = f.pi->shadowPanel();
    QVERIFY(panel);
    CLayeredWindow *shadow = panel->shadowWindow();
    QVERIFY(shadow);
    // The shadow window reaches beyond the window by this margin on each side: 320 x 220 around
    // 300 x 200 at scale 1.
    const int m = qRound(10 * f.dpr());
    QCOMPARE(shadow->nativeGeometry(), f.native().adjusted(-m, -m, m, m));
    QVERIFY(shadow->isVisible());
    // The key of a QImage changes when its contents are changed or replaced, so an equal key after
    // the move shows that nothing was rendered again, and a different one after the resize that it
    // was.
    const qint64 image = shadow->image().cacheKey();

    f.window.move(f.window.pos() + QPoint(30, 40));
    QCOMPARE(shadow->nativeGeometry(), f.native().adjusted(-m, -m, m, m));
    QCOMPARE(shadow->image().cacheKey(), image);

    f.window.resize(320, 220);
    QCOMPARE(shadow->nativeGeometry(), f.native().adjusted(-m, -m, m, m));
    QVERIFY(shadow->image().cacheKey() != image);

    // The shadow's state is checked right after each change, without running the event loop in
    // between, so it has to follow the window at once.
    f.window.showMinimized();
    QVERIFY(!shadow->isVisible());
    f.window.showNormal();
    QVERIFY(shadow->isVisible());
    f.window.showMaximized();
    QVERIFY(!shadow->isVisible());
    f.window.showNormal();
    f.window.hide();
    QVERIFY(!shadow->isVisible());
    f.window.show();
    QVERIFY(shadow->isVisible());
    // Only the opacity needs time: the shadow is visible first and then reaches full alpha within
    // a second.
    QTRY_COMPARE_WITH_TIMEOUT(shadow->constantAlpha(), 255, 1000);
}

void TestPlatformIntegration::clientSizeInDevicePixels()
{
    Frame f;
    // Before there is a native window the size is invalid rather than the logical 300 x 200.
    QVERIFY(!f.pi->clientSize().isValid());
    QVERIFY(f.show());
    QCOMPARE(f.pi->clientSize(), QSize(qRound(300 * f.dpr()), qRound(200 * f.dpr())));
    f.window.resize(250, 180);
    QCOMPARE(f.pi->clientSize(), QSize(qRound(250 * f.dpr()), qRound(180 * f.dpr())));
}

namespace {
// Counts paint events of the object it is installed on. Returning false lets each event go on to
// its receiver, so the watching doesn't change the painting.
class PaintSpy : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
} // namespace

void TestPlatformIntegration::subPixelResizeRepaints()
{
    Frame f;
    // The case needs two native widths with the same logical width, which don't exist at scale 1.
    if (qFuzzyCompare(f.dpr(), 1.0))
        QSKIP("needs a scale factor: at 1 every native change is a logical one");
    PaintSpy spy;
    f.window.installEventFilter(&spy);
    QVERIFY(f.show());
    QTRY_VERIFY(spy.paints > 0);
    const QRect before = f.native();
    // One device pixel narrower keeps the logical width (599 / 2 rounds to 300).
    const QRect after = before.adjusted(0, 0, -1, 0);
    QCOMPARE(qRound(after.width() / f.dpr()), qRound(before.width() / f.dpr()));
    // Goes to the QPlatformWindow, which takes native pixels; the QWindow and QWidget calls take
    // logical ones and couldn't express a width of 599.
    f.handle()->handle()->setGeometry(after);
    // The first wait lets events from the change and from showing run out. The second proves that
    // no repaint comes from Qt alone, so the paint counted later is due to nativeEvent().
    QTest::qWait(50);
    spy.paints = 0;
    QTest::qWait(50);
    QCOMPARE(spy.paints, 0);
    QCOMPARE(f.window.width(), 300);

    // Only type and window are filled in; the size in the event stays 0. As clientSize() must
    // still give the real native size afterwards, that size can't come from the event.
    xcb_configure_notify_event_t event {};
    event.response_type = XCB_CONFIGURE_NOTIFY;
    event.window = xcb_window_t(f.window.winId());
    long result = 0;
    // False means that the event isn't consumed and Qt goes on to handle it.
    QVERIFY(!f.pi->nativeEvent(QByteArrayLiteral("xcb_generic_event_t"), &event, &result));
    QTRY_VERIFY(spy.paints > 0);
    QCOMPARE(f.pi->clientSize(), after.size());
    const int m = qRound(10 * f.dpr());
    QCOMPARE(f.pi->shadowPanel()->shadowWindow()->nativeGeometry(), after.adjusted(-m, -m, m, m));
}

void TestPlatformIntegration::noCompositionSoDwmFrameHasNoShadow()
{
    Frame f;
    QVERIFY(f.show());
    QVERIFY(f.pi->shadowPanel());
    // The switch takes effect on a window already shown: the panel goes away at once, and
    // switching back makes a new one complete with its shadow window.
    f.pi->setUseDwmFrame(true);
    QVERIFY(f.pi->isDwmFrame());
    QVERIFY(!f.pi->shadowPanel());
    f.pi->setUseDwmFrame(false);
    QVERIFY(f.pi->shadowPanel());
    QVERIFY(f.pi->shadowPanel()->shadowWindow());
    long result = 0;
    // A null message has to be tolerated and left unhandled.
    QVERIFY(!f.pi->nativeEvent(QByteArrayLiteral("xcb_generic_event_t"), nullptr, &result));
}

// Written out in place of QTEST_MAIN, since the tests need a CApplicaiton with a settings storage
// installed before the first window is made.
int main(int argc, char **argv)
{
    CApplicaiton app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("PlatformIntegrationTest"));
    auto *settings = new CSettingsStorage(CApplicaiton::userFolderPath(QStringLiteral("settings.ini")),
                                          QSettings::IniFormat, &app);
    app.setSettings(settings);
    TestPlatformIntegration test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cplatformintegration.moc"
