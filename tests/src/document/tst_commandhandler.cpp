/*
 * Drives CommandHandler, the undo command that wraps another command and can carry a follow-up
 * handler, and checks what reaches the wrapped FakeCommand. The fakes append their redo, undo,
 * merge and, on request, deletion to a shared QStringList, so the order of its entries shows the
 * order of calls. Some tests call the handler directly, others let a QUndoStack do it, because
 * push() itself runs the first redo.
 */
#include "document/commandhandler.h"

#include "fakecommand.h"

#include <QUndoStack>
#include <QtTest>

class TestCommandHandler : public QObject
{
    Q_OBJECT
private slots:
    void skipsOnlyTheFirstRedo();
    void followUpChainOrder();
    void idAndTextOfWrappedCommand();
    void mergeWithOtherClassRefused();
    void mergeTouchesOnlyWrappedCommand();
    void replacingFollowUpDeletesOldOne();
    void destructionOrder();
    void obsoleteCommandIsNotRecorded();
};

void TestCommandHandler::skipsOnlyTheFirstRedo()
{
    QStringList log;
    QUndoStack stack;
    // QUndoStack::push() calls redo() at once. With true that one call is swallowed, so the log
    // stays empty; the second undo and redo below show that the skip does not come back.
    stack.push(new CommandHandler(new FakeCommand(&log, "move"), true));
    QVERIFY(log.isEmpty());
    stack.undo();
    stack.redo();
    stack.undo();
    stack.redo();
    QCOMPARE(log, (QStringList{"undo move", "redo move", "undo move", "redo move"}));
}

void TestCommandHandler::followUpChainOrder()
{
    QStringList log;
    CommandHandler start(new FakeCommand(&log, "start"), false);
    auto *stroke = new CommandHandler(new FakeCommand(&log, "stroke"), false);
    start.setFollowUp(stroke);
    stroke->setFollowUp(new CommandHandler(new FakeCommand(&log, "finish"), false));

    // Undo runs from the tail of the chain to its head and redo from head to tail, so a step is
    // taken back before the one it builds on.
    start.undo();
    start.redo();
    QCOMPARE(log, (QStringList{"undo finish", "undo stroke", "undo start", "redo start", "redo stroke",
                               "redo finish"}));
}

void TestCommandHandler::idAndTextOfWrappedCommand()
{
    QStringList log;
    CommandHandler handler(new FakeCommand(&log, "rotate", 12), true);
    QCOMPARE(handler.id(), 12);
    QCOMPARE(handler.text(), QString("rotate"));
    static_cast<FakeCommand *>(handler.command())->setText("rotate again");
    // This first redo is a skipped one, yet afterwards the handler must show the new text and the
    // skip must be used up.
    handler.redo();
    QCOMPARE(handler.text(), QString("rotate again"));
    QVERIFY(!handler.skipsFirstRedo());
}

void TestCommandHandler::mergeWithOtherClassRefused()
{
    QStringList log;
    // Id, key and the merge flag all match, so the class of the other command is the sole reason
    // to refuse. The empty log shows that the wrapped command was not even asked.
    CommandHandler handler(new FakeCommand(&log, "a", 4, "k", true), false);
    FakeCommand bare(&log, "b", 4, "k", true);
    QVERIFY(!handler.mergeWith(&bare));
    QVERIFY(log.isEmpty());
}

void TestCommandHandler::mergeTouchesOnlyWrappedCommand()
{
    QStringList log;
    CommandHandler add(new FakeCommand(&log, "add", 0), false);
    auto *typing = new CommandHandler(new FakeCommand(&log, "type a", 17, "item", true), false);
    add.setFollowUp(typing);

    CommandHandler more(new FakeCommand(&log, "type b", 17, "item", true), false);
    more.setFollowUp(new CommandHandler(new FakeCommand(&log, "unrelated"), false));
    // Merging happens in the middle of a chain: the text of typing changes, its owner add does
    // not, and the follow-up of more is not taken over.
    QVERIFY(typing->mergeWith(&more));
    QCOMPARE(typing->text(), QString("type a+type b"));
    QCOMPARE(add.text(), QString("add"));
    QCOMPARE(add.followUp(), typing);
    QVERIFY(!typing->followUp());
    QCOMPARE(log, QStringList{"merge type b into type a"});

    // Same id 17 but another key, so the wrapped command refuses and the handler passes that on.
    CommandHandler other(new FakeCommand(&log, "type c", 17, "other item", true), false);
    QVERIFY(!typing->mergeWith(&other));
}

void TestCommandHandler::replacingFollowUpDeletesOldOne()
{
    QStringList log;
    CommandHandler step(new FakeCommand(&log, "step"), false);
    auto *first = new FakeCommand(&log, "first");
    first->logDeletion();
    step.setFollowUp(new CommandHandler(first, false));
    // The old follow-up goes together with the command it wraps, leaving exactly one log entry
    // before any redo.
    step.setFollowUp(new CommandHandler(new FakeCommand(&log, "second"), false));
    QCOMPARE(log, QStringList{"delete first"});
    step.redo();
    QCOMPARE(log.last(), QString("redo second"));
}

void TestCommandHandler::destructionOrder()
{
    QStringList log;
    {
        auto *command = new FakeCommand(&log, "command");
        auto *inner = new FakeCommand(&log, "inner");
        auto *innermost = new FakeCommand(&log, "innermost");
        for (FakeCommand *c : {command, inner, innermost})
            c->logDeletion();
        // A local, so the closing brace destroys it and with it the whole chain, last follow-up
        // first.
        CommandHandler handler(command, false);
        auto *followUp = new CommandHandler(inner, false);
        handler.setFollowUp(followUp);
        followUp->setFollowUp(new CommandHandler(innermost, false));
    }
    QCOMPARE(log, (QStringList{"delete innermost", "delete inner", "delete command"}));
}

void TestCommandHandler::obsoleteCommandIsNotRecorded()
{
    // A command that found nothing to do marks itself obsolete in its redo.
    struct NothingToDo : FakeCommand
    {
        using FakeCommand::FakeCommand;
        void redo() override
        {
            FakeCommand::redo();
            setObsolete(true);
        }
    };
    QStringList log;
    QUndoStack stack;
    stack.push(new CommandHandler(new FakeCommand(&log, "rotate", 12), false));
    auto *handler = new CommandHandler(new NothingToDo(&log, "filter", 2), false);
    handler->setFollowUp(new CommandHandler(new FakeCommand(&log, "finish"), false));
    // The stack runs redo and then deletes a command that is obsolete, so the handler has to take
    // over the flag of its wrapped command. The follow-up must not run, and the handler pointer is
    // dangling after this call.
    stack.push(handler);
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.index(), 1);
    QCOMPARE(log, (QStringList{"redo rotate", "redo filter"}));
}

QTEST_GUILESS_MAIN(TestCommandHandler)
#include "tst_commandhandler.moc"
