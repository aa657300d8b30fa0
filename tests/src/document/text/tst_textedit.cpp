/*
 * Tests the text editor as a plain widget, without a canvas: its fixed settings, how it sorts key
 * presses into reports, and the caret it paints itself. Key tests attach a Reports object just
 * before the key under test and compare the recorded signals with the data row. Caret tests need
 * an active window and startCaret() first, then count pixels of the accent colour or watch the
 * blink state. Constructing an editor changes the application's cursor flash time, so that value
 * is restored after each test.
 */
#include "../../editorthemedtest.h"
#include "document/text/textedit.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

#include <QApplication>
#include <QSignalSpy>

namespace {

// The signals of the editor in the order they came.
struct Reports
{
    // The lambdas write into this object through its address, so it must stay in place for as long
    // as the editor can send signals. The kind of change is recorded as its number: in the rows
    // below 0 is typing, 1 a line break and 2 a deletion.
    explicit Reports(TextEdit *edit)
    {
        QObject::connect(edit, &TextEdit::newCommand, edit, [this] { list << QStringLiteral("newCommand"); });
        QObject::connect(edit, &TextEdit::changed, edit,
                         [this](TextEdit::TypeChanged kind) { list << QStringLiteral("changed %1").arg(kind); });
    }
    QStringList list;
};

// Columns of the caret's colour along one row of a picture.
int caretColumns(const QImage &image, int row)
{
    const QColor accent = CStyle::current()->color(1000);
    int count = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, row).rgb() == accent.rgb())
            ++count;
    }
    return count;
}

} // namespace

class TestTextEdit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void lookAndSettings();
    void keyClassification_data();
    void keyClassification();
    void caretWidth_data();
    void caretWidth();
    void caretBlinksWhileEditing();

private:
    int m_flashTime = 0;
};

void TestTextEdit::initTestCase()
{
    m_flashTime = QApplication::cursorFlashTime();
}

void TestTextEdit::cleanup()
{
    // The editor sets it for the whole application.
    QApplication::setCursorFlashTime(m_flashTime);
}

void TestTextEdit::lookAndSettings()
{
    // A value other than 0 beforehand, so that the 0 read next must come from the editor's
    // constructor.
    QApplication::setCursorFlashTime(1000);
    TextEdit edit;
    QCOMPARE(QApplication::cursorFlashTime(), 0);
    // Qt's own caret is switched off by width 0. The caret that the later tests measure is the
    // editor's own painting.
    QCOMPARE(edit.cursorWidth(), 0);
    // The widget keeps no undo history of its own; the "undo key" row below relies on that as
    // well.
    QVERIFY(!edit.document()->isUndoRedoEnabled());
    QCOMPARE(edit.contextMenuPolicy(), Qt::NoContextMenu);
    QCOMPARE(edit.frameShape(), QFrame::NoFrame);
    QCOMPARE(edit.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(edit.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!edit.viewport()->autoFillBackground());
    QCOMPARE(edit.palette().color(QPalette::Text), QColor(Qt::black));
    QColor highlight = CStyle::current()->color(1000);
    highlight.setAlphaF(0.3);
    QCOMPARE(edit.palette().color(QPalette::Highlight), highlight);
}

// from is the anchor and to the caret, so equal values mean no selection. Replacing or deleting a
// selection reports newCommand before the change, while keys that leave the text alone report
// nothing. For example, 2 to 6 in "a word" selects "word", and the A key turns the text into "a
// a".
void TestTextEdit::keyClassification_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("reports");

    const QStringList none;
    QTest::newRow("typing") << "word" << 4 << 4 << int(Qt::Key_A) << 0 << "worda" << QStringList{"changed 0"};
    QTest::newRow("typing over a selection") << "a word" << 2 << 6 << int(Qt::Key_A) << 0 << "a a"
                                             << QStringList{"newCommand", "changed 0"};
    QTest::newRow("return") << "word" << 2 << 2 << int(Qt::Key_Return) << 0 << "wo\nrd" << QStringList{"changed 1"};
    QTest::newRow("enter") << "word" << 4 << 4 << int(Qt::Key_Enter) << 0 << "word\n" << QStringList{"changed 1"};
    QTest::newRow("backspace") << "word" << 4 << 4 << int(Qt::Key_Backspace) << 0 << "wor"
                               << QStringList{"changed 2"};
    QTest::newRow("delete") << "word" << 0 << 0 << int(Qt::Key_Delete) << 0 << "ord" << QStringList{"changed 2"};
    QTest::newRow("deleting a selection") << "word" << 0 << 2 << int(Qt::Key_Backspace) << 0 << "rd"
                                          << QStringList{"newCommand", "changed 2"};
    QTest::newRow("backspace at the start") << "word" << 0 << 0 << int(Qt::Key_Backspace) << 0 << "word" << none;
    QTest::newRow("delete at the end") << "word" << 4 << 4 << int(Qt::Key_Delete) << 0 << "word" << none;
    QTest::newRow("undo key") << "word" << 4 << 4 << int(Qt::Key_Z) << int(Qt::ControlModifier) << "word" << none;
    QTest::newRow("moving the caret") << "word" << 4 << 4 << int(Qt::Key_Left) << 0 << "word" << none;
    QTest::newRow("shift alone") << "word" << 4 << 4 << int(Qt::Key_Shift) << 0 << "word" << none;
}

void TestTextEdit::keyClassification()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    QFETCH(QStringList, reports);

    TextEdit edit;
    edit.setPlainText(text);
    // Typing before the key, so that an undo would have something to take back.
    QTextCursor cursor = edit.textCursor();
    // textCursor() returns a copy, so each move counts only once it is handed back with
    // setTextCursor().
    cursor.setPosition(from);
    edit.setTextCursor(cursor);
    QTest::keyClick(&edit, Qt::Key_X);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    cursor = edit.textCursor();
    // The first call drops any selection and sets the anchor, the second moves only the caret.
    // Swapping them would lose the selection.
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);

    // Attached only now, so the X and Backspace typed above are not in the list.
    Reports seen(&edit);
    QTest::keyClick(&edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(edit.toPlainText(), after);
    QCOMPARE(seen.list, reports);
    // The text as it was just before the tested key, also in the rows where that key changed
    // nothing.
    QCOMPARE(edit.previousText(), text);

    // Text set in code reports nothing.
    edit.setPlainText(QStringLiteral("set"));
    QCOMPARE(seen.list, reports);
}

// The caret is widened as the view shrinks, so that it stays about 2 pixels on screen: 2 / 0.25 =
// 8, and 2 / 0.3 = 6.67 becomes 7.
void TestTextEdit::caretWidth_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("width");
    QTest::newRow("view at 0.25") << 0.25 << 8;
    QTest::newRow("view at 0.3") << 0.3 << 7;
    QTest::newRow("view at 1") << 1.0 << 2;
}

void TestTextEdit::caretWidth()
{
    QFETCH(double, scale);
    QFETCH(int, width);

    TextEdit edit;
    edit.resize(200, 60);
    edit.setPlainText(QStringLiteral("ab"));
    edit.show();
    edit.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    edit.startCaret();
    QTRY_VERIFY(edit.hasFocus());
    edit.setCaretScale(scale);

    // The rectangle is in viewport coordinates, so the picture is taken of the viewport and not of
    // the whole widget. The middle row surely crosses the caret.
    const QRect caret = edit.cursorRect();
    const QImage shot = edit.viewport()->grab().toImage();
    QCOMPARE(caretColumns(shot, caret.center().y()), width);

    // Without the focus there is no caret.
    edit.stopCaret();
    QCOMPARE(edit.textCursor().position(), 0);
    QCOMPARE(caretColumns(edit.viewport()->grab().toImage(), caret.center().y()), 0);
}

// The caret has to blink although the application's flash time is 0, so the editor keeps its own
// rhythm. It starts visible, goes off and comes back, each within two seconds.
void TestTextEdit::caretBlinksWhileEditing()
{
    TextEdit edit;
    edit.show();
    edit.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    edit.startCaret();
    QVERIFY(edit.isCaretVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!edit.isCaretVisible(), 2000);
    QTRY_VERIFY_WITH_TIMEOUT(edit.isCaretVisible(), 2000);

    edit.stopCaret();
    const bool phase = edit.isCaretVisible();
    // After stopCaret() the state must stay frozen. The wait has to outlast one blink phase, or a
    // caret that still blinks would pass.
    QTest::qWait(700);
    QCOMPARE(edit.isCaretVisible(), phase);
}

EDITOR_THEMED_TEST_MAIN(TestTextEdit)
#include "tst_textedit.moc"
