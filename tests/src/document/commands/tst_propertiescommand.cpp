/*
 * Checks how edits become undo steps and what undoing them restores. Property changes go through a
 * CommandManager onto its main QUndoStack, where a run of changes to one key of one object is
 * expected to collapse into a single step unless a save falls between them. Selector commands are
 * pushed on a bare QUndoStack instead, with a stub selector recording the values it is given, so
 * that the order of redo and undo calls can be compared.
 */
#include "document/commandhandler.h"
#include "document/commandmanager.h"
#include "document/commands/propertiescommand.h"
#include "document/commands/selectorcommand.h"
#include "document/graphicsobject.h"
#include "toolpanels/selectors/interfaceselector.h"

#include <QColor>
#include <QUndoStack>
#include <QtTest>

namespace {

struct Change
{
    // Index into the objects array built in merging(), so only 0 and 1 are valid.
    int object;
    const char *key;
    QVariant value;
};

// A selector that keeps what it was shown.
class ShowingSelector : public InterfaceSelector
{
public:
    void setValue(const QVariant &value) override { shown << value; }
    void setTitle(const QString &) override {}
    QVariantList shown;
};

// A selector command kind that merges, as the frame-width command does.
class MergingSelectorCommand : public SelectorCommand
{
public:
    using SelectorCommand::SelectorCommand;
    // QUndoStack tries a merge only when both commands report the same id and that id is not -1.
    int id() const override { return 3; }
};

} // namespace

// QFETCH and addColumn pass the vector through QVariant, which needs this declaration, and it has
// to stand outside any namespace.
Q_DECLARE_METATYPE(QVector<Change>)

class TestPropertiesCommand : public QObject
{
    Q_OBJECT
private slots:
    void merging_data();
    void merging();
    void undoOfAMissingKey();
    void selectorShowsBothValues();
    void selectorMergesWhenItsKindDoes();
};

void TestPropertiesCommand::merging_data()
{
    QTest::addColumn<QVector<Change>>("changes");
    // Index of the change after which the stack is marked clean; -1 matches no index, so those
    // rows never save.
    QTest::addColumn<int>("saveAfter");
    QTest::addColumn<int>("steps");

    QTest::newRow("five opacity changes")
        << QVector<Change>{{0, "Opacity", 90}, {0, "Opacity", 70}, {0, "Opacity", 50}, {0, "Opacity", 30},
                           {0, "Opacity", 10}}
        << -1 << 1;
    QTest::newRow("another key") << QVector<Change>{{0, "Opacity", 50}, {0, "FillColor", QColor(Qt::red)}} << -1
                                 << 2;
    QTest::newRow("another object") << QVector<Change>{{0, "Opacity", 50}, {1, "Opacity", 40}} << -1 << 2;
    // The save follows the change to 50, so 40 cannot join that step; 30 then merges into 40,
    // which makes two.
    QTest::newRow("a save in between")
        << QVector<Change>{{0, "Opacity", 50}, {0, "Opacity", 40}, {0, "Opacity", 30}} << 0 << 2;
}

void TestPropertiesCommand::merging()
{
    QFETCH(QVector<Change>, changes);
    QFETCH(int, saveAfter);
    QFETCH(int, steps);

    CommandManager manager(nullptr);
    GraphicsObject first(GraphicsObject::Item, QStringLiteral("First"));
    GraphicsObject second(GraphicsObject::Item, QStringLiteral("Second"));
    GraphicsObject *objects[] = {&first, &second};
    for (GraphicsObject *object : objects) {
        // Set on the object directly, so the starting values are not steps on the stack.
        object->setValue(QLatin1String("Opacity"), 100);
        object->setValue(QLatin1String("FillColor"), QColor(Qt::black));
    }

    for (int i = 0; i < changes.size(); ++i) {
        const Change &change = changes.at(i);
        // The key's text need not outlive the call.
        const QByteArray key(change.key);
        manager.changeProperty(objects[change.object], QLatin1String(key.constData(), key.size()), change.value);
        QCOMPARE(objects[change.object]->value(QLatin1String(change.key)), change.value);
        if (i == saveAfter)
            manager.setClean();
    }
    QUndoStack *stack = manager.mainStack();
    QCOMPARE(stack->count(), steps);
    const auto *top = dynamic_cast<const CommandHandler *>(stack->command(stack->count() - 1));
    QVERIFY(top);
    QCOMPARE(top->id(), 4);

    // Back to where everything started, then forward to the last values.
    while (stack->canUndo())
        stack->undo();
    // A merged step has to keep the oldest value: in the row of five changes a single undo goes
    // from 10 back to 100, not to 30.
    for (GraphicsObject *object : objects) {
        QCOMPARE(object->value(QLatin1String("Opacity")), QVariant(100));
        QCOMPARE(object->value(QLatin1String("FillColor")), QVariant(QColor(Qt::black)));
    }
    while (stack->canRedo())
        stack->redo();
    // Earlier changes may have been overwritten by later ones to the same key, so only the last
    // change is compared by value.
    for (const Change &change : qAsConst(changes))
        QVERIFY(objects[change.object]->value(QLatin1String(change.key)).isValid());
    QCOMPARE(objects[changes.last().object]->value(QLatin1String(changes.last().key)), changes.last().value);
}

void TestPropertiesCommand::undoOfAMissingKey()
{
    GraphicsObject object(GraphicsObject::Item);
    // The key was never set on this object, so the old value the command holds is an invalid
    // QVariant. No stack is involved, hence the explicit redo().
    PropertiesCommand command(&object, QLatin1String("OutlineSize"), 4);
    QVERIFY(!command.oldValue().isValid());
    command.redo();
    QCOMPARE(object.value(QLatin1String("OutlineSize")), QVariant(4));
    command.undo();
    // Undo must bring back the absence of the key, not leave 4 or some default behind.
    QVERIFY(!object.value(QLatin1String("OutlineSize")).isValid());
}

void TestPropertiesCommand::selectorShowsBothValues()
{
    ShowingSelector selector;
    selector.oldValue = 2;
    selector.newValue = 6;
    QUndoStack stack;
    stack.push(new SelectorCommand(&selector));
    // The first command must hold on to its own 2 and 6, as the selector's values are overwritten
    // here while that command is still on the stack.
    selector.oldValue = 6;
    selector.newValue = 9;
    stack.push(new SelectorCommand(&selector));
    // Never merged: two steps.
    QCOMPARE(stack.count(), 2);
    stack.undo();
    stack.undo();
    // The two pushes run redo and show 6 and 9; the two undos then show 6 and 2.
    QCOMPARE(selector.shown, (QVariantList{6, 9, 6, 2}));
}

void TestPropertiesCommand::selectorMergesWhenItsKindDoes()
{
    ShowingSelector selector;
    QUndoStack stack;
    for (int width : {4, 6, 8}) {
        // Each round starts where the previous one ended: 2 to 4, 4 to 6, 6 to 8. The merged
        // command must therefore span 2 to 8.
        selector.oldValue = selector.newValue.isValid() ? selector.newValue : QVariant(2);
        selector.newValue = width;
        stack.push(new MergingSelectorCommand(&selector));
    }
    QCOMPARE(stack.count(), 1);
    const auto *command = static_cast<const SelectorCommand *>(stack.command(0));
    QCOMPARE(command->oldValue(), QVariant(2));
    QCOMPARE(command->newValue(), QVariant(8));
    stack.undo();
    QCOMPARE(selector.shown.last(), QVariant(2));
}

QTEST_MAIN(TestPropertiesCommand)
#include "tst_propertiescommand.moc"
