/*
 * Checks that widgets inside a scroll area get Enter and Leave events when the content moves under
 * a cursor that stays still. A hover test builds a Fixture, whose Probe widgets append to one
 * shared log, rests the cursor with restCursorAt(), shifts the content and compares the log. The
 * expected lists fix the order too: leaves come before enters, and within each group the outer
 * widget comes before its child.
 */
#include "uilib/watchers/ceventscroll.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

// Logs the Enter and Leave events it gets as "enter:top0", "leave:item1".
class Probe : public QWidget
{
public:
    Probe(const QString &name, QStringList *log, QWidget *parent)
        : QWidget(parent), m_log(log)
    {
        setObjectName(name);
    }
    QPoint lastEnterPos;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Enter) {
            *m_log << "enter:" + objectName();
            lastEnterPos = static_cast<QEnterEvent *>(event)->pos();
        } else if (event->type() == QEvent::Leave) {
            *m_log << "leave:" + objectName();
        }
        return QWidget::event(event);
    }

private:
    QStringList *m_log;
};

// A 200 x 200 area over a column of items 80 px high, each with a top and a
// bottom half-width child of 40 px.
struct Fixture
{
    Fixture()
    {
        content = new QWidget;
        content->setFixedSize(200, 800);
        for (int i = 0; i < 10; ++i) {
            auto *item = new Probe(QString("item%1").arg(i), &log, content);
            // Item i starts at content y 80 * i, so cursor y plus scroll value picks the item: 20
            // + 80 = 100 lies in item1, at its own y 20. The halves end at x 99, so x 50 hits a
            // half and x 150 hits the bare item.
            item->setGeometry(0, 80 * i, 200, 80);
            new Probe(QString("top%1").arg(i), &log, item);
            new Probe(QString("bottom%1").arg(i), &log, item);
            item->findChild<Probe *>(QString("top%1").arg(i))->setGeometry(0, 0, 100, 40);
            item->findChild<Probe *>(QString("bottom%1").arg(i))->setGeometry(0, 40, 100, 40);
        }
        // The area owns content from here on and deletes it together with the probes.
        area.setWidget(content);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setFrameShape(QFrame::NoFrame);
        area.setGeometry(100, 100, 220, 200);
        new CEventScroll(&area);
        area.show();
    }
    QWidget *viewport() const { return area.viewport(); }
    // A still cursor that the area has seen once, then the log starts empty.
    void restCursorAt(QPoint local)
    {
        // local is in viewport coordinates. The window must be exposed by now, or the global
        // position may not match where it ends up.
        const QPoint global = viewport()->mapToGlobal(local);
        QCursor::setPos(global);
        QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(viewport(), &move);
        QCoreApplication::processEvents();
        log.clear();
    }

    // Declared before area so that it is destroyed after it: the probes die with area and write
    // through a pointer to this list.
    QStringList log;
    QScrollArea area;
    QWidget *content;
};

} // namespace

class TestEventScroll : public QObject
{
    Q_OBJECT
private slots:
    void hoverFollowsScrolling_data();
    void hoverFollowsScrolling();
    void enterPosition();
    void trackingForEveryChild();
    void viewportLeave();
    void layoutRequest();
};

void TestEventScroll::hoverFollowsScrolling_data()
{
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<int>("scrollTo");
    QTest::addColumn<QStringList>("expected");

    // 20 + 40 = 60 is past the 40 px line between the halves. item0 holds both points, so it gets
    // neither event.
    QTest::newRow("within one item: only the halves change")
        << QPoint(50, 20) << 40 << QStringList{"leave:top0", "enter:bottom0"};
    QTest::newRow("to the next item: outermost first")
        << QPoint(50, 20) << 80
        << QStringList{"leave:item0", "leave:top0", "enter:item1", "enter:top1"};
    QTest::newRow("item to item") << QPoint(150, 20) << 80
                                  << QStringList{"leave:item0", "enter:item1"};
    // 60 + 20 = 80 is the very first pixel row of item1, which belongs to top1.
    QTest::newRow("item to a child of another")
        << QPoint(50, 60) << 20
        << QStringList{"leave:item0", "leave:bottom0", "enter:item1", "enter:top1"};
    QTest::newRow("not far enough to change") << QPoint(150, 20) << 30 << QStringList{};
}

void TestEventScroll::hoverFollowsScrolling()
{
    QFETCH(QPoint, cursor);
    QFETCH(int, scrollTo);
    QFETCH(QStringList, expected);

    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.area));
    f.restCursorAt(cursor);
    // The log is compared right after this call, with no turn of the event loop, so the events
    // must arrive while the value changes.
    f.area.verticalScrollBar()->setValue(scrollTo);
    QCOMPARE(f.log, expected);
}

void TestEventScroll::enterPosition()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.area));
    f.restCursorAt(QPoint(50, 30));
    // Content y is 30 + 85 = 115, which is 115 - 80 = 35 inside item1. top1 sits at the origin of
    // item1, so both report the same position.
    f.area.verticalScrollBar()->setValue(85);
    auto *top1 = f.content->findChild<Probe *>("top1");
    auto *item1 = f.content->findChild<Probe *>("item1");
    QCOMPARE(f.log, (QStringList{"leave:item0", "leave:top0", "enter:item1", "enter:top1"}));
    QCOMPARE(top1->lastEnterPos, QPoint(50, 35));
    QCOMPARE(item1->lastEnterPos, QPoint(50, 35));
}

void TestEventScroll::trackingForEveryChild()
{
    Fixture f;
    const QList<QWidget *> below = f.area.findChildren<QWidget *>();
    for (QWidget *w : below)
        QVERIFY2(w->hasMouseTracking(), qPrintable(w->objectName()));
    // Checked straight after construction, so tracking has to be switched on while the child is
    // being added, not on a later turn.
    auto *late = new QWidget(f.content->findChild<QWidget *>("top3"));
    QVERIFY(late->hasMouseTracking());
}

void TestEventScroll::viewportLeave()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.area));
    f.restCursorAt(QPoint(50, 20));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(f.viewport(), &leave);
    // Only the innermost widget is told; item0 also contains the cursor but logs nothing.
    QCOMPARE(f.log, QStringList{"leave:top0"});
    // Forgotten: a second leave reaches nothing.
    f.log.clear();
    QCoreApplication::sendEvent(f.viewport(), &leave);
    QVERIFY(f.log.isEmpty());
}

void TestEventScroll::layoutRequest()
{
    // Content that moves without the scroll bars is caught on the next turn.
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.area));
    f.restCursorAt(QPoint(150, 20));
    // The two items swap places under the cursor at y 20: item0 now starts at 100 and item1 covers
    // 0 to 79.
    f.content->findChild<QWidget *>("item0")->move(0, 100);
    f.content->findChild<QWidget *>("item1")->move(0, 0);
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(f.viewport(), &request);
    // Nothing may be logged inside sendEvent(); QTRY_COMPARE then runs the event loop until the
    // list matches or time runs out.
    QVERIFY(f.log.isEmpty());
    QTRY_COMPARE(f.log, (QStringList{"leave:item0", "enter:item1"}));
}

QTEST_MAIN(TestEventScroll)
#include "tst_ceventscroll.moc"
