/*
 * Checks that a button group keeps its buttons exclusive, and what it reports, by comparing a
 * string of check states and a log of signals. The fixture builds window, group and log; a test
 * then checks a starting button silently, clears the log, clicks or calls the group, and compares.
 * Where a comparison stands on both sides of a short wait, it is because the group unchecks the
 * former button and emits its own signal only once the event loop runs.
 */
#include "uilib/application/capplicaiton.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"

#include <QSignalSpy>
#include <QTest>

#include <qpa/qwindowsysteminterface.h>

Q_DECLARE_METATYPE(CButton *)

namespace {

// Three buttons "a", "b", "c" side by side in a shown window, one group, and
// a log of every toggled signal in the order of delivery.
struct Fixture
{
    // The group's argument is the style type that its addButton() gives to new buttons, as
    // registration() shows with 21. The buttons here are made by hand and only registered.
    explicit Fixture(bool allowNone = false)
        : group(0)
    {
        group.setAllowNoneChecked(allowNone);
        window.resize(330, 50);
        int x = 0;
        for (const char *name : {"a", "b", "c"}) {
            auto *button = new CButton(&window);
            button->setObjectName(QLatin1String(name));
            button->setGeometry(x + 10, 10, 90, 30);
            x += 100;
            group.registerButton(button, QString::fromLatin1(name));
            // The lambdas keep pointers to this fixture and to the button, so the fixture has to
            // stay where it was built for as long as signals can arrive.
            QObject::connect(button, &CButton::toggled, [this, button](bool on) {
                log << QStringLiteral("%1 %2").arg(button->objectName(), on ? "on" : "off");
            });
            buttons << button;
        }
        // With nothing checked the group passes a null button and an empty value. The entry then
        // reads "group none " with a trailing space, which the expected logs repeat.
        QObject::connect(&group, &CButtonGroup::toggled, [this](CButton *button, const QVariant &data) {
            log << QStringLiteral("group %1 %2").arg(button ? button->objectName() : "none", data.toString());
        });
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("window not exposed");
        // Start off the buttons: a move to where the cursor already is would not enter.
        const QPoint off(5, 45);
        // Synchronous delivery handles the event before the call returns. That lets a test look at
        // the state right after a click, before anything deferred has run.
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            window.windowHandle(), off, window.mapToGlobal(off), Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
    }

    // Plays a real click at window level, so hit testing and hover take part. The buttons are
    // direct children of the window, so their geometry is already in window coordinates: "b" at x
    // 110 to 199 and y 10 to 39 is hit at (154, 24).
    void click(CButton *button)
    {
        const QPoint at = button->geometry().center();
        for (auto type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // Qt expects the buttons still down after the event, so the left one is held on the
            // press but no longer on the release.
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
                window.windowHandle(), at, window.mapToGlobal(at), held,
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, type);
        }
    }

    // Gives one digit per button in list order: "010" means that just the second is checked, and
    // "110" that two are checked at once.
    QString checked() const
    {
        QString s;
        for (CButton *b : buttons)
            s += b->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

    // Members are destroyed in reverse order, so the group goes before the window, which owns the
    // buttons.
    QWidget window;
    CButtonGroup group;
    // These pointers own nothing. A test that deletes a button has to take it out of the list as
    // well, or checked() would read a dead object.
    QList<CButton *> buttons;
    QStringList log;
};

} // namespace

class TestButtonGroup : public QObject
{
    Q_OBJECT
private slots:
    void registration();
    void userClickMovesCheck();
    void clickCheckedButton_data();
    void clickCheckedButton();
    void setCheckedData_data();
    void setCheckedData();
    void setCheckedDataIsDeferred();
    void setCheckedDataSilently();
    void uncheckAllSilently_data();
    void uncheckAllSilently();
    void blockedButtonStillExclusive();
    void destroyedButtonLeaves();
};

void TestButtonGroup::registration()
{
    CButtonGroup group(21);
    QCOMPARE(group.registerButton(nullptr, 1), nullptr);
    CButton button;
    QCOMPARE(group.registerButton(&button, 1), &button);
    // A second registration returns the button but changes nothing: it keeps the value 1 and is
    // listed once, so looking up 2 finds no button.
    QCOMPARE(group.registerButton(&button, 2), &button);
    QCOMPARE(group.buttons().size(), 1);
    QCOMPARE(group.buttonByData(1), &button);
    QCOMPARE(group.buttonByData(2), nullptr);
    QVERIFY(button.isCheckable());
    QCOMPARE(button.property("__kesh_button_group_btn_user_data"), QVariant(1));

    // The new button has no parent and the group does not own it, so the caller has to. The
    // pointer is declared after the group, so the button is destroyed first.
    std::unique_ptr<CButton> added(group.addButton(QStringLiteral("x")));
    QCOMPARE(added->styleType(), 21);
    QVERIFY(!added->parent());
    QCOMPARE(group.buttonByData(QStringLiteral("x")), added.get());
    QCOMPARE(group.checkedButton(), nullptr);
    QVERIFY(!group.checkedData().isValid());
}

void TestButtonGroup::userClickMovesCheck()
{
    Fixture f;
    QVERIFY(f.group.setCheckedDataSilently(QStringLiteral("a")));
    QCOMPARE(f.checked(), QStringLiteral("100"));
    f.log.clear();

    f.click(f.buttons[1]);
    QCOMPARE(f.checked(), QStringLiteral("110")); // a goes only when the toggle arrives
    // One turn of the event loop is enough for the group's deferred reaction to arrive.
    QTest::qWait(1);
    QCOMPARE(f.checked(), QStringLiteral("010"));
    QCOMPARE(f.log, (QStringList{"b on", "group b b"})); // a is unchecked silently
    QCOMPARE(f.group.checkedButton(), f.buttons[1]);
    QCOMPARE(f.group.checkedData(), QVariant(QStringLiteral("b")));
}

void TestButtonGroup::clickCheckedButton_data()
{
    QTest::addColumn<bool>("allowNone");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QStringList>("log");
    // In exclusive mode a click on the checked button leaves no trace in the log, so it is not
    // unchecked and checked again in between.
    QTest::newRow("exclusive: nothing") << false << "100" << QStringList();
    QTest::newRow("allow none: unchecks") << true << "000" << QStringList{"a off", "group none "};
}

void TestButtonGroup::clickCheckedButton()
{
    QFETCH(bool, allowNone);
    QFETCH(QString, checked);
    QFETCH(QStringList, log);

    Fixture f;
    f.group.setCheckedDataSilently(QStringLiteral("a"));
    // The buttons are registered by now, so the change of mode has to reach those already in the
    // group.
    f.group.setAllowNoneChecked(allowNone); // after registration
    f.log.clear();
    f.click(f.buttons[0]);
    QTest::qWait(1);
    QCOMPARE(f.checked(), checked);
    QCOMPARE(f.log, log);
}

void TestButtonGroup::setCheckedData_data()
{
    QTest::addColumn<bool>("allowNone");
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("known") << false << QVariant("c") << true << "001" << QStringList{"c on", "group c c"};
    QTest::newRow("unknown, exclusive") << false << QVariant("z") << false << "100" << QStringList();
    // An unknown value counts as a request for no selection when that is allowed, so the call
    // succeeds and "a" is unchecked. In exclusive mode the same value is refused and "a" stays.
    QTest::newRow("unknown, allow none") << true << QVariant("z") << true << "000"
                                         << QStringList{"a off", "group none "};
}

void TestButtonGroup::setCheckedData()
{
    QFETCH(bool, allowNone);
    QFETCH(QVariant, data);
    QFETCH(bool, result);
    QFETCH(QString, checked);
    QFETCH(QStringList, log);

    Fixture f(allowNone);
    f.group.setCheckedDataSilently(QStringLiteral("a"));
    f.log.clear();
    QCOMPARE(f.group.setCheckedData(data), result);
    QTest::qWait(1);
    QCOMPARE(f.checked(), checked);
    QCOMPARE(f.log, log);
}

void TestButtonGroup::setCheckedDataIsDeferred()
{
    Fixture f;
    f.group.setCheckedDataSilently(QStringLiteral("a"));
    f.log.clear();
    QVERIFY(f.group.setCheckedData(QStringLiteral("b")));
    // Only the target has changed when the call returns.
    QCOMPARE(f.checked(), QStringLiteral("110"));
    QVERIFY(f.log.isEmpty());
    QTest::qWait(1);
    QCOMPARE(f.checked(), QStringLiteral("010"));
    QCOMPARE(f.log, (QStringList{"b on", "group b b"}));
}

void TestButtonGroup::setCheckedDataSilently()
{
    Fixture f;
    f.group.setCheckedDataSilently(QStringLiteral("a"));
    QVERIFY(f.group.setCheckedDataSilently(QStringLiteral("c")));
    // Unlike setCheckedData(), the silent call has unchecked the old button by the time it
    // returns.
    QCOMPARE(f.checked(), QStringLiteral("001"));
    QVERIFY(!f.group.signalsBlocked());
    // The wait gives a late signal the chance to show up in the log before it is found empty.
    QTest::qWait(1);
    QVERIFY(f.log.isEmpty());
}

void TestButtonGroup::uncheckAllSilently_data()
{
    QTest::addColumn<bool>("allowNone");
    QTest::addColumn<bool>("emptyDataButton");
    QTest::addColumn<QString>("checked");
    QTest::newRow("exclusive") << false << false << "0100";
    QTest::newRow("exclusive, empty-data button") << false << true << "0100";
    QTest::newRow("allow none") << true << false << "0000";
    // The button carrying the empty value is not checked instead.
    QTest::newRow("allow none, empty-data button") << true << true << "0000";
}

void TestButtonGroup::uncheckAllSilently()
{
    QFETCH(bool, allowNone);
    QFETCH(bool, emptyDataButton);
    QFETCH(QString, checked);

    Fixture f(allowNone);
    auto *none = new CButton(&f.window);
    // The fourth button carries either an invalid value or "d". The invalid one could be mistaken
    // for "nothing checked" when the group looks up a button by value.
    f.group.registerButton(none, emptyDataButton ? QVariant() : QVariant(QStringLiteral("d")));
    f.buttons << none;
    f.group.setCheckedDataSilently(QStringLiteral("b"));
    f.log.clear();
    f.group.uncheckAllSilently();
    QCOMPARE(f.checked(), checked);
    QTest::qWait(1);
    QVERIFY(f.log.isEmpty());
    if (emptyDataButton)
        QCOMPARE(f.group.buttonByData(QVariant()), none);
}

void TestButtonGroup::blockedButtonStillExclusive()
{
    Fixture f;
    f.group.setCheckedDataSilently(QStringLiteral("a"));
    f.log.clear();
    // With its signals blocked the button cannot announce the change through toggled, yet "a" must
    // still be unchecked, and without any report.
    f.buttons[2]->blockSignals(true);
    f.buttons[2]->setChecked(true);
    f.buttons[2]->blockSignals(false);
    QTest::qWait(1);
    QCOMPARE(f.checked(), QStringLiteral("001"));
    QVERIFY(f.log.isEmpty());
}

void TestButtonGroup::destroyedButtonLeaves()
{
    Fixture f;
    // takeAt() drops the pointer from the list before the button dies. The group has to notice the
    // destruction by itself.
    delete f.buttons.takeAt(1);
    QCOMPARE(f.group.buttons().size(), 2);
    QCOMPARE(f.group.buttonByData(QStringLiteral("b")), nullptr);

    // A destroyed group leaves its buttons working alone.
    auto *group = new CButtonGroup(0);
    CButton alone;
    group->registerButton(&alone, 1);
    delete group;
    alone.setChecked(true);
    QTest::qWait(1);
    QVERIFY(alone.isChecked());
}

// Written out because the tests need the library's application object, which has to exist before
// the first widget. The exit code is the number of failed tests.
int main(int argc, char **argv)
{
    CApplicaiton app(argc, argv);
    TestButtonGroup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cbuttongroup.moc"
