/*
 * Drives a text box on the canvas with simulated clicks and keys and checks which undo steps
 * result. Typing into a new box belongs to the step that adds it; once the box has been left and
 * entered again, typing, line breaks and deletions become steps of their own. The remaining tests
 * cover a box emptied of its text: when it leaves the scene, which undo brings it back, and when
 * the object is finally deleted. Steps are read from the document's main undo stack by id and
 * count.
 */
#include "../../editorthemedtest.h"
#include "../text/canvastyping.h"
#include "canvas/renderengine.h"
#include "document/commandhandler.h"
#include "document/commandid.h"
#include "document/commandmanager.h"
#include "pages/layers/layerwidget.h"

#include <QPointer>
#include <QTextBlock>
#include <QUndoStack>

namespace {

// How the history of an emptied box ends.
enum HistoryEnd { Cleared, Reopened, Closed };

// Typing with the undo history in sight.
struct History : Typing
{
    // A text typed into a new box and left: one step, as an existing text.
    GraphicsTextItem *existing(const QString &typed)
    {
        // The click creates the box and starts editing it. Leaving and entering again ends the
        // first visit, so whatever a test types next is no longer part of the AddItem step.
        // Ctrl+End then puts the caret behind the text, wherever entering left it.
        GraphicsTextItem *text = click(QPointF(100, 100));
        type(typed);
        text->setEditing(false);
        text->setSelected(true);
        text->setEditing(true);
        key(Qt::Key_End, Qt::ControlModifier);
        return text;
    }
    QUndoStack *stack() const { return f.document.commandManager()->mainStack(); }
    // Oldest step first. Undone steps still waiting for redo are listed too, since count()
    // includes them.
    QList<int> ids() const
    {
        QList<int> result;
        for (int i = 0; i < stack()->count(); ++i)
            result << stack()->command(i)->id();
        return result;
    }
};

} // namespace

class TestTextCommands : public QObject
{
    Q_OBJECT
private slots:
    void firstTypingBelongsToTheNewText();
    void eachKindOfEditIsAStep();
    void replacedSelectionStartsAStep();
    void enteringAgainStartsAStep();
    void savedStepTakesNoLaterTyping();
    void undoKeepsTheFormats();
    void emptiedTextLeavesWithItsDeletion();
    void emptiedTextGoesWithTheHistory_data();
    void emptiedTextGoesWithTheHistory();
    void untypedTextGoesAtOnce();
    void typingAfterACopyOfAnotherText();
};

void TestTextCommands::firstTypingBelongsToTheNewText()
{
    History t;
    GraphicsTextItem *text = t.click(QPointF(100, 100));
    t.type(QStringLiteral("ab"));
    // Both letters are inside the step that added the box; no TextTyping step appears.
    QCOMPARE(t.ids(), QList<int>{CommandId::AddItem});
    QCOMPARE(LayerWidget::instance()->count(), 1);

    // One undo takes the box and its text together.
    t.stack()->undo();
    QCOMPARE(text->scene(), nullptr);
    QCOMPARE(LayerWidget::instance()->count(), 0);
    QCOMPARE(text->text(), QString());
    t.stack()->redo();
    QCOMPARE(text->scene(), t.f.scene());
    QCOMPARE(text->text(), QStringLiteral("ab"));
}

void TestTextCommands::eachKindOfEditIsAStep()
{
    History t;
    GraphicsTextItem *text = t.existing(QStringLiteral("x"));
    t.type(QStringLiteral("ab"));
    t.key(Qt::Key_Return);
    t.type(QStringLiteral("c"));
    QCOMPARE(text->text(), QStringLiteral("xab\nc"));
    // The "x" belongs to AddItem. The line break separates "ab" from "c", so the two runs of
    // typing cannot join.
    QCOMPARE(t.ids(), (QList<int>{CommandId::AddItem, CommandId::TextTyping, CommandId::TextLineBreak,
                                   CommandId::TextTyping}));
    // Deletions in a row are one step as well.
    t.key(Qt::Key_Backspace);
    // The first Backspace removes "c", the second the line break, yet both share the fifth step.
    t.key(Qt::Key_Backspace);
    QCOMPARE(t.stack()->count(), 5);
    QCOMPARE(t.stack()->command(4)->id(), int(CommandId::TextDeletion));

    // Text after each undo in turn: the deletion step gives back both characters at once, then
    // "c", the line break and "ab" go one by one.
    const QStringList expected{QStringLiteral("xab\nc"), QStringLiteral("xab\n"), QStringLiteral("xab"),
                               QStringLiteral("x")};
    for (const QString &before : expected) {
        t.stack()->undo();
        QCOMPARE(text->text(), before);
        // Undo leaves the caret at the end of the restored text, nothing selected.
        const QTextCursor cursor = editorOf(text)->textCursor();
        // A line break counts as one character in the string and as one cursor position, so the
        // two numbers can be compared directly.
        QCOMPARE(cursor.position(), before.size());
        QVERIFY(!cursor.hasSelection());
    }
    t.stack()->redo();
    QCOMPARE(text->text(), QStringLiteral("xab"));
}

void TestTextCommands::replacedSelectionStartsAStep()
{
    History t;
    GraphicsTextItem *text = t.click(QPointF(100, 100));
    t.type(QStringLiteral("abc"));
    t.key(Qt::Key_Home);
    t.key(Qt::Key_Right);
    // Home, Right, Shift+Right selects just the "b", which the "x" then replaces.
    t.key(Qt::Key_Right, Qt::ShiftModifier);
    t.type(QStringLiteral("x"));
    QCOMPARE(text->text(), QStringLiteral("axc"));
    // Plain typing on this first visit would have stayed in AddItem; replacing a selection is what
    // opens the new step.
    QCOMPARE(t.ids(), (QList<int>{CommandId::AddItem, CommandId::TextTyping}));
    t.stack()->undo();
    QCOMPARE(text->text(), QStringLiteral("abc"));
}

void TestTextCommands::enteringAgainStartsAStep()
{
    History t;
    GraphicsTextItem *text = t.existing(QStringLiteral("abc"));
    t.type(QStringLiteral("de"));
    // Nothing is edited between the two visits, so the visit alone must keep "f" out of the step
    // that holds "de".
    text->setEditing(false);
    text->setEditing(true);
    t.key(Qt::Key_End, Qt::ControlModifier);
    t.type(QStringLiteral("f"));
    QCOMPARE(t.ids(), (QList<int>{CommandId::AddItem, CommandId::TextTyping, CommandId::TextTyping}));
    t.stack()->undo();
    QCOMPARE(text->text(), QStringLiteral("abcde"));
    t.stack()->undo();
    QCOMPARE(text->text(), QStringLiteral("abc"));
}

void TestTextCommands::savedStepTakesNoLaterTyping()
{
    History t;
    GraphicsTextItem *text = t.click(QPointF(100, 100));
    t.type(QStringLiteral("ab"));
    // The clean mark now sits on the AddItem step, which would otherwise take in further typing of
    // this visit.
    t.f.document.commandManager()->setClean();
    QVERIFY(!t.f.document.isModified());

    // Typed after the save: a change of its own, so the picture counts as modified.
    t.type(QStringLiteral("c"));
    QCOMPARE(t.stack()->count(), 2);
    QVERIFY(t.f.document.isModified());
    t.stack()->undo();
    QCOMPARE(text->text(), QStringLiteral("ab"));
    // Undoing "c" returns to exactly the saved step. Had "c" merged into it, no undo could lead
    // back to the saved text.
    QVERIFY(!t.f.document.isModified());
}

void TestTextCommands::undoKeepsTheFormats()
{
    History t;
    GraphicsTextItem *text = t.existing(QStringLiteral("ab"));
    text->setValue(QLatin1String("TextAlign"), int(Qt::AlignHCenter));
    text->setValue(QLatin1String("Size"), 40);
    t.key(Qt::Key_Return);
    t.type(QStringLiteral("cd"));
    // Two undos take away "cd" and the line break; the redo brings back only the break, leaving
    // "ab" and an empty second line. The text is thus rebuilt several times before its formats are
    // checked.
    t.stack()->undo();
    t.stack()->undo();
    t.stack()->redo();
    QCOMPARE(text->text(), QStringLiteral("ab\n"));
    // Every line keeps the alignment and the size the object gives it.
    QTextDocument *document = editorOf(text)->document();
    QCOMPARE(document->blockCount(), 2);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        QCOMPARE(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QTextCursor first(document);
    // charFormat() describes the character before the cursor, so one step to the right reads the
    // format of the "a".
    first.movePosition(QTextCursor::Right);
    QCOMPARE(first.charFormat().fontPointSize(), 40.0);
}

void TestTextCommands::emptiedTextLeavesWithItsDeletion()
{
    History t;
    GraphicsTextItem *text = t.existing(QStringLiteral("a"));
    t.key(Qt::Key_Backspace);
    QCOMPARE(text->text(), QString());
    QCOMPARE(t.stack()->count(), 2);

    // Leaving the emptied box takes it off the scene and the layer list without pushing a step:
    // the count stays at 2, and the removal is undone and redone along with the deletion.
    text->setEditing(false);
    QCOMPARE(text->scene(), nullptr);
    QCOMPARE(LayerWidget::instance()->count(), 0);
    QCOMPARE(t.stack()->count(), 2);

    // One undo brings back the box and its last character.
    t.stack()->undo();
    QCOMPARE(text->scene(), t.f.scene());
    QCOMPARE(LayerWidget::instance()->count(), 1);
    QCOMPARE(text->text(), QStringLiteral("a"));
    t.stack()->redo();
    QCOMPARE(text->scene(), nullptr);

    // Emptied by an undo while a later edit waits for redo, it stays.
    t.stack()->undo();
    text->setSelected(true);
    text->setEditing(true);
    t.key(Qt::Key_End, Qt::ControlModifier);
    // The old deletion, undone just before, is dropped from the stack when this new one is pushed.
    // With the "x" typed next the steps are AddItem, deletion and typing.
    t.key(Qt::Key_Backspace);
    t.type(QStringLiteral("x"));
    QCOMPARE(t.stack()->count(), 3);
    t.stack()->undo();
    QCOMPARE(text->text(), QString());
    text->setEditing(false);
    // The undone typing of "x" still needs this box for its redo, so leaving it empty must neither
    // remove it nor change the stack.
    QCOMPARE(text->scene(), t.f.scene());
    QCOMPARE(t.stack()->count(), 3);
}

void TestTextCommands::emptiedTextGoesWithTheHistory_data()
{
    // True enters an existing text again before emptying it; false types and deletes within the
    // first visit.
    QTest::addColumn<bool>("secondVisit");
    // Kept as an int so that the enum needs no metatype declaration.
    QTest::addColumn<int>("end");
    QTest::newRow("history cleared") << false << int(Cleared);
    QTest::newRow("another picture opened") << false << int(Reopened);
    QTest::newRow("document closed") << false << int(Closed);
    QTest::newRow("emptied on a second visit, history cleared") << true << int(Cleared);
}

void TestTextCommands::emptiedTextGoesWithTheHistory()
{
    QFETCH(bool, secondVisit);
    QFETCH(int, end);
    // Turns null when the item is deleted, which is how the test sees the end of its life.
    QPointer<GraphicsTextItem> text;
    {
        // The block ends the life of the document before the last check, which is all that the
        // Closed row does.
        History t;
        text = secondVisit ? t.existing(QStringLiteral("ab")) : t.click(QPointF(100, 100));
        if (!secondVisit)
            t.type(QStringLiteral("ab"));
        t.key(Qt::Key_Backspace);
        t.key(Qt::Key_Backspace);
        QCOMPARE(text->text(), QString());
        text->setEditing(false);
        QCOMPARE(text->scene(), nullptr);

        // Off the picture, the box lives on in the history, and goes with it.
        if (end == Cleared)
            t.f.document.commandManager()->clear();
        else if (end == Reopened)
            t.f.open(QSize(200, 100));
        // For the other two rows the item must be gone while the document still exists.
        if (end != Closed)
            QVERIFY(!text);
    }
    QVERIFY(!text);
}

void TestTextCommands::untypedTextGoesAtOnce()
{
    History t;
    QPointer<GraphicsTextItem> text = t.click(QPointF(100, 100));
    text->setEditing(false);
    // A click alone records nothing; the box enters the history with its first typing.
    QCOMPARE(t.stack()->count(), 0);
    // Never recorded, nothing could bring it back.
    QTRY_VERIFY(!text);
    QCOMPARE(LayerWidget::instance()->count(), 0);
}

void TestTextCommands::typingAfterACopyOfAnotherText()
{
    History t;
    GraphicsTextItem *b = t.existing(QStringLiteral("second"));
    b->setEditing(false);
    GraphicsTextItem *a = t.click(QPointF(100, 300));
    t.type(QStringLiteral("first"));
    a->setEditing(false);

    // The first text copied and pasted: the copy's step, with no text of its own, is on top.
    a->setSelected(true);
    // The copy shortcut is meant for this item, so it has to be the scene's current one first.
    QCOMPARE(t.f.scene()->currentItem(), a);
    t.key(Qt::Key_C, Qt::ControlModifier);
    t.key(Qt::Key_V, Qt::ControlModifier);
    auto *copy = qobject_cast<GraphicsTextItem *>(t.f.scene()->currentItem());
    QVERIFY(copy && copy != a);
    QCOMPARE(copy->text(), QStringLiteral("first"));
    // Two added texts and the paste.
    QCOMPARE(t.stack()->count(), 3);

    // Typing into the second text is a step of its own.
    b->setSelected(true);
    b->setEditing(true);
    t.key(Qt::Key_End, Qt::ControlModifier);
    t.type(QStringLiteral("!"));
    QCOMPARE(b->text(), QStringLiteral("second!"));
    QCOMPARE(t.stack()->count(), 4);
    // Must take back only the "!". Had the typing merged into the paste's step, this undo would
    // take the copy off the scene as well.
    t.stack()->undo();
    QCOMPARE(b->text(), QStringLiteral("second"));
    QCOMPARE(copy->scene(), t.f.scene());
    QCOMPARE(copy->text(), QStringLiteral("first"));
}

EDITOR_THEMED_TEST_MAIN(TestTextCommands)
#include "tst_textcommands.moc"
