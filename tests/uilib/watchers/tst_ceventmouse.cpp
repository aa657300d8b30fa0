/*
 * Checks CEventMouse, which reports presses and moves in the application's windows, and
 * CEventFocus2, which uses it to take the focus from a widget when a press lands outside.
 * CEventMouse instances share one event filter on the application and one last position. Some
 * tests send events straight to a QWindow, while those with widgets click through the window.
 * Expected positions come from native(), which applies the window's scale. Since the last position
 * is shared, the test of the very first move runs before the others that move the mouse.
 */
#include "uilib/watchers/ceventfocus1.h"
#include "uilib/watchers/ceventfocus2.h"
#include "uilib/watchers/ceventmouse.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include <algorithm>

#include <private/qobject_p.h>

// Lets a spy keep the button in a QVariant, from which presses() takes it out again with
// value<Qt::MouseButton>().
Q_DECLARE_METATYPE(Qt::MouseButton)

// Runs at scale 1 and, registered a second time, with QT_SCALE_FACTOR=2: the
// reported positions are native pixels, widgets work in logical ones.

namespace {

int applicationFilterCount()
{
    // Qt has no public list of an object's event filters, so this reads its private data.
    // extraData is null as long as nothing has needed it, which means no filters.
    QObjectPrivate *d = QObjectPrivate::get(QCoreApplication::instance());
    if (!d->extraData)
        return 0;
    // Removed filters leave empty entries behind.
    const auto &filters = d->extraData->eventFilters;
    return int(std::count_if(filters.begin(), filters.end(),
                             [](const QPointer<QObject> &filter) { return !filter.isNull(); }));
}

void sendMouse(QWindow *window, QEvent::Type type, QPointF local, Qt::MouseButton button)
{
    // A move names no button and holds none down, so it is a plain hover and not a drag. The
    // global point is worked out from local rounded to whole pixels.
    QMouseEvent event(type, local, local, window->mapToGlobal(local.toPoint()), button,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

// Through the window, as real input arrives; QTest's widget variants skip it.
void click(QWidget *widget, QPoint local)
{
    // A widget's window has a native handle once it has been shown, so callers show it before
    // clicking.
    QWindow *window = widget->window()->windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(widget->window(), local));
}

QPoint native(QWindow *window, QPoint local)
{
    // In a window at (200, 150), local (10, 20) is global (210, 170); at scale 2 the result is
    // (420, 340).
    return window->mapToGlobal(local) * window->devicePixelRatio();
}

} // namespace

class TestEventMouse : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void firstMoveToOriginIsNotReported();
    void presses_data();
    void presses();
    void movesAreDeduplicated();
    void widgetEventsCountOnce();
    void hookFollowsInstances();
    void slotsMayDeleteInstances();
    void focusLeavesOnOutsidePress();
    void focusMixinStaysEmpty();
};

void TestEventMouse::initTestCase()
{
    qRegisterMetaType<Qt::MouseButton>();
    // Makes sure that the scale factor took effect; otherwise the second run would just repeat the
    // first at scale 1.
    const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
        ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
    QWindow probe;
    QCOMPARE(probe.devicePixelRatio(), scale);
}

void TestEventMouse::firstMoveToOriginIsNotReported()
{
    QWindow window;
    window.setGeometry(0, 0, 100, 100);
    CEventMouse watcher(nullptr);
    QSignalSpy moved(&watcher, &CEventMouse::mouseMoved);
    // The shared last position acts as (0, 0) before a move has been reported, so this move counts
    // as no change. An earlier move elsewhere would spoil the check.
    QMouseEvent atOrigin(QEvent::MouseMove, QPointF(0, 0), QPointF(0, 0), QPointF(0, 0),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &atOrigin);
    QVERIFY(moved.isEmpty());
    sendMouse(&window, QEvent::MouseMove, QPointF(3, 4), Qt::NoButton);
    QCOMPARE(moved.size(), 1);
}

void TestEventMouse::presses_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("reported");

    const int press = QEvent::MouseButtonPress;
    const int ncPress = QEvent::NonClientAreaMouseButtonPress;
    QTest::newRow("left") << press << int(Qt::LeftButton) << true;
    QTest::newRow("right") << press << int(Qt::RightButton) << true;
    QTest::newRow("middle") << press << int(Qt::MiddleButton) << true;
    QTest::newRow("non-client left") << ncPress << int(Qt::LeftButton) << true;
    QTest::newRow("non-client right") << ncPress << int(Qt::RightButton) << true;
    QTest::newRow("non-client middle") << ncPress << int(Qt::MiddleButton) << true;
    // A press counts for the left, right and middle buttons alone. A double click is an event type
    // of its own and gives no report.
    QTest::newRow("extra button") << press << int(Qt::BackButton) << false;
    QTest::newRow("release") << int(QEvent::MouseButtonRelease) << int(Qt::LeftButton) << false;
    QTest::newRow("double click") << int(QEvent::MouseButtonDblClick) << int(Qt::LeftButton)
                                  << false;
    QTest::newRow("non-client move") << int(QEvent::NonClientAreaMouseMove)
                                     << int(Qt::NoButton) << false;
}

void TestEventMouse::presses()
{
    QFETCH(int, type);
    QFETCH(int, button);
    QFETCH(bool, reported);

    QWindow window;
    window.setGeometry(200, 150, 300, 200);
    // Two instances share one filter, and each of them must report the same press once.
    CEventMouse first(nullptr);
    CEventMouse second(nullptr);
    QSignalSpy pressed(&first, &CEventMouse::mousePressed);
    QSignalSpy pressedToo(&second, &CEventMouse::mousePressed);
    QSignalSpy moved(&first, &CEventMouse::mouseMoved);

    sendMouse(&window, QEvent::Type(type), QPointF(10, 20), Qt::MouseButton(button));
    QCOMPARE(pressed.size(), reported ? 1 : 0);
    QCOMPARE(pressedToo.size(), reported ? 1 : 0);
    QVERIFY(moved.isEmpty());
    if (reported) {
        QCOMPARE(pressed.last().at(0).toPoint(), native(&window, QPoint(10, 20)));
        QCOMPARE(pressed.last().at(1).value<Qt::MouseButton>(), Qt::MouseButton(button));
    }
}

void TestEventMouse::movesAreDeduplicated()
{
    QWindow window;
    window.setGeometry(200, 150, 300, 200);
    QWindow other;
    // Same geometry as the first window, so local (30, 40) is the screen point (230, 190) in both.
    other.setGeometry(200, 150, 300, 200);
    CEventMouse watcher(nullptr);
    QSignalSpy moved(&watcher, &CEventMouse::mouseMoved);

    sendMouse(&window, QEvent::MouseMove, QPointF(30, 40), Qt::NoButton);
    sendMouse(&window, QEvent::MouseMove, QPointF(30, 40), Qt::NoButton);
    // The same screen point over another window is the same position.
    sendMouse(&other, QEvent::MouseMove, QPointF(30, 40), Qt::NoButton);
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.last().at(0).toPoint(), native(&window, QPoint(30, 40)));
    sendMouse(&window, QEvent::MouseMove, QPointF(31, 40), Qt::NoButton);
    QCOMPARE(moved.size(), 2);

    // The last position is shared: a new instance does not report it again.
    CEventMouse later(nullptr);
    QSignalSpy movedLater(&later, &CEventMouse::mouseMoved);
    sendMouse(&window, QEvent::MouseMove, QPointF(31, 40), Qt::NoButton);
    QVERIFY(movedLater.isEmpty());
}

void TestEventMouse::widgetEventsCountOnce()
{
    QWidget window;
    window.setGeometry(100, 100, 200, 200);
    auto *child = new QWidget(&window);
    child->setGeometry(50, 50, 50, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    CEventMouse watcher(nullptr);
    QSignalSpy pressed(&watcher, &CEventMouse::mousePressed);
    // The application sees this press twice, once for the QWindow and once for the child widget it
    // is handed on to, but one report must come of it. The child's offset (50, 50) plus (5, 5)
    // gives (55, 55).
    click(child, QPoint(5, 5));
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.last().at(0).toPoint(),
             native(window.windowHandle(), QPoint(55, 55)));
}

void TestEventMouse::hookFollowsInstances()
{
    // The application may have other filters already, so the test counts from this number.
    const int before = applicationFilterCount();
    QWindow window;
    window.setGeometry(200, 150, 300, 200);
    {
        auto *first = new CEventMouse(nullptr);
        QCOMPARE(applicationFilterCount(), before + 1);
        auto *second = new CEventMouse(nullptr);
        QCOMPARE(applicationFilterCount(), before + 1);
        QSignalSpy pressed(second, &CEventMouse::mousePressed);
        // The filter came with the first instance but must outlive it while another is left. It
        // goes with the last one, as the count after the next delete shows.
        delete first;
        sendMouse(&window, QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton);
        QCOMPARE(pressed.size(), 1);
        delete second;
        QCOMPARE(applicationFilterCount(), before);
    }
    // A new first instance hooks again.
    CEventMouse again(nullptr);
    QCOMPARE(applicationFilterCount(), before + 1);
    QSignalSpy pressed(&again, &CEventMouse::mousePressed);
    sendMouse(&window, QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton);
    QCOMPARE(pressed.size(), 1);
}

void TestEventMouse::slotsMayDeleteInstances()
{
    QWindow window;
    window.setGeometry(200, 150, 300, 200);
    auto *first = new CEventMouse(nullptr);
    QPointer<CEventMouse> second = new CEventMouse(nullptr);
    QPointer<CEventMouse> third = new CEventMouse(nullptr);
    int secondReports = 0;
    connect(second, &CEventMouse::mousePressed, [&] { ++secondReports; });
    // The first deletes itself and the second while the press is reported.
    connect(first, &CEventMouse::mousePressed, [&] {
        // second is deleted before its turn to report, so its count stays 0, while third must
        // still get the press. first goes last, since its own signal is what runs this lambda.
        delete second;
        delete first;
    });
    QSignalSpy thirdPressed(third, &CEventMouse::mousePressed);
    sendMouse(&window, QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton);
    QCOMPARE(secondReports, 0);
    QCOMPARE(thirdPressed.size(), 1);
    delete third;
}

void TestEventMouse::focusLeavesOnOutsidePress()
{
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    auto *edit = new QLineEdit(&window);
    edit->setGeometry(10, 10, 120, 24);
    auto *other = new QLineEdit(&window);
    other->setGeometry(10, 50, 120, 24);
    auto *plain = new QWidget(&window); // takes no focus
    plain->setGeometry(150, 10, 100, 100);
    auto *watcher = new CEventFocus2(edit);
    QCOMPARE(watcher->parent(), edit);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    edit->setFocus();
    QVERIFY(edit->hasFocus());
    // The watcher has a CEventMouse child while the edit has the focus and drops it afterwards, so
    // it listens to presses for just that time.
    QVERIFY(watcher->findChild<CEventMouse *>());

    // Inside, near the far corner: the native point lies outside at scale 2
    // unless it is converted back first.
    QSignalSpy focusChanged(qApp, &QApplication::focusChanged);
    // With the window at (100, 100) this is global (220, 130), or native (440, 260) at scale 2. In
    // logical pixels the edit ends at x 230 and y 134, so the native point taken as it is would
    // miss it.
    click(edit, QPoint(110, 20));
    QVERIFY(edit->hasFocus());
    // An empty spy also rules out that the edit lost the focus and got it back.
    QVERIFY(focusChanged.isEmpty());

    // plain takes no focus, so a click there would leave the edit focused if the watcher did not
    // act.
    click(plain, QPoint(50, 50));
    QVERIFY(!edit->hasFocus());
    QVERIFY(!watcher->findChild<CEventMouse *>());

    // Focus again, then another field takes it the ordinary way.
    edit->setFocus();
    QVERIFY(watcher->findChild<CEventMouse *>());
    // This press is outside the edit too, but it gives the focus to other, which must still have
    // it afterwards.
    click(other, QPoint(5, 5));
    QVERIFY(other->hasFocus());
    QVERIFY(!watcher->findChild<CEventMouse *>());

    // Without focus, presses elsewhere change nothing.
    click(plain, QPoint(50, 50));
    QVERIFY(other->hasFocus());
}

void TestEventMouse::focusMixinStaysEmpty()
{
    // QLineEdit is the first base, so it is fully built when the constructor of CEventFocus1
    // receives this.
    struct Edit : QLineEdit, CEventFocus1
    {
        Edit() : CEventFocus1(this) {}
    };
    Edit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    edit.setFocus();
    // Unlike the edit with a CEventFocus2 in the test above, this one gets no helper objects as
    // children, even after asking for the focus.
    QVERIFY(!edit.findChild<CEventFocus2 *>());
    QVERIFY(!edit.findChild<CEventMouse *>());
}

QTEST_MAIN(TestEventMouse)
#include "tst_ceventmouse.moc"
