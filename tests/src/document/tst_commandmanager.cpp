/*
 * Replays short scripts of editing operations against a CommandManager and compares the log of
 * command calls with the count and index of the main stack. LoggingManager overrides the factory
 * methods so that blur, enhancement and flatten sequences consist of FakeCommands writing to the
 * same log as the pushed ones. pushSequences_data holds the scripts and pushSequences interprets
 * them. The other tests cover the separate collage stack, the clean state and a manager that has
 * no document.
 */
#include "document/commandid.h"
#include "document/commandmanager.h"

#include "fakecommand.h"

#include <QUndoGroup>
#include <QUndoStack>
#include <QtTest>

// Sequence commands that only log, in place of the real blur, enhancement and
// flatten commands.
class LoggingManager : public CommandManager
{
public:
    // The log is borrowed, not owned. The tests declare it before the manager so that it outlives
    // the commands that write to it.
    explicit LoggingManager(QStringList *log) : CommandManager(nullptr), m_log(log) {}

protected:
    QUndoCommand *createStartBlurCommand() override
    {
        return new FakeCommand(m_log, "start", CommandId::StartBlur);
    }
    QUndoCommand *createChangeBlurCommand() override
    {
        // The number counts strokes created by this manager, not strokes still on the stack. Each
        // data row builds a new manager, so each starts at stroke1.
        return new FakeCommand(m_log, QStringLiteral("stroke%1").arg(++m_strokes), CommandId::ChangeBlur);
    }
    QUndoCommand *createFinishBlurCommand() override
    {
        return new FakeCommand(m_log, "bake", CommandId::FinishBlur);
    }
    QUndoCommand *createFinishEnhancementCommand() override
    {
        return new FakeCommand(m_log, "finishEnh", CommandId::FinishEnhancement);
    }
    QUndoCommand *createFlattenCommand(const QList<const QUndoCommand *> &steps) override
    {
        // Joining the texts in the order received makes the log show both which steps were
        // collected and in what order.
        QStringList names;
        for (const QUndoCommand *step : steps)
            names << step->text();
        return new FakeCommand(m_log, "flatten(" + names.join(',') + ")", CommandId::Flatten);
    }

private:
    QStringList *m_log;
    int m_strokes = 0;
};

class TestCommandManager : public QObject
{
    Q_OBJECT
private slots:
    void pushSequences_data();
    void pushSequences();
    void collageStackIsSeparate();
    void cleanState();
    void withoutDocumentNothingIsRecorded();
};

void TestCommandManager::pushSequences_data()
{
    // "operations" is the script, one operation per string; the other columns are the state
    // expected after the last one. An index below the count means that steps are left undone.
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("log");

    const QStringList blurTwice{"startBlur", "changeBlur", "startBlur", "changeBlur"};

    // The stroke becomes a follow-up of the start, giving one step. It is recorded with its first
    // redo skipped, which is why "redo stroke1" is absent.
    QTest::newRow("first stroke joins its start")
        << QStringList{"startBlur", "changeBlur"} << 1 << 1 << QStringList{"redo start"};
    // After an undo the stroke is no longer on the picture, so this time its redo does run, after
    // that of the start.
    QTest::newRow("one undo removes start and first stroke")
        << QStringList{"startBlur", "changeBlur", "undo", "redo"} << 1 << 1
        << QStringList{"redo start", "undo stroke1", "undo start", "redo start", "redo stroke1"};
    // Three start and stroke pairs give three steps: start with stroke1, then stroke2, then
    // stroke3. The repeated startBlur calls create no further start command.
    QTest::newRow("later strokes are steps of their own")
        << blurTwice + QStringList{"startBlur", "changeBlur"} << 3 << 3 << QStringList{"redo start"};
    // The steps are start with stroke1, stroke2 with the bake, and rotate. Two undos take back the
    // last two, so the index drops from 3 to 1.
    QTest::newRow("another push bakes the blur first")
        << blurTwice + QStringList{"push rotate 12", "undo", "undo"} << 3 << 1
        << QStringList{"redo start", "redo bake", "redo rotate", "undo rotate", "undo bake", "undo stroke2"};
    // With a single stroke the chain is start, stroke1, bake in one step, so the second undo takes
    // back all three in reverse and reaches index 0.
    QTest::newRow("bake joins the first stroke's step")
        << QStringList{"startBlur", "changeBlur", "push rotate 12", "undo", "undo"} << 2 << 0
        << QStringList{"redo start", "redo bake", "redo rotate", "undo rotate", "undo bake", "undo stroke1",
                       "undo start"};
    // Once baked, the blur is closed: neither the second finishBlur nor the following push adds
    // another bake.
    QTest::newRow("finishBlur bakes once")
        << QStringList{"startBlur", "changeBlur", "finishBlur", "finishBlur", "push rotate 12"} << 2 << 2
        << QStringList{"redo start", "redo bake", "redo rotate"};
    QTest::newRow("finishBlur on an empty stack") << QStringList{"finishBlur"} << 0 << 0 << QStringList{};
    QTest::newRow("stroke without a start is not recorded") << QStringList{"changeBlur"} << 0 << 0 << QStringList{};
    // The start stays as a step of its own, but without a stroke there is nothing to bake before
    // the rotation.
    QTest::newRow("start without a stroke is not baked")
        << QStringList{"startBlur", "push rotate 12"} << 2 << 2 << QStringList{"redo start", "redo rotate"};

    // The stack runs the redo of the new command before offering it to the previous one, hence
    // "redo e2" ahead of "merge e2 into e1".
    QTest::newRow("one slider merges into one step")
        << QStringList{"push e1 15 exposure", "push e2 15 exposure", "push e3 15 exposure"} << 1 << 1
        << QStringList{"redo e1", "redo e2", "merge e2 into e1", "redo e3", "merge e3 into e1"};
    QTest::newRow("another slider makes a new step")
        << QStringList{"push e1 15 exposure", "push e2 15 contrast"} << 2 << 2 << QStringList{"redo e1", "redo e2"};
    // Id 14 does not close the sequence, so no "redo finishEnh" appears between the two entries.
    QTest::newRow("automatic correction keeps the sequence open")
        << QStringList{"push e1 15 exposure", "push auto 14"} << 2 << 2 << QStringList{"redo e1", "redo auto"};
    // The finishing command is attached to the step of e1 rather than pushed, so there are two
    // steps and one undo leaves the index at 1.
    QTest::newRow("another push finishes the enhancement")
        << QStringList{"push e1 15 exposure", "push rotate 12", "undo"} << 2 << 1
        << QStringList{"redo e1", "redo finishEnh", "redo rotate", "undo rotate"};
    QTest::newRow("finishEnhancement attaches once")
        << QStringList{"push e1 15 exposure", "finishEnhancement", "finishEnhancement", "push rotate 12"} << 2 << 2
        << QStringList{"redo e1", "redo finishEnh", "redo rotate"};
    // QUndoStack does not merge into the command at the clean index, since that would change the
    // saved state without leaving it. The same slider therefore gives two steps here.
    QTest::newRow("no merge into the clean step")
        << QStringList{"push e1 15 exposure", "clean", "push e2 15 exposure"} << 2 << 2
        << QStringList{"redo e1", "redo e2"};
    QTest::newRow("property changes of one key merge")
        << QStringList{"push p1 4 object/Opacity", "push p2 4 object/Opacity"} << 1 << 1
        << QStringList{"redo p1", "redo p2", "merge p2 into p1"};
    QTest::newRow("property changes after a save are two steps")
        << QStringList{"push p1 4 object/Opacity", "clean", "push p2 4 object/Opacity"} << 2 << 2
        << QStringList{"redo p1", "redo p2"};

    QTest::newRow("first redo skipped")
        << QStringList{"skip move 3", "undo", "redo"} << 1 << 1 << QStringList{"undo move", "redo move"};
    // Pushing after an undo deletes the undone step, so b replaces a and the count stays at 1.
    QTest::newRow("push discards undone steps")
        << QStringList{"push a 12", "undo", "push b 13"} << 1 << 1 << QStringList{"redo a", "undo a", "redo b"};

    // Steps are collected from the newest back to the previous flatten, which gives "b,a" for the
    // first and just "c" for the second. Each flatten is a step too: a, b, flatten, c, flatten
    // make 5.
    QTest::newRow("flatten collects since the previous flatten")
        << QStringList{"push a 12", "push b 13", "flatten", "push c 12", "flatten"} << 5 << 5
        << QStringList{"redo a", "redo b", "redo flatten(b,a)", "redo c", "redo flatten(c)"};
    QTest::newRow("flatten of an empty stack") << QStringList{"flatten"} << 1 << 1 << QStringList{"redo flatten()"};
    // Only a is still applied, so it alone is collected. Pushing the flatten then drops the undone
    // b, leaving two steps.
    QTest::newRow("flatten ignores undone steps")
        << QStringList{"push a 12", "push b 13", "undo", "flatten"} << 2 << 2
        << QStringList{"redo a", "redo b", "undo b", "redo flatten(a)"};
    // The bake is attached before the steps are collected. Start, stroke and bake form one step,
    // listed under the text of its head, "start".
    QTest::newRow("flatten bakes an open blur")
        << QStringList{"startBlur", "changeBlur", "flatten"} << 2 << 2
        << QStringList{"redo start", "redo bake", "redo flatten(start)"};
}

void TestCommandManager::pushSequences()
{
    QFETCH(QStringList, operations);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QStringList, log);

    QStringList calls;
    LoggingManager manager(&calls);
    for (const QString &operation : operations) {
        // A push or skip reads as verb, name, id and optional key, as in "push e1 15 exposure".
        // The id is required because at(2) must exist, while value(3) gives an empty string when
        // there is no key.
        const QStringList words = operation.split(' ');
        const QString &verb = words.first();
        if (verb == "push" || verb == "skip") {
            const int id = words.at(2).toInt();
            const QString key = words.value(3);
            // Just these two ids get fakes willing to merge; with other ids even equal keys would
            // stay separate steps.
            const bool mergeable = id == CommandId::Properties || id == CommandId::ImageEnhancement;
            manager.push(new FakeCommand(&calls, words.at(1), id, key, mergeable), verb == "skip");
        } else if (verb == "startBlur") {
            manager.startBlur();
        } else if (verb == "changeBlur") {
            manager.changeBlur();
        } else if (verb == "finishBlur") {
            manager.finishBlur();
        } else if (verb == "finishEnhancement") {
            manager.finishEnhancement();
        } else if (verb == "flatten") {
            manager.flatten();
        } else if (verb == "undo") {
            // Goes through the group, so it acts on the active stack, which is the main one
            // throughout these scripts.
            manager.undoGroup()->undo();
        } else if (verb == "redo") {
            manager.undoGroup()->redo();
        } else if (verb == "clean") {
            manager.setClean();
        } else {
            // QFAIL leaves the function, so a mistyped operation fails its row instead of being
            // passed over.
            QFAIL(qPrintable("unknown operation " + operation));
        }
    }
    QCOMPARE(calls, log);
    QCOMPARE(manager.mainStack()->count(), count);
    QCOMPARE(manager.mainStack()->index(), index);
}

void TestCommandManager::collageStackIsSeparate()
{
    QStringList calls;
    LoggingManager manager(&calls);
    QCOMPARE(manager.undoGroup()->stacks(), (QList<QUndoStack *>{manager.mainStack(), manager.collageStack()}));
    QCOMPARE(manager.undoGroup()->activeStack(), manager.mainStack());

    manager.push(new FakeCommand(&calls, "rotate", CommandId::Rotate), false);
    manager.undoGroup()->setActiveStack(manager.collageStack());
    manager.pushCollage(new FakeCommand(&calls, "size 3", CommandId::CollageSize));
    manager.undoGroup()->undo();
    // The collage stack is already at its bottom. The second undo must do nothing rather than fall
    // through to the rotation in the main history.
    manager.undoGroup()->undo();
    QCOMPARE(calls, (QStringList{"redo rotate", "redo size 3", "undo size 3"}));
    QCOMPARE(manager.mainStack()->index(), 1);

    manager.undoGroup()->setActiveStack(manager.mainStack());
    manager.undoGroup()->undo();
    QCOMPARE(calls.last(), QString("undo rotate"));
    manager.undoGroup()->redo();
    // The redo above went to the main stack: the undone collage step is still there, neither
    // redone nor discarded.
    QCOMPARE(manager.collageStack()->index(), 0);
    QCOMPARE(manager.collageStack()->count(), 1);

    manager.clear();
    QCOMPARE(manager.mainStack()->count(), 0);
    QCOMPARE(manager.collageStack()->count(), 0);
}

void TestCommandManager::cleanState()
{
    QStringList calls;
    LoggingManager manager(&calls);
    QVERIFY(manager.isClean());
    manager.push(new FakeCommand(&calls, "rotate", CommandId::Rotate), false);
    QVERIFY(!manager.isClean());
    manager.setClean();
    QVERIFY(manager.isClean());
    QVERIFY(manager.mainStack()->isClean());

    manager.undoGroup()->setActiveStack(manager.collageStack());
    manager.pushCollage(new FakeCommand(&calls, "colour", CommandId::NoMerge));
    // The manager is unclean through the active collage stack alone, as the main stack has not
    // changed since it was marked clean.
    QVERIFY(!manager.isClean());
    QVERIFY(manager.mainStack()->isClean());

    // A save under the collage stack also saves what the main history holds.
    manager.undoGroup()->setActiveStack(manager.mainStack());
    manager.push(new FakeCommand(&calls, "flip", CommandId::Flip), false);
    manager.undoGroup()->setActiveStack(manager.collageStack());
    manager.setClean();
    QVERIFY(manager.collageStack()->isClean());
    QVERIFY(manager.mainStack()->isClean());

    manager.pushCollage(new FakeCommand(&calls, "size", CommandId::NoMerge));
    // With no active stack the manager reports itself unclean, and setClean() leaves the edited
    // collage stack as it was.
    manager.undoGroup()->setActiveStack(nullptr);
    QVERIFY(!manager.isClean());
    manager.setClean();
    QVERIFY(!manager.collageStack()->isClean());
}

void TestCommandManager::withoutDocumentNothingIsRecorded()
{
    // The plain class with its own factory methods and no document. Here flatten() records nothing
    // either, whereas LoggingManager gets a step even from an empty stack.
    CommandManager manager(nullptr);
    manager.startBlur();
    manager.changeBlur();
    manager.finishBlur();
    manager.flatten();
    QCOMPARE(manager.mainStack()->count(), 0);
}

QTEST_GUILESS_MAIN(TestCommandManager)
#include "tst_commandmanager.moc"
