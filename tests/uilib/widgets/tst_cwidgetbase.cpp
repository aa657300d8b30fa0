/*
 * Checks that a QWidget base class reports its events as signals after QWidget has handled them
 * and without changing the result of event(). A logging subclass writes its handlers and the
 * signals into one shared string list, so order shows as a position in that list. Some tests send
 * an event directly, others let Qt create it through show, move or setEnabled. The tests clear the
 * list after their set-up where that could have left entries in it.
 */
#include <QtTest>

#include "uilib/widgets/cwidgetbase.h"

namespace {

// Logs the base widget's handlers and every one of its signals, in order.
class LoggedWidget : public CWidgetBase
{
public:
    // The widget keeps only the pointer, so the list must outlive it; the tests declare the list
    // first for that reason.
    explicit LoggedWidget(QStringList *log, QWidget *parent = nullptr)
        : CWidgetBase(parent), m_log(log)
    {
        // The object name is read when a signal arrives, not when it's connected, so tests can set
        // the name after construction. A bool or enum argument is logged as its number, for
        // example visibilityChanged(1).
        const auto add = [this](const QString &s) { m_log->append(objectName() + ':' + s); };
        connect(this, &CWidgetBase::showed, this, [add] { add("showed"); });
        connect(this, &CWidgetBase::hided, this, [add] { add("hided"); });
        connect(this, &CWidgetBase::visibilityChanged, this,
                [add](bool v) { add(QString("visibilityChanged(%1)").arg(v)); });
        connect(this, &CWidgetBase::showedToParent, this, [add] { add("showedToParent"); });
        connect(this, &CWidgetBase::hidedToParent, this, [add] { add("hidedToParent"); });
        connect(this, &CWidgetBase::visibilityToParentChanged, this,
                [add](bool v) { add(QString("visibilityToParentChanged(%1)").arg(v)); });
        connect(this, &CWidgetBase::enabledChanged, this,
                [add](bool v) { add(QString("enabledChanged(%1)").arg(v)); });
        connect(this, &CWidgetBase::moved, this,
                [add](QPoint p) { add(QString("moved(%1,%2)").arg(p.x()).arg(p.y())); });
        connect(this, &CWidgetBase::resized, this,
                [add](QSize s) { add(QString("resized(%1x%2)").arg(s.width()).arg(s.height())); });
        connect(this, &CWidgetBase::geometryChanged, this, [add](QRect r) {
            add(QString("geometryChanged(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
        });
        connect(this, &CWidgetBase::focused, this, [add](Qt::FocusReason r) { add(QString("focused(%1)").arg(r)); });
        connect(this, &CWidgetBase::focusLost, this, [add] { add("focusLost"); });
    }

protected:
    void focusInEvent(QFocusEvent *e) override
    {
        // Logged before the base handler is called. A focused entry after this one shows that the
        // signal isn't sent ahead of the handler.
        m_log->append(objectName() + ":focusInEvent");
        CWidgetBase::focusInEvent(e);
    }
    void changeEvent(QEvent *e) override
    {
        // Other changes, such as of font or palette, also arrive here and would add entries the
        // exact comparisons don't expect.
        if (e->type() == QEvent::EnabledChange)
            m_log->append(objectName() + ":changeEvent");
        CWidgetBase::changeEvent(e);
    }

private:
    QStringList *m_log;
};

} // namespace

class TestWidgetBase : public QObject
{
    Q_OBJECT

private slots:
    void metaObject();
    void eventSignalsFollowQWidget_data();
    void eventSignalsFollowQWidget();
    void eventReturnsQWidgetResult();
    void moveAndResize();
    void lateResizeReportsCurrentSize();
    void parentDisablingReachesChild();
    void showAndHideWindow();
};

void TestWidgetBase::metaObject()
{
    CWidgetBase w;
    // Without Q_OBJECT in the base class this would read "QWidget".
    QCOMPARE(w.metaObject()->className(), "CWidgetBase");
    // Pins both the number and the order of the signals: showed comes first and focusLost last, at
    // offset 11. Adding, removing or moving a signal there means changing these lines and the
    // logger as well.
    QCOMPARE(w.metaObject()->methodCount() - QWidget::staticMetaObject.methodCount(), 12);
    QCOMPARE(w.metaObject()->method(w.metaObject()->methodOffset()).name(), QByteArray("showed"));
    QCOMPARE(w.metaObject()->method(w.metaObject()->methodOffset() + 11).name(), QByteArray("focusLost"));
}

// The expected lists are complete, so an extra signal fails as much as a missing one. The change
// to the parent is reported first with its bool and then by the signal without argument.
void TestWidgetBase::eventSignalsFollowQWidget_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("focus in") << int(QEvent::FocusIn)
                              << QStringList{"w:focusInEvent", QString("w:focused(%1)").arg(Qt::TabFocusReason)};
    QTest::newRow("focus out") << int(QEvent::FocusOut) << QStringList{"w:focusLost"};
    QTest::newRow("show to parent") << int(QEvent::ShowToParent)
                                    << QStringList{"w:visibilityToParentChanged(1)", "w:showedToParent"};
    QTest::newRow("hide to parent") << int(QEvent::HideToParent)
                                    << QStringList{"w:visibilityToParentChanged(0)", "w:hidedToParent"};
    // The widget was never disabled, so the signal carries 1: the value is the widget's present
    // state, as a bare event has none to offer.
    QTest::newRow("enabled change") << int(QEvent::EnabledChange)
                                    << QStringList{"w:changeEvent", "w:enabledChanged(1)"};
}

void TestWidgetBase::eventSignalsFollowQWidget()
{
    QFETCH(int, type);
    QFETCH(QStringList, expected);
    QStringList log;
    LoggedWidget w(&log);
    w.setObjectName("w");
    // Focus handlers receive a QFocusEvent and read its reason, so a plain QEvent with that type
    // number would not do.
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        QFocusEvent e(QEvent::Type(type), Qt::TabFocusReason);
        QApplication::sendEvent(&w, &e);
    } else {
        QEvent e{QEvent::Type(type)};
        QApplication::sendEvent(&w, &e);
    }
    QCOMPARE(log, expected);
}

void TestWidgetBase::eventReturnsQWidgetResult()
{
    CWidgetBase w;
    QWidget plain;
    // event() is protected in QWidget but public in QObject, so it's called through base pointers.
    QObject *o = &w;
    QObject *p = &plain;
    // Covers a type with signals of its own, a custom type and one that the base class has no
    // signal for. For each, the result must be the one a plain QWidget gives.
    for (QEvent::Type type : {QEvent::ShowToParent, QEvent::Type(QEvent::User + 7), QEvent::MouseTrackingChange}) {
        // Each widget gets its own event, so that a flag changed by the first call can't affect
        // the second.
        QEvent a(type), b(type);
        QCOMPARE(o->event(&a), p->event(&b));
    }
}

void TestWidgetBase::moveAndResize()
{
    QStringList log;
    QWidget window;
    LoggedWidget w(&log, &window);
    w.setObjectName("w");
    w.setGeometry(10, 20, 30, 40);
    // Qt holds back move and resize events for a widget until it's shown. In a visible window they
    // arrive during move() and resize(), so the log is complete when it's compared.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    log.clear();
    w.move(15, 25);
    w.resize(50, 60);
    // geometryChanged follows both steps with the whole rectangle as it is then: after the move it
    // still has the old size, 30x40.
    QCOMPARE(log, (QStringList{"w:moved(15,25)", "w:geometryChanged(15,25 30x40)", "w:resized(50x60)",
                               "w:geometryChanged(15,25 50x60)"}));
}

void TestWidgetBase::lateResizeReportsCurrentSize()
{
    QStringList log;
    LoggedWidget w(&log);
    w.setObjectName("w");
    w.resize(70, 30);
    log.clear();
    // The event claims 1 x 1 while the widget is 70 x 30. The signal must carry the widget's real
    // size, so that a late event can't spread an outdated one.
    QResizeEvent stale(QSize(1, 1), QSize(2, 2));
    QApplication::sendEvent(&w, &stale);
    QCOMPARE(log.first(), QString("w:resized(70x30)"));
}

void TestWidgetBase::parentDisablingReachesChild()
{
    QStringList log;
    QWidget parent;
    LoggedWidget child(&log, &parent);
    child.setObjectName("c");
    // Qt passes the change on to the child within this call. The child was never disabled itself,
    // yet it must report its effective state once, after its own changeEvent.
    parent.setEnabled(false);
    QCOMPARE(log, (QStringList{"c:changeEvent", "c:enabledChanged(0)"}));
    log.clear();
    parent.setEnabled(true);
    QCOMPARE(log, (QStringList{"c:changeEvent", "c:enabledChanged(1)"}));
}

void TestWidgetBase::showAndHideWindow()
{
    QStringList log;
    LoggedWidget window(&log);
    window.setObjectName("win");
    LoggedWidget child(&log, &window);
    child.setObjectName("child");
    child.show(); // explicitly shown: the window's show does not set its visibility again
    // Removes what the child's own show() logged, so the entries checked below come from showing
    // the window.
    log.clear();
    window.show();
    QVERIFY(log.contains("win:visibilityChanged(1)"));
    // The two entries must be neighbours, with nothing logged between the bool signal and the
    // plain one.
    QVERIFY(log.indexOf("win:visibilityChanged(1)") + 1 == log.indexOf("win:showed"));
    QVERIFY(log.contains("child:showed"));
    QVERIFY(log.contains("win:showedToParent"));
    // The child becomes visible along with its window, but its state towards its parent was
    // already "shown", so only showed is due.
    QVERIFY(!log.contains("child:showedToParent"));
    log.clear();
    window.hide();
    QVERIFY(log.indexOf("win:visibilityChanged(0)") + 1 == log.indexOf("win:hided"));
    QVERIFY(log.contains("child:hided"));
    QVERIFY(log.contains("win:hidedToParent"));
    // Hiding the window leaves the child's own setting alone: it gets hided but not hidedToParent,
    // and would come back with the window.
    QVERIFY(!log.contains("child:hidedToParent"));
}

// Creates the application object, which must exist before the first widget, and runs the test
// slots. No theme is needed here, so the plain Qt macro is enough.
QTEST_MAIN(TestWidgetBase)
#include "tst_cwidgetbase.moc"
