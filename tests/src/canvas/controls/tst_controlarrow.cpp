/*
 * Puts an arrow on a picture and checks the control that shows a dot on each of its ends, where
 * dot 0 is the start and dot 1 the end. Drags are sent as scene mouse events; the tests then
 * compare the arrow's end points, the dots' positions and the undo stack. Making the arrow the
 * scene's current item is what gives the control its target, so the fixture adds the arrow to the
 * document first and selects it afterwards.
 */
#include "../../editorthemedtest.h"
#include "../../document/documentfixture.h"
#include "canvas/controls/controlarrow.h"
#include "canvas/controls/dotitemhandle.h"
#include "canvas/renderengine.h"
#include "canvasinput.h"
#include "document/commandmanager.h"
#include "document/graphicsobject.h"
#include "document/items/graphicsarrowitem.h"

#include <QUndoStack>

namespace {

// An arrow on the picture, current, with its end-point control.
struct Arrowed
{
    explicit Arrowed(const QPointF &from = QPointF(200, 150), const QPointF &to = QPointF(350, 150))
    {
        auto *object = new GraphicsObject(GraphicsObject::Item, QStringLiteral("Arrow 1"));
        object->setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::ArrowDrawing));
        object->setValue(QLatin1String("ArrowSize"), QVariant::fromValue(Enums::Medium));
        arrow = new GraphicsArrowItem(object);
        // Sets both ends without a modifier, so with the default points the arrow is horizontal,
        // 150 long and unrotated.
        arrow->dragTo(from, to, Qt::NoModifier);
        f.document.commandManager()->addItem(arrow);
        f.scene()->setCurrentItem(arrow);
        control = dynamic_cast<ControlArrow *>(f.scene()->control(AbstractControl::ControlArrowId));
        f.view.centerOn(QPointF(200, 150));
    }

    // Reads the position at the time of the call. A drag needs it stored beforehand, since the dot
    // follows the arrow.
    QPointF dotAt(int index) const { return control->dot(index)->scenePos(); }
    QUndoStack *stack() const { return f.document.commandManager()->mainStack(); }

    DocumentFixture f;
    GraphicsArrowItem *arrow = nullptr;
    ControlArrow *control = nullptr;
};

// Wider than the default 1e-6 of samePoint, because the arrow is kept as a rectangle and a
// rotation, and end points computed from these carry rounding errors.
bool near(const QPointF &a, const QPointF &b)
{
    return samePoint(a, b, 1e-3);
}

} // namespace

// Each slot, and each row of a table, starts with a new Arrowed and so with its own undo stack.
class TestControlArrow : public QObject
{
    Q_OBJECT
private slots:
    void dotsOnTheEnds();
    void dragAnEnd_data();
    void dragAnEnd();
    void onlyArrows();
    void toolWithoutResizing();
};

void TestControlArrow::dotsOnTheEnds()
{
    Arrowed s(QPointF(100, 200), QPointF(250, 80));
    QCOMPARE(s.control->target(), s.arrow);
    QVERIFY(s.control->isVisible());
    QVERIFY(near(s.dotAt(0), QPointF(100, 200)));
    QVERIFY(near(s.dotAt(1), QPointF(250, 80)));
    QVERIFY(s.control->dot(0)->isCursorEnabled());

    // Only the dots grab: 13 view pixels across, at any zoom.
    s.f.view.scale(2, 2);
    const QPainterPath shape = s.control->controlShape();
    // At scale 2, 13 view pixels are 6.5 scene units, 3.25 to each side of the dot: 3 is in and 4
    // is out. The point (175, 140) below is the middle of the arrow, which must not grab.
    QVERIFY(shape.contains(s.dotAt(1) + QPointF(3, 0)));
    QVERIFY(!shape.contains(s.dotAt(1) + QPointF(4, 0)));
    QVERIFY(!shape.contains(QPointF(175, 140)));

    // A change of the arrow from elsewhere moves the dots with it.
    s.arrow->dragTo(QPointF(10, 10), QPointF(60, 90), Qt::NoModifier);
    QVERIFY(near(s.dotAt(0), QPointF(10, 10)));
    QVERIFY(near(s.dotAt(1), QPointF(60, 90)));
}

// start and end are the points expected after the drag. The end that is not dragged has to stay at
// its default, (200, 150) or (350, 150).
void TestControlArrow::dragAnEnd_data()
{
    QTest::addColumn<int>("dot");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::newRow("end turned") << 1 << QPointF(300, 260) << QPointF(200, 150) << QPointF(300, 260);
    QTest::newRow("end past the start") << 1 << QPointF(60, 150) << QPointF(200, 150) << QPointF(60, 150);
    QTest::newRow("start moved") << 0 << QPointF(120, 40) << QPointF(120, 40) << QPointF(350, 150);
    QTest::newRow("click") << 1 << QPointF(350, 150) << QPointF(200, 150) << QPointF(350, 150);
}

void TestControlArrow::dragAnEnd()
{
    QFETCH(int, dot);
    QFETCH(QPointF, to);
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    Arrowed s;
    const int steps = s.stack()->count();
    const QRectF rectBefore = s.arrow->rect();
    const double angleBefore = s.arrow->rotation();

    const QPointF from = s.dotAt(dot);
    // For the click row the three points coincide, so the moves are sent but go nowhere.
    dragScene(&s.f.view, {from, (from + to) / 2, to});
    QVERIFY(near(s.arrow->startPoint(), start));
    QVERIFY(near(s.arrow->endPoint(), end));
    QVERIFY(near(s.dotAt(0), start));
    QVERIFY(near(s.dotAt(1), end));
    // Only the row with the end past the start gets here. That arrow is still horizontal but
    // points left, and a half turn may be stored as 180 or -180.
    if (end.x() < start.x())
        QCOMPARE(qAbs(s.arrow->rotation()), 180.0);

    // One step per release, a click included; undo puts the arrow and both dots back.
    QCOMPARE(s.stack()->count(), steps + 1);
    // Rectangle and rotation are compared as well as the ends, so undo must restore the arrow's
    // stored values.
    s.stack()->undo();
    QCOMPARE(s.arrow->rect(), rectBefore);
    QCOMPARE(s.arrow->rotation(), angleBefore);
    QVERIFY(near(s.dotAt(0), QPointF(200, 150)));
    QVERIFY(near(s.dotAt(1), QPointF(350, 150)));
    s.stack()->redo();
    QVERIFY(near(s.dotAt(0), start));
    QVERIFY(near(s.dotAt(1), end));
}

void TestControlArrow::onlyArrows()
{
    Arrowed s;
    auto *object = new GraphicsObject(GraphicsObject::Item, QStringLiteral("Rectangle 1"));
    object->setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::ArrowDrawing));
    // The object says it is an arrow, but the item is a plain GraphicsItem, so the control has to
    // judge by the item's class. The item is never added to the document, hence the scoped pointer
    // deletes it.
    QScopedPointer<GraphicsItem> notAnArrow(new GraphicsItem(object));
    s.control->setTarget(notAnArrow.data());
    QVERIFY(!s.control->target());
    QVERIFY(!s.control->isVisible());

    // Dots of a control without target do nothing, and record nothing.
    const int steps = s.stack()->count();
    // Shown by force, so that the press can reach the dots although the control has no target.
    s.control->setVisible(true);
    dragScene(&s.f.view, {s.dotAt(1), QPointF(50, 50)});
    QVERIFY(near(s.arrow->endPoint(), QPointF(350, 150)));
    QCOMPARE(s.stack()->count(), steps);
}

void TestControlArrow::toolWithoutResizing()
{
    Arrowed s;
    s.f.scene()->setTool(Enums::Tool::Text);
    // The arrow is already the target, so it is cleared first to make the control take it up again
    // under the Text tool. The dots then still show the ends but no longer offer a resize cursor.
    s.control->setTarget(nullptr);
    s.control->setTarget(s.arrow);
    QVERIFY(s.control->isVisible());
    QVERIFY(!s.control->dot(0)->isCursorEnabled());
    QVERIFY(!s.control->dot(1)->isCursorEnabled());
}

EDITOR_THEMED_TEST_MAIN(TestControlArrow)
#include "tst_controlarrow.moc"
