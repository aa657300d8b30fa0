/*
 * Checks what CEventGeom reports about a widget's visibility, parent and rectangle. The second
 * constructor argument picks the frame of reference, 0 for the parent, 1 for the window and 2 for
 * the screen, and each has its own signal. A test attaches Spies before the window is shown, moves
 * or resizes things, waits where the window system has to answer, and compares the counts and the
 * last rectangle. The signals of the other frames must stay silent.
 */
#include "uilib/watchers/ceventgeom.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

namespace {

struct Spies
{
    explicit Spies(CEventGeom *watcher)
        : visibility(watcher, &CEventGeom::visibilityChanged)
        , geometry(watcher, &CEventGeom::geometryChanged)
        , window(watcher, &CEventGeom::windowGeometryChanged)
        , screen(watcher, &CEventGeom::screenGeometryChanged)
        , parent(watcher, &CEventGeom::parentWidgetChanged)
    {
    }
    void clear()
    {
        for (QSignalSpy *spy : {&visibility, &geometry, &window, &screen, &parent})
            spy->clear();
    }
    // Needs at least one recorded signal, as an empty spy has no last entry.
    QRect last(QSignalSpy &spy) const { return spy.last().at(0).toRect(); }
    QSignalSpy visibility, geometry, window, screen, parent;
};

void showAt(QWidget &window, QPoint pos, QSize size)
{
    window.setGeometry(QRect(pos, size));
    window.show();
    // Waiting runs the event loop, so the show and move events can be handled before the caller
    // looks at its spies.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

} // namespace

class TestEventGeom : public QObject
{
    Q_OBJECT
private slots:
    void parentMode();
    void windowMode();
    void screenMode();
    void followsTheWindow();
};

void TestEventGeom::parentMode()
{
    QWidget window;
    auto *widget = new QWidget(&window);
    widget->setGeometry(10, 10, 30, 30);
    auto *watcher = new CEventGeom(widget, 0);
    QCOMPARE(watcher->parent(), widget);
    Spies spies(watcher);

    showAt(window, QPoint(100, 100), QSize(200, 200));
    QCOMPARE(spies.visibility.size(), 1);
    QCOMPARE(spies.visibility.last().at(0).toBool(), true);
    // The first check reports, though nothing moved.
    QCOMPARE(spies.geometry.size(), 1);
    QCOMPARE(spies.last(spies.geometry), QRect(10, 10, 30, 30));

    spies.clear();
    widget->move(20, 10);
    widget->move(20, 10);
    widget->resize(40, 30);
    // The second move changes nothing, so there are two reports: (20, 10, 30, 30) after the first
    // move and (20, 10, 40, 30) after the resize.
    QCOMPARE(spies.geometry.size(), 2);
    QCOMPARE(spies.last(spies.geometry), QRect(20, 10, 40, 30));
    // Moving the window moves nothing in the parent.
    window.move(150, 150);
    // A signal that must not come cannot be waited for, so late events get 20 ms to arrive before
    // the count is checked.
    QTest::qWait(20);
    QCOMPARE(spies.geometry.size(), 2);
    QVERIFY(spies.window.isEmpty() && spies.screen.isEmpty());

    widget->hide();
    QCOMPARE(spies.visibility.size(), 1);
    QCOMPARE(spies.visibility.last().at(0).toBool(), false);
    widget->show();
    QCOMPARE(spies.visibility.size(), 2);
    QCOMPARE(spies.visibility.last().at(0).toBool(), true);
    // Nobody hides the widget itself here, yet it stops being visible along with its window, and
    // that is reported too.
    window.hide();
    QCOMPARE(spies.visibility.size(), 3);
    QCOMPARE(spies.visibility.last().at(0).toBool(), false);

    QWidget other;
    widget->setParent(&other);
    QCOMPARE(spies.parent.size(), 1);
    QCOMPARE(spies.parent.last().at(0).value<QWidget *>(), &other);
    widget->setParent(&other);
    QCOMPARE(spies.parent.size(), 1);
}

void TestEventGeom::windowMode()
{
    // A widget centred by a layout moves inside its window when the window grows.
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *widget = new QWidget;
    widget->setFixedSize(40, 20);
    layout->addWidget(widget, 0, Qt::AlignCenter);
    auto *watcher = new CEventGeom(widget, 1);
    Spies spies(watcher);

    showAt(window, QPoint(100, 100), QSize(200, 100));
    QTRY_VERIFY(!spies.window.isEmpty());
    // Centred by the layout: (200 - 40) / 2 = 80 and (100 - 20) / 2 = 40. At a width of 300, x
    // becomes (300 - 40) / 2 = 130.
    QCOMPARE(spies.last(spies.window), QRect(80, 40, 40, 20));

    spies.clear();
    window.move(300, 200);
    QTRY_COMPARE(window.pos(), QPoint(300, 200));
    QTest::qWait(20);
    QVERIFY(spies.window.isEmpty());

    window.resize(300, 100);
    QTRY_VERIFY(!spies.window.isEmpty());
    QCOMPARE(spies.last(spies.window), QRect(130, 40, 40, 20));
    // The rectangle in the parent has changed as well, but mode 1 does not report it.
    QVERIFY(spies.geometry.isEmpty() && spies.screen.isEmpty());

    // A window itself reports its own rectangle.
    QWidget top;
    Spies topSpies(new CEventGeom(&top, 1));
    showAt(top, QPoint(50, 60), QSize(70, 80));
    QCOMPARE(topSpies.last(topSpies.window), QRect(0, 0, 70, 80));
}

void TestEventGeom::screenMode()
{
    QWidget window;
    auto *widget = new QWidget(&window);
    widget->setGeometry(10, 20, 30, 40);
    Spies spies(new CEventGeom(widget, 2));

    showAt(window, QPoint(100, 100), QSize(200, 200));
    // Asked of the window rather than taken as (100, 100), since the window system may place it
    // elsewhere.
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    QCOMPARE(spies.last(spies.screen), QRect(origin + QPoint(10, 20), QSize(30, 40)));

    spies.clear();
    window.move(window.pos() + QPoint(50, 30));
    QTRY_VERIFY(!spies.screen.isEmpty());
    // origin is still the place before the move, so the offsets add up: 10 + 50 = 60 and 20 + 30 =
    // 50.
    QCOMPARE(spies.last(spies.screen), QRect(origin + QPoint(60, 50), QSize(30, 40)));
    QVERIFY(spies.geometry.isEmpty() && spies.window.isEmpty());
}

void TestEventGeom::followsTheWindow()
{
    QWidget first;
    QWidget second;
    auto *widget = new QWidget(&first);
    // At (0, 0) the widget has the same screen position as its window's contents, which the check
    // after moving second relies on.
    widget->setGeometry(0, 0, 10, 10);
    Spies spies(new CEventGeom(widget, 2));
    showAt(first, QPoint(100, 100), QSize(100, 100));
    showAt(second, QPoint(400, 100), QSize(100, 100));

    widget->setParent(&second);
    // setParent() hides a widget, so it has to be shown again.
    widget->show();
    QCOMPARE(spies.parent.size(), 1);
    spies.clear();

    first.move(first.pos() + QPoint(10, 10));
    QTest::qWait(20);
    QVERIFY(spies.screen.isEmpty());
    second.move(second.pos() + QPoint(10, 10));
    QTRY_VERIFY(!spies.screen.isEmpty());
    QCOMPARE(spies.last(spies.screen).topLeft(), second.mapToGlobal(QPoint(0, 0)));

    // Becoming a window drops the window filter: the widget reports for itself.
    widget->setParent(nullptr);
    widget->setGeometry(600, 300, 10, 10);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    // Drops what the widget reported while becoming a window, so that a signal after this point
    // could be blamed on the move of second.
    spies.clear();
    second.move(second.pos() + QPoint(10, 10));
    QTest::qWait(20);
    QVERIFY(spies.screen.isEmpty());
}

QTEST_MAIN(TestEventGeom)
#include "tst_ceventgeom.moc"
