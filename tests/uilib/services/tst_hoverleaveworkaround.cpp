/*
 * Tests, by moving the cursor, that a widget which gets a Leave while the cursor is still over it
 * gets its hover state back. HoverCounter listens on a child widget; the test sends a Leave by
 * hand and counts what follows. initTestCase() builds the window and fetches the
 * HoverLeaveWorkaround that the later tests share.
 */
#include "uilib/application/capplicaiton.h"
#include "uilib/services/csystemtools.h"
#include "uilib/services/hoverleaveworkaround.h"

#include <QCursor>
#include <QWidget>
#include <QtTest>

namespace {

// Counts the Enter and Leave events a widget receives.
class HoverCounter : public QObject
{
public:
    int enters = 0;
    int leaves = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Enter)
            ++enters;
        else if (event->type() == QEvent::Leave)
            ++leaves;
        // False lets the event go on to the widget, so the filter counts without changing
        // anything.
        return false;
    }
};

} // namespace

class TestHoverLeaveWorkaround : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void leaveWhileInsideIsUndone();
    void hideStopsWatching();

private:
    QWidget window;
    QWidget *child = nullptr;
    HoverCounter counter;
    HoverLeaveWorkaround *hover = nullptr;

    void moveCursorTo(const QPoint &global)
    {
        QCursor::setPos(global);
        // The cursor may arrive later than setPos() returns. A failure here leaves only this
        // helper, not the calling test.
        QTRY_COMPARE(QCursor::pos(), global);
    }
};

void TestHoverLeaveWorkaround::initTestCase()
{
    hover = CSystemTools::instance()->hoverLeaveWorkaround();
    QVERIFY(hover);
    QVERIFY(!hover->isActive());
    QCOMPARE(hover->lastGlobalPos(), QPoint(-1, -1));

    window.setGeometry(100, 100, 300, 200);
    child = new QWidget(&window);
    child->setGeometry(50, 50, 100, 80);
    child->installEventFilter(&counter);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Outside the window, so the first move onto the child brings a real Enter.
    moveCursorTo(QPoint(20, 20));
}

void TestHoverLeaveWorkaround::leaveWhileInsideIsUndone()
{
    const QPoint inside = child->mapToGlobal(QPoint(40, 40));
    moveCursorTo(inside);
    QTRY_VERIFY(child->testAttribute(Qt::WA_UnderMouse));
    QTRY_VERIFY(hover->isActive());
    QTRY_COMPARE(hover->lastGlobalPos(), inside);
    QCOMPARE(CSystemTools::instance()->widgetUnderCursor(), child);

    // A Leave that Qt sends while the cursor is still over the widget.
    QTest::qWait(50);
    const int enters = counter.enters;
    // Cleared by hand, since a Leave sent with sendEvent() does not pass through the code in which
    // Qt does it.
    child->setAttribute(Qt::WA_UnderMouse, false);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(child, &leave);
    // The Enter is not sent from inside the Leave; it follows when the event loop runs.
    QCOMPARE(counter.enters, enters);
    QCoreApplication::processEvents();
    QCOMPARE(counter.enters, enters + 1);
    QVERIFY(child->testAttribute(Qt::WA_UnderMouse));

    // Leaving for real is left alone.
    const int leaves = counter.leaves;
    // The child starts at (50, 50), so this point is still in the window but off the child.
    moveCursorTo(window.mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(counter.leaves > leaves);
    QTRY_VERIFY(!child->testAttribute(Qt::WA_UnderMouse));
    // Time for a wrong, late Enter to show up.
    QTest::qWait(50);
    QCOMPARE(counter.enters, enters + 1);
    QVERIFY(!child->testAttribute(Qt::WA_UnderMouse));
    QCOMPARE(CSystemTools::instance()->widgetUnderCursor(), &window);
}

void TestHoverLeaveWorkaround::hideStopsWatching()
{
    moveCursorTo(child->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(child->testAttribute(Qt::WA_UnderMouse));
    child->hide();
    QVERIFY(!child->testAttribute(Qt::WA_UnderMouse));

    // No longer watched: a Leave is not followed by an Enter.
    child->show();
    const int enters = counter.enters;
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(child, &leave);
    // A pending Enter would be delivered here.
    QCoreApplication::processEvents();
    QCOMPARE(counter.enters, enters);
}

int main(int argc, char **argv)
{
    CApplicaiton app(argc, argv);
    TestHoverLeaveWorkaround test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hoverleaveworkaround.moc"
