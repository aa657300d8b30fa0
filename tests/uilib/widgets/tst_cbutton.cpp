/*
 * Tests the button's press, check, hover, tool tip and size behaviour. Most mouse tests go through
 * Fixture, which feeds events to a shown window by way of the window system, while tests of single
 * events send them straight to the button. A rule runs through the checks: state such as isDown()
 * and isChecked() changes at once, but clicked and toggled are delivered from the event loop, so
 * tests call qWait() before counting them.
 */
#include "uilib/animation/canimationwidget.h"
#include "uilib/application/capplicaiton.h"
#include "uilib/widgets/cbutton.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <qpa/qwindowsysteminterface.h>

namespace {

// Records the mouse events that reach it through its child.
class Parent : public QWidget
{
public:
    // Holds presses and double clicks only. Releases are not recorded, and as the handlers leave
    // the event accepted, it travels no further up.
    QList<QEvent::Type> received;

protected:
    void mousePressEvent(QMouseEvent *e) override { received << e->type(); }
    void mouseDoubleClickEvent(QMouseEvent *e) override { received << e->type(); }
};

// A shown window with a button at (10, 10), 100 x 30, driven through the
// window system so that hover and grabs behave as with a real mouse.
struct Fixture
{
    Fixture()
    {
        window.resize(300, 100);
        // The button is a child of window and is deleted with it. In window coordinates it covers
        // x 10 to 109 and y 10 to 39, so inside hits it, while outside misses it but is still
        // within the window.
        button = new CButton(&window);
        button->setGeometry(10, 10, 100, 30);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("window not exposed");
        // Starts every test from the same place: the pointer is known to be off the button, so a
        // later enter() is a real change.
        mouse(outside, QEvent::MouseMove, Qt::NoButton);
    }
    ~Fixture()
    {
        // Leave no button held for the next test.
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
            // Runs before the members are destroyed, so window can still take the event. It
            // matters when a check fails between a press and its release, or when a test never
            // releases at all, as in windowBlockedCompletesPress().
            if (held & b)
                mouse(outside, QEvent::MouseButtonRelease, b);
        }
    }

    void mouse(QPoint pos, QEvent::Type type, Qt::MouseButton button)
    {
        // held is updated first because Qt reports the buttons as they are after the event. In
        // "LRur" it goes left, left and right, right, none.
        if (type == QEvent::MouseButtonPress)
            held |= button;
        else if (type == QEvent::MouseButtonRelease)
            held &= ~button;
        // Synchronous delivery means the button has handled the event when this returns, so state
        // can be checked on the next line. It needs the native window, which exists once window
        // has been shown.
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            window.windowHandle(), pos, window.mapToGlobal(pos), held, button, type);
    }

    // One letter per step: L/R press left/right inside, u/r release them
    // inside, U releases left outside, o moves out, i moves in.
    void run(QChar step)
    {
        switch (step.toLatin1()) {
        case 'L': mouse(inside, QEvent::MouseButtonPress, Qt::LeftButton); break;
        case 'R': mouse(inside, QEvent::MouseButtonPress, Qt::RightButton); break;
        case 'u': mouse(inside, QEvent::MouseButtonRelease, Qt::LeftButton); break;
        case 'r': mouse(inside, QEvent::MouseButtonRelease, Qt::RightButton); break;
        case 'U': mouse(outside, QEvent::MouseButtonRelease, Qt::LeftButton); break;
        // The move names no changed button but still passes held, so after a press it counts as a
        // drag.
        case 'o': mouse(outside, QEvent::MouseMove, Qt::NoButton); break;
        case 'i': mouse(inside, QEvent::MouseMove, Qt::NoButton); break;
        // QFAIL returns from run() only; the test is marked as failed but its loop carries on.
        default: QFAIL("unknown step");
        }
    }

    void enter() { mouse(inside, QEvent::MouseMove, Qt::NoButton); }

    const QPoint inside = QPoint(50, 25);
    const QPoint outside = QPoint(250, 80);
    Qt::MouseButtons held;
    Parent window;
    CButton *button = nullptr;
};

} // namespace

class TestButton : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void pressReleaseStates_data();
    void pressReleaseStates();
    void checkableToggles_data();
    void checkableToggles();
    void toggledBeforeClicked();
    void setChecked();
    void disabledButtonPasses();
    void windowBlockedCompletesPress();
    void hideEmitsLeaved();
    void toolTipForElidedText();
    void sizeHintsFollowPainter();
    void ignoreMouseReachesParent();
};

void TestButton::construction()
{
    CButton button;
    // A button made without a type gets 10, and the checks below pin the other defaults.
    QCOMPARE(button.styleType(), 10);
    QVERIFY(button.testAttribute(Qt::WA_Hover));
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    QCOMPARE(button.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(button.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QVERIFY(button.animation());
    // As a child of the button, the animation is deleted along with it.
    QCOMPARE(button.animation()->parent(), &button);
    QVERIFY(!button.isCheckable());
    // A button that is not checkable ignores the request.
    button.setChecked(true);
    QVERIFY(!button.isChecked());
}

void TestButton::pressReleaseStates_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("down"); // isDown after each step
    QTest::addColumn<int>("clicks");

    QTest::newRow("click") << "Lu" << "10" << 1;
    QTest::newRow("right button") << "Rr" << "00" << 0;
    // Pressing right while left is down lifts the button at once, and the left release that
    // follows gives no click.
    QTest::newRow("second button cancels") << "LRur" << "1000" << 0;
    // A left press does not count while another button is held, so the button never goes down, not
    // even once right is released.
    QTest::newRow("left while right held") << "RLur" << "0000" << 0;
    QTest::newRow("move out, release outside") << "LoU" << "100" << 0;
    // Dragging out lifts the button and dragging back lowers it again, since the press is still
    // alive; the release inside then clicks.
    QTest::newRow("move out and back") << "Loiu" << "1010" << 1;
}

void TestButton::pressReleaseStates()
{
    QFETCH(QString, steps);
    QFETCH(QString, down);
    QFETCH(int, clicks);

    Fixture f;
    f.enter();
    QVERIFY(f.button->isHovered());
    QSignalSpy clicked(f.button, &CButton::clicked);
    QString seen;
    // One digit is added per step, so "Loiu" gives a four-digit string, and a mismatch shows which
    // step went wrong.
    for (QChar step : steps) {
        f.run(step);
        seen += f.button->isDown() ? QLatin1Char('1') : QLatin1Char('0');
    }
    QCOMPARE(seen, down);
    QCOMPARE(clicked.count(), 0); // never from inside the mouse event
    QTest::qWait(1);
    QCOMPARE(clicked.count(), clicks);
}

void TestButton::checkableToggles_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("sticky");
    QTest::addColumn<bool>("always");
    QTest::addColumn<bool>("down");
    // The trailing underscore avoids signals, which Qt defines as a macro.
    QTest::addColumn<QStringList>("signals_");
    QTest::addColumn<bool>("checkedAfter");

    // A checkable button normally reports toggled alone, without clicked.
    QTest::newRow("toggles on") << false << false << false << true << QStringList{"toggled true"} << true;
    QTest::newRow("toggles off") << true << false << false << true << QStringList{"toggled false"} << false;
    // A sticky button that is checked refuses the press altogether: it does not go down, sends
    // nothing and stays checked.
    QTest::newRow("sticky checked ignores") << true << true << false << false << QStringList() << true;
    // Being always clickable lets the press through again, but sticky still holds the check, so
    // only clicked is sent.
    QTest::newRow("sticky, always clickable") << true << true << true << true << QStringList{"clicked"} << true;
    QTest::newRow("always clickable toggles and clicks")
        << false << false << true << true << QStringList{"toggled true", "clicked"} << true;
}

void TestButton::checkableToggles()
{
    QFETCH(bool, checked);
    QFETCH(bool, sticky);
    QFETCH(bool, always);
    QFETCH(bool, down);
    QFETCH(QStringList, signals_);
    QFETCH(bool, checkedAfter);

    Fixture f;
    CButton *button = f.button;
    // Comes first, because construction() shows that a button which is not checkable does not take
    // the checked state.
    button->setCheckable(true);
    button->setCheckedSilently(checked);
    button->setStickyChecked(sticky);
    button->setAlwaysClickable(always);
    QStringList log;
    connect(button, &CButton::clicked, [&] { log << "clicked"; });
    connect(button, &CButton::toggled, [&](bool on) { log << (on ? "toggled true" : "toggled false"); });

    f.enter();
    f.run('L');
    QCOMPARE(button->isDown(), down);
    // For the sticky row this shows that a refused press is swallowed by the button and not handed
    // on to the parent.
    QVERIFY(f.window.received.isEmpty()); // accepted even when ignored
    f.run('u');
    QTest::qWait(1);
    QCOMPARE(log, signals_);
    QCOMPARE(button->isChecked(), checkedAfter);
}

void TestButton::toggledBeforeClicked()
{
    Fixture f;
    f.button->setCheckable(true);
    f.button->setAlwaysClickable(true);
    QStringList log;
    connect(f.button, &CButton::clicked, [&] { log << "clicked"; });
    connect(f.button, &CButton::toggled, [&] { log << "toggled"; });
    f.enter();
    f.run('L');
    f.run('u');
    // The check state has changed by the end of the release, while both signals are still waiting.
    // A slot for either one therefore sees the new state.
    QVERIFY(f.button->isChecked());
    QVERIFY(log.isEmpty());
    QTest::qWait(1);
    QCOMPARE(log, (QStringList{"toggled", "clicked"}));
}

void TestButton::setChecked()
{
    CButton button;
    button.setCheckable(true);
    QSignalSpy toggled(&button, &CButton::toggled);
    button.setChecked(true);
    QVERIFY(button.isChecked());
    QCOMPARE(toggled.count(), 0);
    // The state is already true, so this second call must not queue another signal; one toggled
    // arrives for the two calls.
    button.setChecked(true);
    QTest::qWait(1);
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(toggled.at(0).at(0).toBool(), true);
    QVERIFY(button.animation()->isChecked());

    button.blockSignals(true);
    button.setChecked(false);
    // Unblocked before the event loop runs, to show that blocking decides when the call is made
    // and not when the signal would be delivered.
    button.blockSignals(false);
    QTest::qWait(1);
    QVERIFY(!button.isChecked());
    QCOMPARE(toggled.count(), 1); // blocked at the time of the call

    button.setCheckedSilently(true);
    QTest::qWait(1);
    QCOMPARE(toggled.count(), 1);

    // Taking away checkable also clears the check, so no button stays checked without being able
    // to toggle.
    button.setCheckable(false);
    QVERIFY(!button.isChecked());

    // A button destroyed before the event loop runs delivers nothing.
    auto *gone = new CButton;
    gone->setCheckable(true);
    bool delivered = false;
    connect(gone, &CButton::toggled, [&] { delivered = true; });
    gone->setChecked(true);
    delete gone;
    QTest::qWait(1);
    QVERIFY(!delivered);
}

void TestButton::disabledButtonPasses()
{
    // The parent is never shown. The events are sent directly to the button, which needs neither a
    // window nor a real pointer.
    Parent parent;
    auto *button = new CButton(&parent);
    button->setEnabled(false);
    QSignalSpy clicked(button, &CButton::clicked);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &dbl);
    // Parent does not record releases, so this event is judged by its effect on the button alone:
    // no down state and no click.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &release);

    // The press reaches the parent; the double click goes no further.
    QCOMPARE(parent.received, QList<QEvent::Type>{QEvent::MouseButtonPress});
    QVERIFY(!button->isDown());
    QTest::qWait(1);
    QCOMPARE(clicked.count(), 0);
}

void TestButton::windowBlockedCompletesPress()
{
    Fixture f;
    QSignalSpy clicked(f.button, &CButton::clicked);
    f.enter();
    f.run('L');
    QVERIFY(f.button->isDown());
    // The blocking event carries no position, so the real cursor is also put over the button,
    // where the simulated press took place.
    QCursor::setPos(f.window.mapToGlobal(f.inside));
    QEvent blocked(QEvent::WindowBlocked);
    QApplication::sendEvent(f.button, &blocked);
    // The button comes up without any release, and the click is still delivered below, as if the
    // mouse had been let go over it.
    QVERIFY(!f.button->isDown());
    // The hover look is dropped although the cursor has not moved off the button.
    QVERIFY(!f.button->animation()->isHovered());
    QTest::qWait(1);
    QCOMPARE(clicked.count(), 1);

    QVERIFY(!f.button->animation()->isPressed());
}

void TestButton::hideEmitsLeaved()
{
    Fixture f;
    f.enter();
    QVERIFY(f.button->isHovered());
    // Created after the first enter(), so the count of 1 below belongs to the second one.
    QSignalSpy hovered(f.button, &CButton::hovered);
    QSignalSpy leaved(f.button, &CButton::leaved);
    f.run('o');
    QCOMPARE(leaved.count(), 1);
    f.enter();
    QCOMPARE(hovered.count(), 1);
    f.button->hide();
    // The first leaved came from moving out, the second from hide() with no mouse event. Both are
    // counted without a wait, unlike clicked and toggled.
    QCOMPARE(leaved.count(), 2);
    QVERIFY(!f.button->isHovered());
}

void TestButton::toolTipForElidedText()
{
    Fixture f;
    const QString text = QStringLiteral("A caption far too long for its button");
    f.button->setText(text);
    f.button->resize(60, 30);
    f.button->grab(); // paints, and so elides
    QVERIFY(f.button->isTextElided());

    const QPoint global = f.button->mapToGlobal(QPoint(5, 5));
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), global);
    QVERIFY(QApplication::sendEvent(f.button, &help));
    QTRY_COMPARE(QToolTip::text(), text);

    // Clears the first tip so that it cannot be mistaken for the answer to the second request.
    QToolTip::hideText();
    // The text is still elided here, so this shows that a tip set on the button wins over its
    // caption.
    f.button->setToolTip(QStringLiteral("Own tip"));
    QHelpEvent again(QEvent::ToolTip, QPoint(5, 5), global);
    QApplication::sendEvent(f.button, &again);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Own tip"));
    QToolTip::hideText();
}

void TestButton::sizeHintsFollowPainter()
{
    QWidget parent;
    auto *layout = new QHBoxLayout(&parent);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *button = new CButton(&parent);
    layout->addWidget(button);
    button->setText(QStringLiteral("Short"));
    const QSize before = button->sizeHint();
    // With no margins and a single widget, the layout's hint is the button's. Reading it also
    // fills the layout's cache, so the comparison after the text change passes only if the button
    // told the layout that its size changed.
    QCOMPARE(layout->sizeHint(), before);
    button->setText(QStringLiteral("A much longer text"));
    const QSize after = button->sizeHint();
    QVERIFY(after.width() > before.width());
    QCOMPARE(layout->sizeHint(), after);

    QFont bigger = button->font();
    // pixelSize() is -1 for a font set in points, hence the fallback of 30; a 12 px font would
    // become 24.
    bigger.setPixelSize(bigger.pixelSize() > 0 ? bigger.pixelSize() * 2 : 30);
    button->setFont(bigger);
    QVERIFY(button->sizeHint().height() > after.height());
    QCOMPARE(button->minimumSizeHint(), button->sizeHint()); // fixed policy
}

void TestButton::ignoreMouseReachesParent()
{
    Parent parent;
    auto *button = new CButton(&parent);
    // The button stays enabled, yet the press has to reach the parent just as it does from a
    // disabled one.
    button->setIgnoreMouse(true);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QCOMPARE(parent.received, QList<QEvent::Type>{QEvent::MouseButtonPress});
    QVERIFY(!button->isDown());
}

int main(int argc, char **argv)
{
    // Written out instead of QTEST_MAIN because the tests run under the library's own application
    // class. It must exist before any widget is created.
    CApplicaiton app(argc, argv);
    TestButton test;
    // Returns the number of failed tests, so the exit code is 0 only when all pass.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cbutton.moc"
