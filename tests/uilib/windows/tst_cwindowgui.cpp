/*
 * Drives CWindow on the primary screen with synthetic mouse events and real showing, and checks
 * hit testing, moving, resizing, saved geometry, show strategies and placement beside an anchor. A
 * typical test builds a window on the stack, fills it through addContent(), shows it with
 * showAndWait() and compares geometry, signal counts or border state afterwards. The settings
 * store is shared by the tests, so init() empties it before a test or data row runs. The exception
 * is the child process started by geometryRestoredOnSecondRun(), which has to find what its parent
 * process stored.
 */
#include <QtTest>

#include <QDialog>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QVBoxLayout>
#include <private/qhighdpiscaling_p.h>
#include <qpa/qwindowsysteminterface.h>

#include "uilib/platform/clayeredwindow.h"
#include "uilib/platform/cnativewindow.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cborder.h"
#include "uilib/windows/coverlay.h"
#include "uilib/windows/cplatformintegration.h"
#include "uilib/windows/cshadowpanel.h"
#include "uilib/windows/ctitlebar.h"
#include "uilib/windows/cwindow.h"

#include "../themedtestmain.h"

namespace {

// The cast is unchecked, so the running application object has to be a CApplicaiton.
CSettingsStorage *settings()
{
    return static_cast<CApplicaiton *>(QCoreApplication::instance())->settings();
}

// Through the window system (which speaks native pixels), so that the button
// sees the hover a click needs.
void click(QWidget *widget)
{
    // The handle is null until the native window exists, so callers show the window before
    // clicking in it.
    QWindow *handle = widget->window()->windowHandle();
    using WSI = QWindowSystemInterface;
    // The same local point is needed twice, relative to the window and to the screen, and both are
    // converted to native pixels because Qt scales them back on delivery. Synchronous delivery
    // means an event has been handled when send() returns, so the four calls below take effect in
    // order.
    auto send = [&](QPoint local, Qt::MouseButtons buttons, Qt::MouseButton button, QEvent::Type type) {
        const QPoint pos = widget->mapTo(widget->window(), local);
        const QPoint global = widget->mapToGlobal(local);
        WSI::handleMouseEvent<WSI::SynchronousDelivery>(
            handle, QHighDpi::toNativeLocalPosition(QPointF(pos), handle),
            QHighDpi::toNativePixels(QPointF(global), handle), buttons, button, type);
    };
    // For a 48x32 button the centre is (23, 15) and the starting point below it is (23, 47), clear
    // of the last row, 31.
    const QPoint centre = widget->rect().center();
    // From outside the widget: a move to where the cursor already is changes nothing.
    send(centre + QPoint(0, widget->height()), Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
    send(centre, Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
    // The buttons argument is the state after the event and the button argument is the one that
    // changed: the press reports left as held, the release reports nothing held.
    send(centre, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    send(centre, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

// A content widget with a size of its own, so preferred sizes mean something.
QWidget *addContent(CWindow &w, QSize size)
{
    // The layout hands the widget to the content widget, which then owns it. The returned pointer
    // is for changing the size later, as preferredSizeAtEveryHiddenShow() does. Call this once per
    // window, since a widget takes a single layout.
    auto *inner = new QWidget;
    inner->setMinimumSize(size);
    auto *layout = new QVBoxLayout(w.contentWidget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inner);
    return inner;
}

// Title-bar buttons at the theme's size, so that the bar is taller than the resize band.
void sizeTitleButtons(CWindow &w)
{
    // The search also finds hidden buttons, so the restore button has its size before it is first
    // swapped in.
    for (CButton *b : w.titleBar()->findChildren<CButton *>())
        b->setFixedSize(48, 32);
}

// Returns false when the window is not exposed in time, so callers wrap it in QVERIFY. The default
// strategy leaves the position the test has set.
bool showAndWait(CWindow &w, CWindow::ShowStrategy strategy = CWindow::NoChange)
{
    CWindow::showWindow(&w, strategy);
    return QTest::qWaitForWindowExposed(&w);
}

QScreen *primary()
{
    return QGuiApplication::primaryScreen();
}

} // namespace

// QtTest runs the private slots in the order they are declared. A slot ending in _data supplies
// rows to the slot of the same name without the suffix, and init() runs again for each row.
class TestWindowGui : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void screenshot();
    void titleBarButtonsSwap();
    void captionAndItsButtons();
    void dragCaptionMoves();
    void dragBodyThreshold_data();
    void dragBodyThreshold();
    void pressAtGlobalOriginArmsDrag();
    void pressWithoutItsReleaseLeavesNoMove_data();
    void pressWithoutItsReleaseLeavesNoMove();
    void maximisedIgnoresDragPress();
    void edgeResize();
    void overlayWhileModalChildBlocks();

    void geometryRestoredOnSecondRun();
    void rejectedGeometryFallsBackToDefault();
    void offScreenGeometry();
    void ownerPlacedWindowKeepsPosition();
    void saveWithoutNameWritesNothing();
    void childStartsAtParentScreenCorner();

    void showNoChangeNeitherMovesNorClamps();
    void showCentredOnParent();
    void showCentredWithoutParent_data();
    void showCentredWithoutParent();
    void showAtCursor();
    void showOnCursorScreen();
    void preferredSizeAtEveryHiddenShow();
    void resizableKeepsItsSize();

    void placeAtRect_data();
    void placeAtRect();
    void placeAtRectWithoutRoom();
};

void TestWindowGui::init()
{
    // The second process must keep the store: clearing it would remove the Restored_Geometry value
    // it was started to read.
    if (qEnvironmentVariableIsEmpty("WINDOW_SECOND_RUN"))
        settings()->clear();
    // A known cursor position keeps a test independent of where the previous one left the pointer;
    // showAtCursor() and the click helpers move it.
    QCursor::setPos(primary()->geometry().center());
}

void TestWindowGui::screenshot()
{
    CWindow w(0, 0x1f);
    w.setTitle(QStringLiteral("Фоторедактор"));
    sizeTitleButtons(w);
    w.updateTexts();
    CBorder *b = CWindow::border(&w);
    b->setRadii(CornerRadii(8));
    b->setBorderColor(QColor(0, 0, 0, 80));
    b->setShadowColor(QColor(0, 0, 0, 110));
    b->setShadowRadius(16);
    b->setShadowOffset(4);
    addContent(w, QSize(360, 220));
    w.setGeometry(200, 160, 420, 280);
    QVERIFY(showAndWait(w));
    // Runs the event loop for a while so that pending paint and layout events are handled before
    // the images are taken.
    QTest::qWait(100);

    const QImage window = w.grab().toImage();
    QVERIFY(!window.isNull());
    // Without a compositor the rounded outline is cut by a mask, not by alpha.
    if (!CLayeredWindow::isCompositingActive())
        QVERIFY(!w.mask().isEmpty());

    // The shadow window is not mapped without a compositor: lay its image
    // under the window as a compositor would.
    CShadowPanel *panel = w.platformIntegration()->shadowPanel();
    // Ends the test here if there is no panel or no shadow window, as both are dereferenced below.
    QVERIFY(panel && panel->shadowWindow());
    // Both rectangles are in native pixels, so their difference is the window's place inside the
    // shadow image, whatever the scale.
    const QRect shadowRect = panel->shadowWindow()->nativeGeometry();
    const QRect windowRect = nativeWindowRect(&w);
    QImage picture(shadowRect.size(), QImage::Format_ARGB32_Premultiplied);
    // An opaque ground gives the translucent shadow something to blend with.
    picture.fill(QColor(236, 240, 244));
    {
        // The enclosing scope ends this painter before the picture is saved.
        QPainter p(&picture);
        p.drawImage(0, 0, panel->shadowWindow()->image());
        // Everything in device pixels, as the screen shows it.
        QImage masked = window.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // With the ratio at 1 the image is drawn pixel for pixel; a grab taken at ratio 2 would
        // otherwise be drawn at half its size.
        masked.setDevicePixelRatio(1);
        if (!w.mask().isEmpty()) {
            QPainter mp(&masked);
            // This mode keeps the pixels of the grab where the drawn image is opaque and clears
            // them where it is transparent, which cuts the window to its mask.
            mp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            QImage alpha(masked.size(), QImage::Format_ARGB32_Premultiplied);
            alpha.fill(Qt::transparent);
            QPainter ap(&alpha);
            // The mask is in logical coordinates while the image is in device pixels. At ratio 2
            // the mask point (8, 0) has to land on (16, 0).
            ap.scale(w.devicePixelRatioF(), w.devicePixelRatioF());
            ap.setClipRegion(w.mask());
            ap.fillRect(w.rect(), Qt::black);
            // Painting on the alpha image must be finished before it is used as a source in the
            // next line.
            ap.end();
            mp.drawImage(0, 0, alpha);
        }
        p.drawImage(windowRect.topLeft() - shadowRect.topLeft(), masked);
    }
    // Saving an image does not create missing directories.
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(picture.save(QStringLiteral(SCREENSHOT_DIR "/frameless-window.png")));

    // The title sits on the bar, the close button at its right end.
    CTitleBar *bar = w.titleBar();
    QVERIFY(bar->isVisible());
    // QRect::right() is the last column inside the rectangle, so in a bar 420 wide a button flush
    // with the end reports 419.
    QCOMPARE(bar->button(4)->geometry().right(), bar->width() - 1);
}

void TestWindowGui::titleBarButtonsSwap()
{
    CWindow w(0, 0x1f);
    sizeTitleButtons(w);
    w.setGeometry(100, 100, 400, 250);
    QVERIFY(showAndWait(w));
    CTitleBar *bar = w.titleBar();
    CButton *maximise = bar->button(2);
    CButton *restore = nullptr;
    // The restore button is found by elimination: it is the child button that button() does not
    // return for 1, 2 or 4. If several were left over, the last one found would be taken.
    for (CButton *b : bar->findChildren<CButton *>()) {
        if (b != bar->button(1) && b != maximise && b != bar->button(4))
            restore = b;
    }
    QVERIFY(restore);
    QVERIFY(maximise->isVisible() && !restore->isVisible());

    click(maximise);
    // The window system may report the new state later than the click, so the state and the button
    // swap are polled for. Once the new button shows, the other one is checked without waiting.
    QTRY_VERIFY(w.isMaximized());
    QTRY_VERIFY(restore->isVisible());
    QVERIFY(!maximise->isVisible());
    // Let the bar lay the swapped buttons out before clicking.
    QTest::qWait(20);
    click(restore);
    QTRY_VERIFY(!w.isMaximized());
    QTRY_VERIFY(maximise->isVisible());
    QVERIFY(!restore->isVisible());
    QTest::qWait(20);
    // Minimising comes last because the window cannot be clicked afterwards.
    click(bar->button(1));
    QTRY_VERIFY(w.isMinimized());
}

void TestWindowGui::captionAndItsButtons()
{
    CWindow w(0, 0x1f);
    sizeTitleButtons(w);
    addContent(w, QSize(300, 200));
    w.setGeometry(150, 120, 400, 260);
    QVERIFY(showAndWait(w));
    const QRect native = nativeWindowRect(&w);
    const double dpr = w.devicePixelRatioF();
    // Hit testing takes native screen pixels, so the widget's centre is scaled and added to the
    // native window corner. With the window at native (300, 240) and ratio 2, the local point (10,
    // 16) becomes (320, 272).
    auto hitAt = [&](QWidget *widget) {
        const QPoint local = widget->mapTo(&w, widget->rect().center());
        return w.platformIntegration()->hitTest(native.x() + qRound(local.x() * dpr),
                                                native.y() + qRound(local.y() * dpr));
    };
    // The buttons lie on the bar but must count as client area, otherwise pressing one would begin
    // a window drag instead of a click.
    for (int kind : {1, 2, 4})
        QCOMPARE(hitAt(w.titleBar()->button(kind)), int(CPlatformIntegration::HitClient));
    QCOMPARE(hitAt(w.titleBar()->titleLabel()), int(CPlatformIntegration::HitCaption));
    QCOMPARE(hitAt(w.contentWidget()), int(CPlatformIntegration::HitClient));
}

void TestWindowGui::dragCaptionMoves()
{
    CWindow w(0, 0x1f);
    sizeTitleButtons(w);
    w.setGeometry(150, 120, 400, 250);
    QVERIFY(showAndWait(w));
    QSignalSpy started(&w, &CWindow::moveByUserStarted);
    QSignalSpy finished(&w, &CWindow::moveByUserFinished);
    // The title label is the place to grab, since it tests as caption where the buttons do not.
    QWidget *title = w.titleBar()->titleLabel();
    const QPoint local = title->mapTo(&w, title->rect().center());
    // The drag is described in screen coordinates and mapped back for each event. The window moves
    // under the cursor, so fixed local points would be measured from a different corner each time.
    const QPoint start = w.mapToGlobal(local);
    const QRect before = w.geometry();

    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, local);
    QTest::mouseMove(w.windowHandle(), w.mapFromGlobal(start + QPoint(20, 10)));
    QTest::mouseMove(w.windowHandle(), w.mapFromGlobal(start + QPoint(70, 40)));
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, w.mapFromGlobal(start + QPoint(70, 40)));
    // Two mouse moves belong to one drag, so each signal is emitted once.
    QCOMPARE(started.count(), 1);
    QCOMPARE(finished.count(), 1);
    // The full distance counts for a caption drag, including the first move: (150, 120) ends at
    // (220, 160).
    QCOMPARE(w.geometry(), before.translated(70, 40));
}

void TestWindowGui::dragBodyThreshold_data()
{
    // The row names give the distance as |x| + |y|: (3, 1) is 4 and stays below the threshold,
    // while (3, 2) and (0, -5) are both 5 and reach it.
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<bool>("moves");
    QTest::newRow("4 px") << QPoint(3, 1) << false;
    QTest::newRow("5 px") << QPoint(3, 2) << true;
    QTest::newRow("5 px up") << QPoint(0, -5) << true;
}

void TestWindowGui::dragBodyThreshold()
{
    QFETCH(QPoint, step);
    QFETCH(bool, moves);
    CWindow w(0, 0x11);
    addContent(w, QSize(300, 200));
    w.setGeometry(200, 200, 300, 230);
    QVERIFY(showAndWait(w));
    QSignalSpy started(&w, &CWindow::moveByUserStarted);
    const QPoint local = w.contentWidget()->mapTo(&w, w.contentWidget()->rect().center());
    const QPoint start = w.mapToGlobal(local);
    // The content widget's centre is used because it is client area, where a press merely arms the
    // drag until the cursor has gone far enough.
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, local);
    QTest::mouseMove(w.windowHandle(), w.mapFromGlobal(start + step));
    QCOMPARE(started.count(), moves ? 1 : 0);
    if (!moves) {
        // Still armed: going further starts the move.
        QTest::mouseMove(w.windowHandle(), w.mapFromGlobal(start + step * 3));
        QCOMPARE(started.count(), 1);
    }
    // The cursor offset at which the move began. For the first row that is (9, 3), as its first
    // step of (3, 1) was too short.
    const QPoint moveStart = moves ? step : step * 3;
    QTest::mouseMove(w.windowHandle(), w.mapFromGlobal(start + QPoint(30, 30)));
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, w.mapFromGlobal(start + QPoint(30, 30)));
    // The system move follows the cursor from where the drag was handed over.
    QCOMPARE(w.pos(), QPoint(230, 230) - moveStart);
}

void TestWindowGui::pressAtGlobalOriginArmsDrag()
{
    // A press exactly at the screen's origin is a press like any other.
    CWindow w(0, 0x01);
    // Content as large as the window puts its top-left pixel at the window's corner.
    addContent(w, QSize(200, 100));
    w.setGeometry(0, 0, 200, 100);
    QVERIFY(showAndWait(w));
    // A precondition for the rest: the local origin must be the screen's origin, or the press
    // would test an ordinary position.
    QCOMPARE(w.mapToGlobal(QPoint(0, 0)), QPoint(0, 0));
    QSignalSpy started(&w, &CWindow::moveByUserStarted);
    // QPoint(0, 0) equals a default-constructed point, so a press position by itself cannot tell
    // "pressed here" from "not pressed".
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, QPoint(0, 0));
    QTest::mouseMove(w.windowHandle(), QPoint(10, 10));
    QCOMPARE(started.count(), 1);
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
}

// A child that lets presses through to the window but keeps the releases,
// as a canvas does; and one that keeps presses and lets moves through, as a
// list row does while it waits for the start of its own drag.
class ReleaseTaker : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // An ignored press goes on to the parent widget and so reaches the window, which may arm a
    // drag.
    void mousePressEvent(QMouseEvent *e) override { e->ignore(); }
    // Accepting the release ends its way here, so the window is not told that the press is over.
    void mouseReleaseEvent(QMouseEvent *e) override { e->accept(); }
};

class PressTaker : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The window does not see this press, so it has no reason of its own to arm a drag.
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    // The moves still reach the window with the left button held. A drag left armed by an earlier
    // press would start on them.
    void mouseMoveEvent(QMouseEvent *e) override { e->ignore(); }
};

void TestWindowGui::pressWithoutItsReleaseLeavesNoMove_data()
{
    // Selects how the unfinished press comes about; the checks that follow are the same for both
    // rows.
    QTest::addColumn<bool>("replayed");
    // The release went to a child that kept it.
    QTest::newRow("release kept by a child") << false;
    // A press handed to the window's widgets after its release (a pop-up
    // closed by it passes it on), then the pointer moved without a button.
    QTest::newRow("press passed on after its release") << true;
}

void TestWindowGui::pressWithoutItsReleaseLeavesNoMove()
{
    QFETCH(bool, replayed);
    CWindow w(0, 0x11);
    w.setGeometry(200, 200, 300, 230);
    auto *layout = new QVBoxLayout(w.contentWidget());
    // The bottom margin leaves a 30 px strip of bare content for the background press at the end.
    layout->setContentsMargins(0, 0, 0, 30);
    auto *canvas = new ReleaseTaker;
    auto *row = new PressTaker;
    // The casts give the list one element type. The layout hands both widgets to the content
    // widget.
    for (QWidget *child : {static_cast<QWidget *>(canvas), static_cast<QWidget *>(row)}) {
        child->setMinimumSize(200, 80);
        layout->addWidget(child);
    }
    QVERIFY(showAndWait(w));
    QSignalSpy started(&w, &CWindow::moveByUserStarted);
    const QPoint onCanvas = canvas->mapTo(&w, canvas->rect().center());
    if (replayed) {
        // The event goes straight to the widget instead of through the window system, so no button
        // counts as held when the next move arrives. The canvas ignores it, and QApplication
        // passes it up to the window.
        QMouseEvent press(QEvent::MouseButtonPress, canvas->rect().center(), canvas->mapToGlobal(canvas->rect().center()),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &press);
        // A move of 20 px is well past the 5 px threshold, so a drag armed without a held button
        // would show up as a started move.
        QTest::mouseMove(w.windowHandle(), onCanvas + QPoint(0, 20));
    } else {
        // The window sees the press but not the release, as the canvas keeps the latter.
        QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, onCanvas);
        QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, onCanvas);
    }

    // A drag that starts on the row moves nothing.
    const QPoint onRow = row->mapTo(&w, row->rect().center());
    const QPoint at = w.pos();
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, onRow);
    // The first step is already 20 px by |x| + |y|, so a leftover armed press would have begun a
    // move here.
    QTest::mouseMove(w.windowHandle(), onRow + QPoint(10, -10));
    QTest::mouseMove(w.windowHandle(), onRow + QPoint(30, -30));
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, onRow + QPoint(30, -30));
    QCOMPARE(started.count(), 0);
    QCOMPARE(w.pos(), at);

    // A press on the window's own background still moves it.
    const QPoint free = w.contentWidget()->mapTo(&w, QPoint(20, w.contentWidget()->height() - 15));
    // The point is 15 px above the content's lower edge, inside the bare strip. childAt() must
    // find neither the canvas nor the row there, or the press would not be on the background.
    QVERIFY(!w.childAt(free) || w.childAt(free) == w.contentWidget());
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, free);
    QTest::mouseMove(w.windowHandle(), free + QPoint(20, 20));
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, free + QPoint(20, 20));
    // The count was still 0 before this drag, so the one start belongs to it.
    QCOMPARE(started.count(), 1);
}

void TestWindowGui::maximisedIgnoresDragPress()
{
    CWindow w(0, 0x11);
    addContent(w, QSize(300, 200));
    w.setGeometry(200, 200, 300, 230);
    QVERIFY(showAndWait(w));
    w.showMaximized();
    // The state change can arrive late. The press position is worked out after it, because the
    // content's centre moves when the window grows.
    QTRY_VERIFY(w.isMaximized());
    QSignalSpy started(&w, &CWindow::moveByUserStarted);
    const QPoint local = w.contentWidget()->mapTo(&w, w.contentWidget()->rect().center());
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, local);
    // At 80 px by |x| + |y| the move is far beyond the threshold, so it is the maximised state
    // that holds the drag back.
    QTest::mouseMove(w.windowHandle(), local + QPoint(40, 40));
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, local + QPoint(40, 40));
    QCOMPARE(started.count(), 0);
}

void TestWindowGui::edgeResize()
{
    CWindow w(0, 0x13);
    w.setGeometry(200, 200, 300, 200);
    QVERIFY(showAndWait(w));
    QSignalSpy started(&w, &CWindow::resizeByUserStarted);
    QSignalSpy finished(&w, &CWindow::resizeByUserFinished);
    // Column 298 of 300 is inside the resize band on the right, and half the height keeps the
    // point away from the corners, so the width alone may change.
    const QPoint edge(w.width() - 2, w.height() / 2);
    const QPoint start = w.mapToGlobal(edge);
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, edge);
    QTest::mouseMove(w.windowHandle(), w.mapFromGlobal(start + QPoint(20, 0)));
    // The flag has to be set while the button is still down; it is checked again after the
    // release.
    QVERIFY(w.isInSizeMove());
    QTest::mouseMove(w.windowHandle(), w.mapFromGlobal(start + QPoint(50, 0)));
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, w.mapFromGlobal(start + QPoint(50, 0)));
    QCOMPARE(started.count(), 1);
    QCOMPARE(finished.count(), 1);
    QVERIFY(!w.isInSizeMove());
    // The width follows the cursor from the press: 300 + 50 = 350. The left edge, the top edge and
    // the height stay.
    QCOMPARE(w.geometry(), QRect(200, 200, 350, 200));
}

void TestWindowGui::overlayWhileModalChildBlocks()
{
    CWindow main(0, 0x1f);
    main.setGeometry(100, 100, 500, 350);
    main.setOverlayEnabled(true);
    QVERIFY(showAndWait(main));
    auto *overlay = main.findChild<COverlay *>();
    // Enabling the overlay does not show it; it waits for a modal child.
    QVERIFY(overlay && !overlay->isVisible());

    // Declared after its parent, the dialog is destroyed first. In the opposite order the parent
    // would delete a child that lives on the stack.
    CWindow dialog(1, 0x11, &main);
    // Modality takes effect when a window is shown, so it is set beforehand.
    dialog.setWindowModality(Qt::WindowModal);
    addContent(dialog, QSize(200, 100));
    CWindow::showWindow(&dialog, CWindow::CenteredOnParent);
    QTRY_VERIFY(overlay->isVisible());
    QCOMPARE(overlay->geometry(), main.rect());
    QCOMPARE(dialog.geometry().center(), main.geometry().center());

    // Hiding the dialog ends the blocking, and the overlay must go with it although the dialog
    // still exists.
    dialog.hide();
    QTRY_VERIFY(!overlay->isVisible());
}

void TestWindowGui::geometryRestoredOnSecondRun()
{
    // The function plays both parts: without the variable it saves a geometry and starts itself as
    // a second process, with it it checks what the first one saved.
    const QByteArray stage = qgetenv("WINDOW_SECOND_RUN");
    if (!stage.isEmpty()) {
        // The second process over the same settings file.
        CWindow w(0, 0x1f, nullptr, CWindow::Default, false, QStringLiteral("Restored"));
        QVERIFY(w.hasSavedGeometry());
        // The constructor has already applied the geometry, before the window is shown.
        QCOMPARE(w.geometry(), QRect(210, 170, 430, 310));
        w.move(5, 5);
        // Restored at construction: loading again leaves the window alone.
        w.loadGeometry();
        QCOMPARE(w.pos(), QPoint(5, 5));
        // Without this return the second process would save again and start a further one.
        return;
    }
    {
        CWindow w(0, 0x1f, nullptr, CWindow::Default, false, QStringLiteral("Restored"));
        QVERIFY(!w.hasSavedGeometry());
        QVERIFY(w.savedGeometry().isEmpty());
        w.setGeometry(210, 170, 430, 310);
        QVERIFY(showAndWait(w));
        // The geometry is stored by this call, under the window's name followed by "_Geometry".
        w.saveGeometry();
        QVERIFY(w.hasSavedGeometry());
        QVERIFY(settings()->contains(QStringLiteral("Restored_Geometry")));
    }
    // The settings must be on disk before another process reads them.
    settings()->sync();

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WINDOW_SECOND_RUN"), QStringLiteral("1"));
    second.setProcessEnvironment(env);
    // Failure messages of the second process appear in this one's output.
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    // Naming the function limits the second process to this one test.
    second.start(QCoreApplication::applicationFilePath(), {QStringLiteral("geometryRestoredOnSecondRun")});
    QVERIFY(second.waitForFinished(60000));
    // A QtTest program exits with 0 when nothing failed, so this carries the second process's
    // result over. The exit code has a meaning because the process is known to have finished.
    QCOMPARE(second.exitCode(), 0);
}

void TestWindowGui::rejectedGeometryFallsBackToDefault()
{
    settings()->setValue(QStringLiteral("Broken_Geometry"), QByteArray("not a geometry"));
    CWindow w(0, 0x13, nullptr, CWindow::Default, false, QStringLiteral("Broken"));
    addContent(w, QSize(320, 200));
    // A stored value counts as saved geometry even when it cannot be restored.
    QVERIFY(w.hasSavedGeometry());
    // The content was added after construction, so loading again lets the fallback size take it
    // into account.
    w.loadGeometry();
    // Sized to its minimum and centred on the available area.
    QCOMPARE(w.size(), w.minimumSize());
    QCOMPARE(w.geometry().center(), primary()->availableGeometry().center());
    // Nothing discarded: only a geometry off every screen is.
    QVERIFY(settings()->contains(QStringLiteral("Broken_Geometry")));
}

void TestWindowGui::offScreenGeometry()
{
    {
        CWindow w(0, 0x13, nullptr, CWindow::Default, false, QStringLiteral("Far"));
        // The position is meant to lie beyond the screens. The window is saved without having been
        // shown.
        w.setGeometry(6000, 5000, 300, 200);
        w.saveGeometry();
    }
    // Saved off every screen: the window comes back on one, never lost.
    CWindow w(0, 0x13, nullptr, CWindow::Default, false, QStringLiteral("Far"));
    // Part of the window on the screen is enough. The saved size is kept although the position is
    // not.
    QVERIFY(primary()->geometry().intersects(w.geometry()));
    QCOMPARE(w.size(), QSize(300, 200));
}

void TestWindowGui::ownerPlacedWindowKeepsPosition()
{
    CWindow w(0, 0x13);
    addContent(w, QSize(320, 200));
    // A position set before loading counts as the owner's choice, so the default geometry supplies
    // the size but does not centre the window.
    w.move(40, 30);
    w.loadGeometry();
    QCOMPARE(w.pos(), QPoint(40, 30));
    QCOMPARE(w.size(), w.minimumSize());

    // Maximised windows keep what they have.
    CWindow maximised(0, 0x13);
    // Setting the state on a hidden window records it without showing anything, so the geometry
    // compared here is the one from construction.
    maximised.setWindowState(Qt::WindowMaximized);
    const QRect before = maximised.geometry();
    maximised.applyDefaultGeometry();
    QCOMPARE(maximised.geometry(), before);
}

void TestWindowGui::saveWithoutNameWritesNothing()
{
    CWindow w(0, 0x13);
    w.setGeometry(10, 10, 200, 100);
    QVERIFY(!w.hasSavedGeometry());
    w.saveGeometry();
    // init() has emptied the store, so an empty key list proves that nothing was written under an
    // unexpected key either.
    QVERIFY(settings()->allKeys().isEmpty());
}

void TestWindowGui::childStartsAtParentScreenCorner()
{
    CWindow parent(0, 0x1f);
    parent.setGeometry(300, 200, 500, 400);
    QVERIFY(showAndWait(parent));

    // Moved to the screen's corner, away from the parent: counts as placed.
    CWindow child(1, 0x11, &parent);
    addContent(child, QSize(200, 100));
    // Nobody has moved the child: this is where it starts, although its parent is at (300, 200).
    QCOMPARE(child.pos(), primary()->geometry().topLeft());
    child.setVisibleFaded(true, false);
    QVERIFY(QTest::qWaitForWindowExposed(&child));
    QCOMPARE(child.pos(), primary()->geometry().topLeft());
    QCOMPARE(child.windowOpacity(), 1.0);

    // A parent at the corner: the child's position is the reference, so it is centred.
    child.hide();
    // Now the parent's position equals the child's starting position, which removes the sign that
    // the child was placed apart from it.
    parent.move(primary()->geometry().topLeft());
    CWindow second(1, 0x11, &parent);
    addContent(second, QSize(200, 100));
    second.setVisibleFaded(true, false);
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    QCOMPARE(second.geometry().center(), parent.geometry().center());

    second.setVisibleFaded(false, false);
    // Hidden as soon as the call returns, so no waiting is needed.
    QVERIFY(!second.isVisible());
}

void TestWindowGui::showNoChangeNeitherMovesNorClamps()
{
    CWindow w(0, 0x13);
    // The window starts 100 px before the right edge and is 300 wide, so 199 of its columns lie
    // past the screen. A strategy that clamped would move it left.
    const QRect off(primary()->geometry().right() - 100, 100, 300, 200);
    w.setGeometry(off);
    QVERIFY(showAndWait(w, CWindow::NoChange));
    QCOMPARE(w.geometry(), off);
}

void TestWindowGui::showCentredOnParent()
{
    CWindow parent(0, 0x1f);
    // The parent is given a geometry but is not shown, so showing the child has to do that too.
    parent.setGeometry(100, 80, 700, 500);
    CWindow child(1, 0x11, &parent);
    addContent(child, QSize(240, 120));
    // A hidden parent is shown first.
    CWindow::showWindow(&child, CWindow::CenteredOnParent);
    QVERIFY(parent.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&child));
    QCOMPARE(child.geometry().center(), parent.geometry().center());
}

void TestWindowGui::showCentredWithoutParent_data()
{
    // The rows expect the same result: an index that names no screen falls back to the primary
    // one.
    QTest::addColumn<int>("lastScreen");
    QTest::newRow("first screen") << 0;
    QTest::newRow("missing screen") << 5;
    QTest::newRow("none") << -1;
}

void TestWindowGui::showCentredWithoutParent()
{
    QFETCH(int, lastScreen);
    settings()->setLastScreen(lastScreen);
    CWindow w(0, 0x13);
    w.setGeometry(0, 0, 300, 200);
    QVERIFY(showAndWait(w, CWindow::CenteredOnParent));
    // The full screen geometry, not its available area.
    QCOMPARE(w.geometry().center(), primary()->geometry().center());
}

void TestWindowGui::showAtCursor()
{
    QCursor::setPos(310, 220);
    // Moving the pointer goes through the window system, so its new position is waited for before
    // the window is placed by it.
    QTRY_COMPARE(QCursor::pos(), QPoint(310, 220));
    CWindow w(0, 0x13);
    w.setGeometry(0, 0, 300, 200);
    QVERIFY(showAndWait(w, CWindow::CursorPos));
    QCOMPARE(w.pos(), QPoint(310, 220));

    // Near the corner the window is kept on the screen.
    const QPoint corner = primary()->availableGeometry().bottomRight() - QPoint(10, 10);
    QCursor::setPos(corner);
    QTRY_COMPARE(QCursor::pos(), corner);
    // The window is already visible here, so this also covers moving a shown window. With 10 px
    // left to the corner, 300x200 cannot fit below and right of the cursor.
    CWindow::showWindow(&w, CWindow::CursorPos);
    // Kept on the screen up to the pixel just past its edge.
    const QRect area = primary()->availableGeometry();
    QVERIFY(w.geometry().right() <= area.right() + 1 && w.geometry().bottom() <= area.bottom() + 1);
    // The window is shifted no further than needed. If the area's last column is 799, the right
    // edge has to be between 780 and 800.
    QVERIFY(w.geometry().right() > area.right() - 20);
}

void TestWindowGui::showOnCursorScreen()
{
    CWindow w(0, 0x13);
    w.setGeometry(0, 0, 300, 200);
    QVERIFY(showAndWait(w, CWindow::CursorScreen));
    // This strategy centres on the available area, while centring without a parent uses the full
    // screen geometry.
    QCOMPARE(w.geometry().center(), primary()->availableGeometry().center());
}

void TestWindowGui::preferredSizeAtEveryHiddenShow()
{
    CWindow w(1, 0x11);
    QWidget *inner = addContent(w, QSize(260, 140));
    QVERIFY(showAndWait(w));
    const QSize first = w.size();
    QCOMPARE(first, CWindow::preferredSize(&w));
    QVERIFY(first.width() >= 260 && first.height() >= 140);

    w.hide();
    // The content changes while the window is hidden, so a preferred size remembered from the
    // first show would be too small.
    inner->setMinimumSize(400, 300);
    QVERIFY(showAndWait(w));
    QVERIFY(w.width() >= 400 && w.height() >= 300);

    // An explicit size wins over the preferred one.
    w.hide();
    // The size is set while hidden, when the next show would otherwise compute the preferred size
    // again.
    w.resize(500, 420);
    QVERIFY(showAndWait(w));
    QCOMPARE(w.size(), QSize(500, 420));
}

void TestWindowGui::resizableKeepsItsSize()
{
    CWindow w(0, 0x13);
    addContent(w, QSize(100, 80));
    // The content asks for just 100x80, so falling back to a preferred size would be noticed.
    w.resize(640, 480);
    QVERIFY(showAndWait(w));
    QCOMPARE(w.size(), QSize(640, 480));
}

void TestWindowGui::placeAtRect_data()
{
    // The edge is the side asked for and placedEdge the side expected once the room on the screen
    // is considered. Edges and alignment travel as int and are cast back in the test.
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<int>("edge");
    QTest::addColumn<int>("placedEdge");
    QTest::addColumn<int>("alignment");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::newRow("room below") << QRect(200, 200, 100, 30) << int(Qt::BottomEdge) << int(Qt::BottomEdge) << int(Qt::AlignLeft);
    // The anchor ends 11 rows above the bottom of the area, too few for a window at least 120
    // high, so it flips to the top.
    QTest::newRow("screen bottom") << QRect(200, screen.bottom() - 40, 100, 30) << int(Qt::BottomEdge)
                                   << int(Qt::TopEdge) << int(Qt::AlignLeft);
    // Five rows are free above the anchor, so the window goes below it.
    QTest::newRow("screen top") << QRect(200, screen.top() + 5, 100, 30) << int(Qt::TopEdge)
                                << int(Qt::BottomEdge) << int(Qt::AlignHCenter);
    // Eleven columns are free to the right and the window is at least 150 wide, so it goes to the
    // left.
    QTest::newRow("screen right") << QRect(screen.right() - 60, 300, 50, 30) << int(Qt::RightEdge)
                                  << int(Qt::LeftEdge) << int(Qt::AlignTop);
}

void TestWindowGui::placeAtRect()
{
    QFETCH(QRect, anchor);
    QFETCH(int, edge);
    QFETCH(int, placedEdge);
    QFETCH(int, alignment);
    CWindow w(3, 0);
    addContent(w, QSize(150, 120));
    // The x part of the offset is the gap away from the anchor, also when the window goes above or
    // below it.
    w.placeAtRect(anchor, Qt::Edge(edge), Qt::Alignment(alignment), false, QPoint(2, 0), 1);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect r = w.geometry();
    QVERIFY(!r.intersects(anchor));
    // The border reports the side really used, which differs from the requested edge after a flip.
    QCOMPARE(int(CWindow::border(&w)->anchor().first), placedEdge);
    QCOMPARE(CWindow::border(&w)->anchor().second, Qt::Alignment(alignment));
    switch (placedEdge) {
    // QRect::bottom() is the last row inside, so the next free row is one further and the gap of 2
    // comes on top. An anchor on rows 200 to 229 gives a window top of 232.
    case Qt::BottomEdge: QCOMPARE(r.top(), anchor.bottom() + 1 + 2); break;
    case Qt::TopEdge: QCOMPARE(r.bottom(), anchor.top() - 1 - 2); break;
    case Qt::LeftEdge: QCOMPARE(r.right(), anchor.left() - 1 - 2); break;
    default: break;
    }

    // Visible: the next placement moves it (animated) beside the new anchor.
    const QRect next(300, 300, 80, 20);
    w.placeAtRect(next, Qt::BottomEdge, Qt::AlignLeft, false, QPoint(0, 0), 1);
    // Polled because the move is animated. Below an anchor at 300 with height 20 and no gap the
    // top is 320, and left alignment gives x = 300.
    QTRY_COMPARE(w.pos(), QPoint(300, 320));
}

void TestWindowGui::placeAtRectWithoutRoom()
{
    // An anchor as tall as the screen leaves neither side free.
    const QRect screen = primary()->availableGeometry();
    // With the full height taken, flipping from bottom to top does not help either.
    const QRect anchor(100, screen.top(), 200, screen.height());
    CWindow w(3, 0);
    addContent(w, QSize(150, 120));
    w.placeAtRect(anchor, Qt::BottomEdge, Qt::AlignLeft, false, QPoint(0, 0), 1);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // An edge of 0 with an empty alignment means that the border points at no side.
    QCOMPARE(CWindow::border(&w)->anchor(), CBorder::Anchor(Qt::Edge(0), Qt::Alignment()));
    // The first placement stays, on the screen and over the anchor.
    QVERIFY(w.geometry().intersects(anchor));
    QVERIFY(w.geometry().top() >= screen.top());
}

// The main() behind this has to create the CApplicaiton that settings() casts to.
UILIB_THEMED_TEST_MAIN(TestWindowGui)
#include "tst_cwindowgui.moc"
