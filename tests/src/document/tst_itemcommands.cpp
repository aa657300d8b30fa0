/*
 * Runs the undo history for items on a scene: adding, removing, changing a rectangle and dragging
 * an arrow. Each test builds its own DocumentFixture and gives items to the command manager, which
 * puts a command on the main stack; the test then steps that stack and compares scene membership,
 * geometry and command texts. Edits to an item already shown are made on the item first and
 * recorded afterwards, with the old state passed in.
 */
#include "canvas/renderengine.h"
#include "document/commandhandler.h"
#include "document/commandmanager.h"
#include "document/commands/changeitemcommand.h"
#include "document/commands/graphicsitemcommand.h"
#include "document/graphicsobject.h"
#include "document/graphicsrootitem.h"
#include "document/items/graphicsarrowitem.h"
#include "document/items/graphicsrectitem.h"

#include "documentfixture.h"

#include <QPointer>
#include <QUndoStack>

namespace {

// Gives back an item with no scene and no parent, so the caller has to pass it on; the tests do so
// with addItem. The rectangle is in scene terms: its top left corner becomes the item's position.
GraphicsItem *rectangle(const QString &name, const QRectF &rect = QRectF(10, 20, 100, 50))
{
    auto *object = new GraphicsObject(GraphicsObject::Item, name);
    object->setValue(QLatin1String("FillColor"), QColor(Qt::red));
    auto *item = new GraphicsRectItem(object);
    item->setRect(rect);
    return item;
}

} // namespace

class TestItemCommands : public QObject
{
    Q_OBJECT

private slots:
    void undoneAddGoesWithTheNextPush();
    void deletedItemIsTheSameObject();
    void clearingTheHistory();
    void changeLabels_data();
    void changeLabels();
    void arrowDragUndo();
    void changeArrowTakesOnlyArrows();
};

void TestItemCommands::undoneAddGoesWithTheNextPush()
{
    DocumentFixture f;
    CommandManager *manager = f.document.commandManager();
    // The QPointer turns null when the item is destroyed, which tells an item merely taken off the
    // scene from a deleted one.
    QPointer<GraphicsItem> item = rectangle(QStringLiteral("Rectangle 1"));
    manager->addItem(item);
    QCOMPARE(item->scene(), f.scene());
    QCOMPARE(manager->mainStack()->command(0)->id(), int(GraphicsItemCommand::Add));

    manager->mainStack()->undo();
    QVERIFY(item);
    QVERIFY(!item->scene());
    // A push on a QUndoStack first deletes the commands above the current index. The undone add
    // goes this way and takes its item with it, so the count is 1 and not 2.
    manager->addItem(rectangle(QStringLiteral("Rectangle 2")));
    QVERIFY(!item);
    QCOMPARE(manager->mainStack()->count(), 1);
}

void TestItemCommands::deletedItemIsTheSameObject()
{
    DocumentFixture f;
    CommandManager *manager = f.document.commandManager();
    QUndoStack *stack = manager->mainStack();
    QPointer<GraphicsItem> item = rectangle(QStringLiteral("Rectangle 1"));
    manager->addItem(item);
    QVERIFY(stack->text(0).startsWith(QStringLiteral("GraphicsItemCommand::redo\t\tAdd item: Rectangle 1 (")));
    QVERIFY(stack->text(0).contains(QStringLiteral("\t Properties{")));
    manager->removeItem(item);
    QCOMPARE(stack->command(1)->id(), int(GraphicsItemCommand::Del));
    QVERIFY(stack->text(1).startsWith(QStringLiteral("GraphicsItemCommand::redo\t\tDel item: Rectangle 1 (")));
    QVERIFY(!item->scene());

    // The stack starts with add and delete both done. Undoing the delete shows the item, undoing
    // the add hides it, redoing the add shows it, and redoing the delete hides it again.
    const QList<bool> shown {true, false, true, false};
    for (int step = 0; step < 4; ++step) {
        if (step < 2)
            stack->undo();
        else
            stack->redo();
        QVERIFY2(item, qPrintable(QString::number(step)));
        QCOMPARE(item->scene() == f.scene(), shown.at(step));
        if (shown.at(step))
            QCOMPARE(item->parentItem(), static_cast<QGraphicsItem *>(f.scene()->rootItem()));
    }
    // Deleted, the item lives on in the history; the history takes it along.
    manager->clear();
    QVERIFY(!item);
}

void TestItemCommands::clearingTheHistory()
{
    DocumentFixture f;
    CommandManager *manager = f.document.commandManager();
    QPointer<GraphicsItem> undone = rectangle(QStringLiteral("Undone"));
    QPointer<GraphicsItem> shown = rectangle(QStringLiteral("Shown"));
    manager->addItem(undone);
    manager->mainStack()->undo();
    // This push already destroys the undone item, so the clear below has just the shown one to
    // deal with.
    manager->addItem(shown);
    QVERIFY(!undone);

    // An item still on the picture stays there; the scene owns it.
    manager->clear();
    QVERIFY(shown);
    QCOMPARE(shown->scene(), f.scene());
}

void TestItemCommands::changeLabels_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QString>("label");
    const QRectF before(10, 20, 100, 50);
    QTest::newRow("half a pixel") << before.translated(0.5, 0) << 0.0 << "Move ";
    QTest::newRow("wider") << QRectF(10, 20, 140, 50) << 0.0 << "Resize ";
    QTest::newRow("turned") << before << 30.0 << "Rotate ";
    QTest::newRow("moved and resized") << QRectF(0, 0, 50, 50) << 0.0 << "Resize ";
    // When several things changed, one label is chosen: a turn counts before a new size, and a new
    // size before a move. Here the item moves by 5, 5 and turns by -15 degrees, and the label is
    // Rotate.
    QTest::newRow("moved and turned") << before.translated(5, 5) << -15.0 << "Rotate ";
    // A change that alters nothing is still pushed; it gets an empty label, and the stack holds
    // two commands as in the other rows.
    QTest::newRow("nothing") << before << 0.0 << "";
}

void TestItemCommands::changeLabels()
{
    QFETCH(QRectF, rect);
    QFETCH(double, angle);
    QFETCH(QString, label);
    DocumentFixture f;
    CommandManager *manager = f.document.commandManager();
    QUndoStack *stack = manager->mainStack();
    const QRectF before(10, 20, 100, 50);
    GraphicsItem *item = rectangle(QStringLiteral("Rectangle 1"), before);
    manager->addItem(item);

    // On screen already: the push leaves the item where the user put it.
    item->setRect(rect);
    item->setRotation(angle);
    // The angle and rectangle passed are the ones before the edit. The item already has the new
    // ones, so the old state would otherwise be lost to undo.
    manager->changeItem(item, 0.0, before);
    QCOMPARE(stack->count(), 2);
    const auto *handler = static_cast<const CommandHandler *>(stack->command(1));
    // The stack holds handlers that wrap the real commands, so the kind of command has to be
    // checked on the wrapped one.
    const auto *change = dynamic_cast<const ChangeItemCommand *>(handler->command());
    QVERIFY(change);
    QCOMPARE(change->id(), 3);
    QCOMPARE(change->label(), label);
    QVERIFY(stack->text(1).startsWith(QStringLiteral("ChangeItemCommand::ChangeItemCommand\t") + label + "item: Rectangle 1 pos: "));
    QCOMPARE(item->rect(), rect);

    stack->undo();
    QCOMPARE(item->rect(), before);
    QCOMPARE(item->rotation(), 0.0);
    QCOMPARE(item->pos(), before.topLeft());
    stack->redo();
    QCOMPARE(item->rect(), rect);
    QCOMPARE(item->rotation(), angle);
    // The text names the function that wrote it last: the constructor after the push, redo after a
    // redo. The label must be the same in both.
    QVERIFY(stack->text(1).startsWith(QStringLiteral("ChangeItemCommand::redo\t") + label));
}

void TestItemCommands::arrowDragUndo()
{
    DocumentFixture f;
    CommandManager *manager = f.document.commandManager();
    auto *object = new GraphicsObject(GraphicsObject::Item, QStringLiteral("Arrow 1"));
    object->setValue(QLatin1String("ArrowSize"), QVariant::fromValue(Enums::Medium));
    auto *arrow = new GraphicsArrowItem(object);
    arrow->dragTo(QPointF(20, 20), QPointF(220, 20), Qt::NoModifier);
    manager->addItem(arrow);
    const QRectF rectBefore = arrow->rect();
    const double angleBefore = arrow->rotation();

    // The arrow turns from 200 pixels to the right into 240 pixels straight down, so points,
    // length and angle all change in one step.
    arrow->dragTo(QPointF(20, 20), QPointF(20, 260), Qt::NoModifier);
    const QRectF rectAfter = arrow->rect();
    // As with changeItem, these are the points before the drag; the arrow itself holds the new
    // ones.
    manager->changeArrow(arrow, {QPointF(20, 20), QPointF(220, 20)});
    QUndoStack *stack = manager->mainStack();
    QCOMPARE(stack->count(), 2);
    // Qt never merges commands whose id is -1, so two drags of an arrow stay two undo steps.
    QCOMPARE(stack->command(1)->id(), -1);
    QCOMPARE(arrow->rect(), rectAfter);

    stack->undo();
    QCOMPARE(arrow->startPoint(), QPointF(20, 20));
    QCOMPARE(arrow->endPoint(), QPointF(220, 20));
    QCOMPARE(arrow->rotation(), angleBefore);
    QCOMPARE(arrow->rect(), rectBefore);
    stack->redo();
    QCOMPARE(arrow->endPoint(), QPointF(20, 260));
    // The angle follows from the end points in floating point, so it is compared with a tolerance
    // and not exactly.
    QVERIFY(qAbs(arrow->rotation() - 90) < 1e-4);
    QCOMPARE(arrow->rect(), rectAfter);
    QVERIFY(stack->text(1).startsWith(QStringLiteral("ChangeArrowCommand::redo\tarrow: Arrow 1 points: 20, 20 -> 20, 260")));
}

void TestItemCommands::changeArrowTakesOnlyArrows()
{
    DocumentFixture f;
    CommandManager *manager = f.document.commandManager();
    GraphicsItem *shape = rectangle(QStringLiteral("Rectangle 1"));
    manager->addItem(shape);
    manager->changeArrow(shape, {QPointF(0, 0), QPointF(1, 1)});
    // Without a drawing type an item reads as an arrow, but is none.
    GraphicsItem plain(new GraphicsObject(GraphicsObject::Item));
    QCOMPARE(plain.drawingType(), Enums::ArrowDrawing);
    // The drawing type says arrow and the call must still push nothing, so the type value alone is
    // not enough to accept an item. The stack keeps the one add from above.
    manager->changeArrow(&plain, {QPointF(0, 0), QPointF(1, 1)});
    QCOMPARE(manager->mainStack()->count(), 1);
}

QTEST_MAIN(TestItemCommands)
#include "tst_itemcommands.moc"
