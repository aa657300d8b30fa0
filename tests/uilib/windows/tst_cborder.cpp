/*
 * Checks what a CBorder stores, which of its setters repaint the widget and how the window state
 * affects the width in force. Before each test a new window is shown and painted with a border on
 * it, and both pointers are reset afterwards. The repaint tests run their change through one
 * helper that counts the window's paint events over a short wait. The setter and window state
 * tests take their cases from data tables.
 */
#include <QtTest>

#include "uilib/windows/cborder.h"

namespace {

class PaintCounter : public QWidget
{
public:
    // Counts delivered paint events, not requests: Qt merges several updates into one event, so
    // tests compare it with zero and not with an exact number.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// Ignores the border and the last argument and returns an ellipse that fills the given size from
// the origin.
QPainterPath ovalShape(CBorder *, const QSizeF &size, qreal)
{
    QPainterPath path;
    path.addEllipse(QRectF(QPointF(0, 0), size));
    return path;
}

} // namespace

class TestBorder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaults();
    void settersRepaintOnlyOnChange_data();
    void settersRepaintOnlyOnChange();
    void backgroundAlwaysRepaints();
    void shadowColorSignalsOnce();
    void anchorNeverRepaints();
    void effectiveWidthIsZeroWhenMaximisedOrFullScreen_data();
    void effectiveWidthIsZeroWhenMaximisedOrFullScreen();
    void windowIsTheTopLevelOfTheWidget();

private:
    int paintsAfter(const std::function<void()> &change);

    PaintCounter *m_window = nullptr;
    CBorder *m_border = nullptr;
};

void TestBorder::init()
{
    m_window = new PaintCounter;
    m_window->resize(120, 80);
    m_border = new CBorder(m_window, m_window);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Waits for the first paint, so that it cannot be counted later as the result of a setter.
    QTRY_VERIFY(m_window->paints > 0);
}

void TestBorder::cleanup()
{
    // Only the window is deleted here. The border pointer is just cleared, so nothing may use the
    // border after this.
    delete m_window;
    m_window = nullptr;
    m_border = nullptr;
}

// Returns how many paint events the change caused. The first wait lets paints still pending arrive
// before the counter is reset, and the second gives the event loop time to deliver those the
// change asked for. Without the first wait a late paint could be blamed on the change.
int TestBorder::paintsAfter(const std::function<void()> &change)
{
    QTest::qWait(30);
    m_window->paints = 0;
    change();
    QTest::qWait(50);
    return m_window->paints;
}

void TestBorder::defaults()
{
    QVERIFY(!m_border->borderColor().isValid());
    QCOMPARE(m_border->borderWidth(), 0);
    QVERIFY(!m_border->shapeFunction());
    QVERIFY(m_border->radii().isNull());
    QVERIFY(!m_border->shadowColor().isValid());
    QCOMPARE(m_border->shadowRadius(), 0);
    QCOMPARE(m_border->shadowOffset(), 0);
    QCOMPARE(int(m_border->anchor().first), 0);
    QCOMPARE(int(m_border->anchor().second), 0);
}

using Setter = std::function<void(CBorder *)>;
// Lets a std::function travel in a QVariant, which the test data column and QFETCH need.
Q_DECLARE_METATYPE(Setter)

void TestBorder::settersRepaintOnlyOnChange_data()
{
    QTest::addColumn<Setter>("set");
    QTest::newRow("border colour") << Setter([](CBorder *b) { b->setBorderColor(Qt::red); });
    QTest::newRow("border width") << Setter([](CBorder *b) { b->setBorderWidth(2); });
    QTest::newRow("shape function") << Setter([](CBorder *b) { b->setShapeFunction(ovalShape); });
    // One corner that differs from the null default is enough to count as a change.
    QTest::newRow("radii") << Setter([](CBorder *b) { b->setRadii(CornerRadii(0, 0, 3, 0)); });
    QTest::newRow("shadow colour") << Setter([](CBorder *b) { b->setShadowColor(QColor(0, 0, 0, 90)); });
    QTest::newRow("shadow radius") << Setter([](CBorder *b) { b->setShadowRadius(12); });
    QTest::newRow("shadow offset") << Setter([](CBorder *b) { b->setShadowOffset(4); });
}

void TestBorder::settersRepaintOnlyOnChange()
{
    QFETCH(Setter, set);
    // The first call moves the value away from its default and must paint. The second sets the
    // same value again on the same border and must not.
    QVERIFY(paintsAfter([&] { set(m_border); }) > 0);
    QCOMPARE(paintsAfter([&] { set(m_border); }), 0);
}

void TestBorder::backgroundAlwaysRepaints()
{
    const QBrush brush(QColor(10, 20, 30));
    QVERIFY(paintsAfter([&] { m_border->setBackground(brush); }) > 0);
    QCOMPARE(m_border->background(), brush);
    // The brush has to reach the palette in all three groups, or the background would differ when
    // the window loses focus or is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(m_window->palette().brush(group, m_window->backgroundRole()), brush);
    // Setting an equal brush paints again, unlike the setters in the table above.
    QVERIFY(paintsAfter([&] { m_border->setBackground(brush); }) > 0);
}

void TestBorder::shadowColorSignalsOnce()
{
    QSignalSpy spy(m_border, &CBorder::shadowColorChanged);
    m_border->setShadowColor(QColor(1, 2, 3, 4));
    m_border->setShadowColor(QColor(1, 2, 3, 4));
    // Two calls with the same colour give one signal. The later call differs only in alpha, 5
    // instead of 4, and that counts as a change.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QColor>(), QColor(1, 2, 3, 4));
    m_border->setShadowColor(QColor(1, 2, 3, 5));
    QCOMPARE(spy.count(), 2);
}

void TestBorder::anchorNeverRepaints()
{
    // The window shows nothing of the anchor, so neither setting nor clearing it may cost a paint.
    QCOMPARE(paintsAfter([&] { m_border->setAnchor(Qt::TopEdge, Qt::AlignRight); }), 0);
    QCOMPARE(m_border->anchor(), CBorder::Anchor(Qt::TopEdge, Qt::AlignRight));
    QCOMPARE(paintsAfter([&] { m_border->clearAnchor(); }), 0);
    QCOMPARE(int(m_border->anchor().first), 0);
    QCOMPARE(int(m_border->anchor().second), 0);
}

void TestBorder::effectiveWidthIsZeroWhenMaximisedOrFullScreen_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("expected");
    // The expected value is the width in force after a width of 3 was set. Minimised keeps the 3,
    // and only the two states that fill the screen give 0.
    QTest::newRow("normal") << int(Qt::WindowNoState) << 3;
    QTest::newRow("minimised") << int(Qt::WindowMinimized) << 3;
    QTest::newRow("maximised") << int(Qt::WindowMaximized) << 0;
    QTest::newRow("full screen") << int(Qt::WindowFullScreen) << 0;
}

void TestBorder::effectiveWidthIsZeroWhenMaximisedOrFullScreen()
{
    QFETCH(int, state);
    QFETCH(int, expected);
    m_border->setBorderWidth(3);
    m_window->setWindowState(Qt::WindowStates(state));
    // Read straight after the state is set, with no wait for the event loop.
    QCOMPARE(m_border->effectiveBorderWidth(), expected);
    // The stored width stays at 3, so the border can return when the window is normal again.
    QCOMPARE(m_border->borderWidth(), 3);
}

void TestBorder::windowIsTheTopLevelOfTheWidget()
{
    auto *child = new QWidget(m_window);
    // This border is local and goes before cleanup deletes the window and, with it, the child.
    CBorder border(child, nullptr);
    QCOMPARE(border.window(), m_window);
    border.setBorderWidth(5);
    m_window->setWindowState(Qt::WindowMaximized);
    // The child itself is not maximised. The 0 comes from the state of its top-level window.
    QCOMPARE(border.effectiveBorderWidth(), 0);
}

QTEST_MAIN(TestBorder)
#include "tst_cborder.moc"
