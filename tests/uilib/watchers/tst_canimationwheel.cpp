/*
 * Checks how CAnimationWheel turns a wheel notch over a viewport into a glide of small wheel
 * events for a scroll bar. Fixture::turn() sends the notch, tick() moves the clock by hand and
 * runs one step, and the recorders keep what reaches the viewport and the bars. The tests compare
 * the recorded angles, the bar chosen and the state of the timer. With the fixture no event loop
 * runs, so the timer does not fire by itself; the last test uses a real scroll area and lets it
 * run.
 */
#include "uilib/watchers/canimationwheel.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

namespace {

// Records the wheel events that reach an object.
class WheelRecorder : public QObject
{
public:
    explicit WheelRecorder(QObject *target) { target->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel) {
            auto *wheel = static_cast<QWheelEvent *>(event);
            angles << wheel->angleDelta();
            modifiers = wheel->modifiers();
            position = wheel->position();
        }
        return false;
    }
    int sum() const
    {
        int total = 0;
        for (const QPoint &angle : angles)
            total += angle.x() + angle.y();
        return total;
    }
    QList<QPoint> angles;
    Qt::KeyboardModifiers modifiers;
    QPointF position;
};

// A viewport with two scroll bars of given ranges, a hand-driven clock and
// recorders on everything that can receive wheel events.
struct Fixture
{
    Fixture(int horizontalMax = 1000, int verticalMax = 1000)
    {
        horizontal.setRange(0, horizontalMax);
        vertical.setRange(0, verticalMax);
        horizontal.setValue(horizontalMax / 2);
        vertical.setValue(verticalMax / 2);
        // The recorders are members with initializers, so their filters are installed before this
        // body runs. Qt calls the last installed filter first: the wheel sees a notch ahead of
        // onViewport, which records just what the wheel lets through.
        wheel = new CAnimationWheel(&viewport, &horizontal, &vertical);
        // The lambda holds this, so a fixture must stay where it was built; a copy would have a
        // clock that reads the old one.
        wheel->setClock([this] { return now; });
    }
    bool turn(QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // No pixel delta and no scroll phase, as from a plain mouse wheel. sendEvent() returns
        // true when a filter swallows the notch.
        QWheelEvent event(QPointF(5, 6), QPointF(105, 106), QPoint(), angle, Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        return QCoreApplication::sendEvent(&viewport, &event);
    }
    void tick(int ms = 8)
    {
        now += ms;
        // Calls the slot by name, at once, in place of a timer shot. The clock has to move first,
        // so that the step sees ms as the time passed.
        QMetaObject::invokeMethod(wheel, "step", Qt::DirectConnection);
    }
    QTimer *timer() const { return wheel->findChild<QTimer *>(); }

    qint64 now = 1000000;
    QWidget viewport;
    QScrollBar horizontal{Qt::Horizontal};
    QScrollBar vertical{Qt::Vertical};
    CAnimationWheel *wheel;
    WheelRecorder onViewport{&viewport};
    WheelRecorder onHorizontal{&horizontal};
    WheelRecorder onVertical{&vertical};
};

} // namespace

// Qt Test runs the slots in the order declared, with orientation() once for each row of
// orientation_data().
class TestAnimationWheel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void oneNotch();
    void acceleration();
    void orientation_data();
    void orientation();
    void catchUp();
    void otherObjectsPass();
    void glidesOnARealArea();
};

void TestAnimationWheel::initTestCase()
{
    // glidesOnARealArea() counts on this: about 47 of a notch's 120 units, times three lines,
    // makes roughly 1.2 lines.
    QCOMPARE(QApplication::wheelScrollLines(), 3);
}

void TestAnimationWheel::oneNotch()
{
    Fixture f;
    QVERIFY(f.turn(QPoint(0, 120), Qt::ControlModifier));
    QVERIFY(f.onViewport.angles.isEmpty());
    QVERIFY(f.timer()->isActive());
    QCOMPARE(f.timer()->interval(), 8);

    QList<int> deltas;
    for (int i = 0; i < 24; ++i) {
        QVERIFY(f.timer()->isActive());
        f.tick();
        // A tick sends an event even when its rounded share is 0, as the first three do.
        QCOMPARE(f.onVertical.angles.size(), i + 1);
        QCOMPARE(f.onVertical.angles.last().x(), 0);
        deltas << f.onVertical.angles.last().y();
    }
    QVERIFY(!f.timer()->isActive());
    QVERIFY(f.onHorizontal.angles.isEmpty());

    // 40 plus 2.5 * 40 / 15 = 46.67, rounded tick by tick along a raised cosine.
    QCOMPARE(deltas, (QList<int>{0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 4,
                                 4, 4, 4, 3, 3, 2, 2, 1, 1, 1, 0, 0}));
    QCOMPARE(f.onVertical.modifiers, Qt::KeyboardModifiers(Qt::ControlModifier));
    QCOMPARE(f.onVertical.position, QPointF(5, 6));

    // A downward turn glides the other way.
    f.onVertical.angles.clear();
    // A rest of more than 500 ms restarts the notch count. Without it this turn would be the
    // second in a row and glide 40 + 2.5 * 40 * 2 / 15 = 53.3, beyond the bounds below.
    f.now += 600;
    f.turn(QPoint(0, -120));
    for (int i = 0; i < 24; ++i)
        f.tick();
    QVERIFY(f.onVertical.sum() <= -45 && f.onVertical.sum() >= -48);
    QVERIFY(f.vertical.value() > 500);
}

void TestAnimationWheel::acceleration()
{
    // Notches 25 ms apart, each glide drained before the next: fifteen within
    // half a second reach the full 3.5 times the plain 40.
    Fixture f;
    QList<int> totals;
    for (int notch = 1; notch <= 16; ++notch) {
        f.onVertical.angles.clear();
        f.turn(QPoint(0, 120));
        for (int i = 0; i < 24; ++i)
            f.tick(1);
        QVERIFY(!f.timer()->isActive());
        totals << f.onVertical.sum();
        // The 24 ticks of 1 ms and this one make up the 25 ms, so the fifteenth notch comes 14 *
        // 25 = 350 ms after the first.
        f.now += 1;
    }
    const double plain = 40;
    for (int notch = 1; notch <= 16; ++notch) {
        // Notch 1 gives 40 + 100 / 15 = 46.67, notch 6 gives 80, and from notch 15 on it stays at
        // 140. The slack of 3 below covers the rounding in each tick.
        const double expected = plain + 2.5 * plain * qMin(notch / 15.0, 1.0);
        QVERIFY2(qAbs(totals[notch - 1] - expected) <= 3,
                 qPrintable(QString("notch %1: %2").arg(notch).arg(totals[notch - 1])));
    }

    // After a pause of more than 500 ms the count starts again.
    f.now += 600;
    f.onVertical.angles.clear();
    f.turn(QPoint(0, 120));
    for (int i = 0; i < 24; ++i)
        f.tick(1);
    QCOMPARE(f.onVertical.sum(), 46);
}

void TestAnimationWheel::orientation_data()
{
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<int>("horizontalMax");
    QTest::addColumn<int>("verticalMax");
    QTest::addColumn<QPoint>("turn");
    QTest::addColumn<QString>("target"); // "h", "v" or "" for none

    QTest::newRow("vertical") << false << 100 << 100 << QPoint(0, 120) << "v";
    QTest::newRow("horizontal") << false << 100 << 100 << QPoint(120, 0) << "h";
    QTest::newRow("swapped vertical") << true << 100 << 100 << QPoint(0, 120) << "h";
    QTest::newRow("swapped horizontal") << true << 100 << 100 << QPoint(120, 0) << "v";
    QTest::newRow("swapped, no horizontal range") << true << 0 << 100 << QPoint(0, 120) << "v";
    QTest::newRow("vertical, no vertical range") << false << 100 << 0 << QPoint(0, 120) << "h";
    QTest::newRow("horizontal, no horizontal range") << false << 0 << 100 << QPoint(120, 0)
                                                     << "v";
    QTest::newRow("larger axis wins") << false << 100 << 100 << QPoint(30, -120) << "v";
    // Nothing can scroll here, yet orientation() expects the notch to be swallowed: neither a bar
    // nor the viewport gets it.
    QTest::newRow("content fits") << false << 0 << 0 << QPoint(0, 120) << "";
}

void TestAnimationWheel::orientation()
{
    QFETCH(bool, swapped);
    QFETCH(int, horizontalMax);
    QFETCH(int, verticalMax);
    QFETCH(QPoint, turn);
    QFETCH(QString, target);

    Fixture f(horizontalMax, verticalMax);
    f.wheel->setOrientationSwapped(swapped);
    QVERIFY(f.turn(turn));
    for (int i = 0; i < 24; ++i)
        f.tick();
    QVERIFY(!f.timer()->isActive());
    QVERIFY(f.onViewport.angles.isEmpty());

    const QList<QPoint> &h = f.onHorizontal.angles;
    const QList<QPoint> &v = f.onVertical.angles;
    if (target.isEmpty()) {
        QVERIFY(h.isEmpty() && v.isEmpty());
        return;
    }
    const QList<QPoint> &hit = target == "h" ? h : v;
    QVERIFY((target == "h" ? v : h).isEmpty());
    QCOMPARE(hit.size(), 24);
    const int plain = (qAbs(turn.x()) > qAbs(turn.y()) ? turn.x() : turn.y()) / 3;
    const int expected = plain > 0 ? 46 : -47;
    int along = 0;
    for (const QPoint &angle : hit) {
        // The angle lies on the bar's own axis even when the turn was made on the other: a
        // vertical notch sent to the horizontal bar arrives in x.
        QCOMPARE(target == "h" ? angle.y() : angle.x(), 0);
        along += target == "h" ? angle.x() : angle.y();
    }
    QVERIFY2(qAbs(along - expected) <= 1, qPrintable(QString::number(along)));
}

void TestAnimationWheel::catchUp()
{
    Fixture f;
    f.turn(QPoint(0, 120));
    f.tick(8);     // one step
    f.tick(100);   // late: 4 * (100 / 32) = 12 steps at once
    // Twelve steps make one event that carries their sum: of the deltas listed in oneNotch(), the
    // second to the thirteenth add up to 25 and the last eleven to 21.
    QCOMPARE(f.onVertical.angles.size(), 2);
    QCOMPARE(f.onVertical.angles[0].y(), 0);
    QCOMPARE(f.onVertical.angles[1].y(), 25);
    QVERIFY(f.timer()->isActive());
    f.tick(8);     // stays at 12 and spends the last 11 steps
    QCOMPARE(f.onVertical.angles.size(), 3);
    QCOMPARE(f.onVertical.angles[2].y(), 21);
    QVERIFY(!f.timer()->isActive());

    // Idle again: the next glide starts at one step per tick.
    f.onVertical.angles.clear();
    f.tick(1000);
    f.turn(QPoint(0, 120));
    // At a pace of twelve steps this glide would end on its second tick, so a timer still active
    // after 23 ticks shows that the pace is back at one.
    for (int i = 0; i < 23; ++i)
        f.tick(8);
    QVERIFY(f.timer()->isActive());
    f.tick(8);
    QVERIFY(!f.timer()->isActive());
}

void TestAnimationWheel::otherObjectsPass()
{
    Fixture f;
    QWidget other;
    WheelRecorder onOther(&other);
    // Installed after the recorder, so the wheel's filter runs first and the recorder sees the
    // notch because the wheel let it pass.
    other.installEventFilter(f.wheel);
    QWheelEvent event(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&other, &event);
    QCOMPARE(onOther.angles.size(), 1);
    QVERIFY(!f.timer()->isActive());

    // Other events of the viewport pass too.
    QEvent enter(QEvent::Enter);
    QVERIFY(!f.wheel->eventFilter(&f.viewport, &enter));
}

void TestAnimationWheel::glidesOnARealArea()
{
    QScrollArea area;
    auto *content = new QLabel("content");
    content->setFixedSize(150, 2000);
    area.setWidget(content);
    area.resize(200, 200);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QVERIFY(area.verticalScrollBar()->maximum() > 0);

    auto *wheel = new CAnimationWheel(&area);
    QCOMPARE(wheel->parent(), area.viewport());
    QWheelEvent event(QPointF(50, 50), area.viewport()->mapToGlobal(QPoint(50, 50)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QVERIFY(QCoreApplication::sendEvent(area.viewport(), &event));
    // The notch itself moves nothing; without the glide the area would have scrolled at once.
    QCOMPARE(area.verticalScrollBar()->value(), 0);
    auto *timer = wheel->findChild<QTimer *>();
    // QTRY_VERIFY runs the event loop, so here the real timer drives the glide until it stops.
    QTRY_VERIFY(!timer->isActive());
    // About 1.2 lines of the three a plain notch would scroll.
    const int step = area.verticalScrollBar()->singleStep();
    QVERIFY2(area.verticalScrollBar()->value() > step && area.verticalScrollBar()->value() < 2 * step,
             qPrintable(QString::number(area.verticalScrollBar()->value())));
}

QTEST_MAIN(TestAnimationWheel)
#include "tst_canimationwheel.moc"
