/*
 * Drives text boxes on the canvas with key and mouse events and checks the geometry, formats,
 * signals and undo steps that follow. Each test builds its own Typing, gets a box from click() or
 * from a drag, and reaches the embedded editor through editorOf(). Properties are set on the item
 * by name and read back from the editor's document, font and palette, which shows that they
 * arrived there. The cursor flash time belongs to the whole application, so it is saved once
 * before the tests and put back after each of them.
 */
#include "../../editorthemedtest.h"
#include "../../canvas/controls/canvasinput.h"
#include "canvastyping.h"
#include "canvas/effects/shadowobject.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/graphicsobject.h"
#include "document/items/graphicstextitem.h"
#include "document/text/textedit.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsProxyWidget>
#include <QSignalSpy>
#include <QTextBlock>
#include <QUndoStack>

namespace {

// A cursor reports the format of the character before it, so position 1 reads the first character
// and position 3 the third. Pass at least 1 to read a typed character.
QTextCharFormat formatAt(GraphicsTextItem *text, int position)
{
    QTextCursor cursor(editorOf(text)->document());
    cursor.setPosition(position);
    return cursor.charFormat();
}

// The exact width the tests expect of a growing box while its text is shorter than this sample,
// both empty and after one letter. The string has to agree with the one the item measures, or the
// width comparisons fail.
int sampleWidth(const QFont &font)
{
    return QFontMetrics(font).horizontalAdvance(QStringLiteral("Hallo word"));
}

} // namespace

class TestGraphicsTextItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void clickMakesAGrowingBox();
    void dragMakesAWrappingBox();
    void resizingAGrowingBoxWraps();
    void outlineWidth_data();
    void outlineWidth();
    void propertiesBecomeFormats();
    void draggedByItsTextOutsideEditing();
    void toolGrantingNothing();
    void leavingAnEmptiedBox();
    void cloneCarriesTextAndFormats();
    void caretFollowsTheZoom_data();
    void caretFollowsTheZoom();
    void screenshotWhileEditing();

private:
    // The application's flash time from before the first editor was made, in milliseconds.
    int m_flashTime = 0;
};

void TestGraphicsTextItem::initTestCase()
{
    m_flashTime = QApplication::cursorFlashTime();
}

// Runs after each test function and each data row, also after a failed one, so no test starts with
// the flash time an earlier editor left behind.
void TestGraphicsTextItem::cleanup()
{
    QApplication::setCursorFlashTime(m_flashTime);
}

void TestGraphicsTextItem::clickMakesAGrowingBox()
{
    Typing t;
    GraphicsTextItem *text = t.click(QPointF(100, 100));
    TextEdit *editor = editorOf(text);
    QVERIFY(text->isEditing());
    QCOMPARE(text->fixedWidth(), 0);
    QCOMPARE(text->pos(), QPointF(100, 100));
    QCOMPARE(text->size().width(), double(sampleWidth(editor->font())));
    // A clicked box stays in this state until it gets its first character, which is why the undo
    // stack is looked at only after the typing below.
    QCOMPARE(text->state(), GraphicsItem::Creating);
    QSignalSpy edited(text, &GraphicsTextItem::textEdited);
    QSignalSpy changed(text, &GraphicsTextItem::textChanged);

    // The first character makes the object; it is then one undo step.
    t.type(QStringLiteral("A"));
    QCOMPARE(text->text(), QStringLiteral("A"));
    QCOMPARE(text->state(), GraphicsItem::Created);
    QCOMPARE(t.f.document.commandManager()->mainStack()->count(), 1);
    QCOMPARE(text->size().width(), double(sampleWidth(editor->font())));

    // These 36 characters push the text past the sample width, so from here on the box has to grow
    // with its line.
    const QString line = QStringLiteral(" line that is longer than the sample");
    t.type(line);
    // A lower bound only: the box may add room of its own around the glyphs, so the checks use >=
    // and not equality.
    const double wide = QFontMetricsF(editor->font()).horizontalAdvance(QStringLiteral("A") + line);
    QVERIFY(text->size().width() >= wide);
    QCOMPARE(QSizeF(editor->size()), text->size());
    const double oneLine = text->size().height();

    t.key(Qt::Key_Return);
    t.type(QStringLiteral("second"));
    QVERIFY(text->size().height() > oneLine);
    // The second line is shorter than the first, so the width must still be that of the longest
    // line while the height grows.
    QCOMPARE(text->size().width(), editor->size().width());
    QVERIFY(text->size().width() >= wide);
    // One signal for each key: 1 for "A", 36 for the line, 1 for Return and 6 for "second", 44 in
    // all.
    QCOMPARE(edited.count(), 1 + line.size() + 1 + 6);
    // Index 0 is the "A" and 1 to 36 are the line, so Return is at 37, which is line.size() + 1.
    // The signal's second argument is the kind of change.
    QCOMPARE(edited.at(line.size() + 1).at(1).toInt(), int(TextEdit::LineBreak));
    QCOMPARE(changed.last().at(0).toString(), text->text());
}

void TestGraphicsTextItem::dragMakesAWrappingBox()
{
    Typing t;
    GraphicsTextItem *text = t.f.document.createTextItem(QPointF(50, 50));
    // The drag comes before editing begins and fixes the box: from (50, 50) to (200, 150) makes it
    // 150 wide and 100 high, and fixedWidth() turns to 1.
    text->dragTo(QPointF(50, 50), QPointF(200, 150), Qt::NoModifier);
    text->beginEditing();
    QCOMPARE(text->fixedWidth(), 1);
    QCOMPARE(text->rect(), QRectF(50, 50, 150, 100));

    t.type(QStringLiteral("words that will not fit on one line of this box"));
    TextEdit *editor = editorOf(text);
    // Typing must leave a dragged box as it is; the text breaks into several lines inside the 150
    // pixels instead.
    QCOMPARE(text->rect(), QRectF(50, 50, 150, 100));
    QCOMPARE(editor->width(), 150);
    QVERIFY(editor->document()->firstBlock().layout()->lineCount() > 1);
}

void TestGraphicsTextItem::resizingAGrowingBoxWraps()
{
    Typing t;
    GraphicsTextItem *text = t.click(QPointF(100, 100));
    t.type(QStringLiteral("Short"));
    QCOMPARE(text->fixedWidth(), 0);

    // What the object frame does at the end of a dot drag.
    text->setRect(QRectF(100, 100, 70, 120));
    // Setting a rectangle turns a growing box into a wrapping one for good: the words typed next
    // must neither widen the 70 pixels nor change the height.
    QCOMPARE(text->fixedWidth(), 1);
    QCOMPARE(editorOf(text)->lineWrapMode(), QTextEdit::WidgetWidth);
    t.type(QStringLiteral(" and a good many more words"));
    QCOMPARE(text->rect(), QRectF(100, 100, 70, 120));
    QCOMPARE(editorOf(text)->width(), 70);
}

void TestGraphicsTextItem::outlineWidth_data()
{
    QTest::addColumn<bool>("sizeFirst");
    QTest::newRow("size first") << true;
    QTest::newRow("outline first") << false;
}

// The pen width depends on both the font size and the outline size, so the two rows set them in
// opposite order and must end with the same pen. The expected 0.96 equals 48 * 20 / 1000.
void TestGraphicsTextItem::outlineWidth()
{
    QFETCH(bool, sizeFirst);
    Typing t;
    GraphicsTextItem *text = t.click(QPointF(100, 100));
    t.type(QStringLiteral("Ab"));
    const auto size = [text] { text->setValue(QLatin1String("Size"), 48); };
    const auto outline = [text] { text->setValue(QLatin1String("OutlineSize"), 20); };
    if (sizeFirst) {
        size();
        outline();
    } else {
        outline();
        size();
    }
    text->setValue(QLatin1String("OutlineColor"), QColor(Qt::red));
    text->setValue(QLatin1String("Opacity"), 50);

    const QPen pen = formatAt(text, 1).textOutline();
    QCOMPARE(pen.widthF(), 0.96);
    QCOMPARE(pen.color().red(), 255);
    // Opacity 50 reaches the outline as alpha: half of 255 is 127.5, rounded to 128.
    QCOMPARE(pen.color().alpha(), 128);
    // Typed text keeps it, also after everything was deleted.
    t.key(Qt::Key_Backspace);
    // With both letters gone no character carries the format any more, so the "C" can only have it
    // if the editor kept it apart from the text.
    t.key(Qt::Key_Backspace);
    t.type(QStringLiteral("C"));
    QCOMPARE(formatAt(text, 1).textOutline().widthF(), 0.96);
    QCOMPARE(editorOf(text)->document()->defaultFont().pointSize(), 48);
}

// Sets each property on the item while it is being edited and looks for its counterpart in the
// editor: character format, block format, palette, font or stacking order. Editing and the
// keyboard focus must survive all of these changes.
void TestGraphicsTextItem::propertiesBecomeFormats()
{
    Typing t;
    GraphicsTextItem *text = t.click(QPointF(100, 100));
    t.type(QStringLiteral("Styled"));
    text->setValue(QLatin1String("TextFontItalic"), true);
    text->setValue(QLatin1String("TextFontWeight"), true);
    text->setValue(QLatin1String("TextUnderline"), true);
    text->setValue(QLatin1String("TextUpper"), true);
    text->setValue(QLatin1String("TextLetterSpacing"), 1.5);
    text->setValue(QLatin1String("TextLineSpacing"), 2.0);
    text->setValue(QLatin1String("TextAlign"), QVariant::fromValue(Enums::TextAlign::Right));
    text->setValue(QLatin1String("FillColor"), QColor(0, 128, 0));
    text->setValue(QLatin1String("Opacity"), 50);
    text->setValue(QLatin1String("ZIndex"), 7);

    const QTextCharFormat format = formatAt(text, 3);
    QVERIFY(format.fontItalic());
    QCOMPARE(format.fontWeight(), int(QFont::Bold));
    QVERIFY(format.fontUnderline());
    QCOMPARE(format.fontCapitalization(), QFont::AllUppercase);
    // Spacings are given as factors and stored as percentages: 1.5 becomes 150 here, and a line
    // spacing of 2.0 becomes a proportional height of 200 below.
    QCOMPARE(format.fontLetterSpacing(), 150.0);
    const QTextBlockFormat block = editorOf(text)->document()->firstBlock().blockFormat();
    QCOMPARE(block.lineHeight(), 200.0);
    QCOMPARE(block.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    // The mask leaves only the horizontal part, so vertical alignment flags in the same value
    // cannot upset the comparison.
    QCOMPARE(block.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The fill colour travels through the palette and not the character format, with opacity 50 as
    // alpha 128.
    QCOMPARE(editorOf(text)->palette().color(QPalette::Text).rgba(), qRgba(0, 128, 0, 128));
    QCOMPARE(text->zValue(), 7.0);
    // The editor's own font carries them to what is typed next.
    QVERIFY(editorOf(text)->font().italic());
    QVERIFY(text->isEditing());
    QVERIFY(editorOf(text)->hasFocus());

    // Switching a property off has to clear the format on text that already has it, not just on
    // what is typed later.
    text->setValue(QLatin1String("TextFontItalic"), false);
    QVERIFY(!formatAt(text, 3).fontItalic());

    // The shadow sits on the text's proxy, so it follows the glyphs.
    Shadow::Data shadow;
    shadow.enabled = true;
    shadow.blurRadius = 16;
    text->setValue(QLatin1String("Shadow"), QVariant::fromValue(shadow));
    auto *effect = qobject_cast<ShadowObject *>(editorOf(text)->graphicsProxyWidget()->graphicsEffect());
    QVERIFY(effect);
    QVERIFY(effect->isEnabled());
    QCOMPARE(effect->data().blurRadius, 16);
    // A plain 0 in place of shadow data means no shadow. The effect is switched off but stays on
    // the proxy, since the pointer fetched above is used again right after.
    text->setValue(QLatin1String("Shadow"), 0);
    QVERIFY(!effect->isEnabled());
}

// Outside editing, a press on the glyphs has to move the item and not go to the editor. The item
// starts unselected, so the drag must also select it.
void TestGraphicsTextItem::draggedByItsTextOutsideEditing()
{
    Typing t;
    GraphicsTextItem *text = t.click(QPointF(100, 100));
    t.type(QStringLiteral("Drag me"));
    text->setEditing(false);
    text->setSelected(false);
    QVERIFY(!text->isSelected());
    QSignalSpy moved(text, &GraphicsItem::moved);

    // A point 10 pixels inside the box, mapped to the scene because the drag is given in scene
    // coordinates. Moving by (30, 20) takes the box from (100, 100) to (130, 120).
    const QPointF onText = text->mapToScene(QPointF(10, 10));
    dragScene(&t.f.view, {onText, onText + QPointF(30, 20)});
    QVERIFY(text->isSelected());
    QCOMPARE(text->pos(), QPointF(130, 120));
    // One signal for the whole drag, not one for each mouse move.
    QCOMPARE(moved.count(), 1);
    QVERIFY(!text->isEditing());
    QCOMPARE(text->text(), QStringLiteral("Drag me"));
}

// While the Draw tool is active a text box offers no cursor, refuses selection even from code, and
// stays put when dragged. Going back to the Text tool restores the cursor without touching the
// item.
void TestGraphicsTextItem::toolGrantingNothing()
{
    Typing t;
    GraphicsTextItem *text = t.click(QPointF(100, 100));
    t.type(QStringLiteral("Text"));
    text->setEditing(false);
    text->setSelected(false);
    QVERIFY(text->hasCursor());

    t.f.document.setTool(Enums::Tool::Draw);
    QVERIFY(!text->hasCursor());
    text->setSelected(true);
    QVERIFY(!text->isSelected());
    const QPointF onText = text->mapToScene(QPointF(10, 10));
    dragScene(&t.f.view, {onText, onText + QPointF(30, 20)});
    QCOMPARE(text->pos(), QPointF(100, 100));

    t.f.document.setTool(Enums::Tool::Text);
    QVERIFY(text->hasCursor());
}

void TestGraphicsTextItem::leavingAnEmptiedBox()
{
    Typing t;
    GraphicsTextItem *text = t.click(QPointF(100, 100));
    // Both spies start after click(), so whatever was sent on entering the editing is not in their
    // counts.
    QSignalSpy leftEmpty(text, &GraphicsTextItem::leftEmpty);
    QSignalSpy editing(text, &GraphicsTextItem::activateTextChanged);
    t.type(QStringLiteral("a"));
    t.key(Qt::Key_Backspace);
    QCOMPARE(text->text(), QString());
    // Deleting the last character does not take the box back to Creating. This is what separates
    // it from the untouched box at the end of the test.
    QCOMPARE(text->state(), GraphicsItem::Created);

    text->setEditing(false);
    QCOMPARE(leftEmpty.count(), 1);
    QCOMPARE(editing.count(), 1);
    QCOMPARE(editing.at(0).at(0).toBool(), false);
    // Leaving also ends the running undo step, so later typing would start a new one.
    QVERIFY(text->isNewStep());
    QVERIFY(!editorOf(text)->hasFocus());
    // Leaving twice is leaving once.
    text->setEditing(false);
    QCOMPARE(leftEmpty.count(), 1);

    // A box left before its first character is not reported: it was never made.
    GraphicsTextItem *untouched = t.click(QPointF(300, 100));
    QSignalSpy untouchedLeft(untouched, &GraphicsTextItem::leftEmpty);
    untouched->setEditing(false);
    QCOMPARE(untouchedLeft.count(), 0);
}

// A clone must look the same but stand alone: text, rectangle, rotation and formats are equal,
// while object() differs, so the two items do not share one set of properties.
void TestGraphicsTextItem::cloneCarriesTextAndFormats()
{
    Typing t;
    GraphicsTextItem *text = t.click(QPointF(100, 100));
    t.type(QStringLiteral("Copied"));
    text->setValue(QLatin1String("Size"), 30);
    text->setValue(QLatin1String("TextFontItalic"), true);
    text->setRotation(15);

    // The copy is put into no scene here, so the scoped pointer is what deletes it.
    QScopedPointer<GraphicsItem> copy(text->clone());
    auto *copiedText = qobject_cast<GraphicsTextItem *>(copy.data());
    QVERIFY(copiedText);
    QCOMPARE(copiedText->text(), QStringLiteral("Copied"));
    QCOMPARE(copiedText->rect(), text->rect());
    QCOMPARE(copiedText->rotation(), 15.0);
    QVERIFY(formatAt(copiedText, 2).fontItalic());
    QCOMPARE(formatAt(copiedText, 2).fontPointSize(), 30.0);
    QCOMPARE(copiedText->drawingType(), Enums::TextDrawing);
    QVERIFY(copiedText->object() != text->object());
}

// The caret scale follows the zoom below 1 and stops at 1 above it: zoom 0.25 gives 0.25, but zoom
// 4 still gives 1.
void TestGraphicsTextItem::caretFollowsTheZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("caretScale");
    QTest::newRow("zoom 0.25") << 0.25 << 0.25;
    QTest::newRow("zoom 1") << 1.0 << 1.0;
    QTest::newRow("zoom 4") << 4.0 << 1.0;
}

void TestGraphicsTextItem::caretFollowsTheZoom()
{
    QFETCH(double, zoom);
    QFETCH(double, caretScale);
    Typing t;
    GraphicsTextItem *text = t.click(QPointF(100, 100));
    t.type(QStringLiteral("Zoom"));
    t.f.view.scale(zoom, zoom);
    t.f.view.centerOn(text);
    // Renders the view at once, so the caret scale is read after a painting at the new zoom and
    // not before it.
    t.f.view.grab();
    QCOMPARE(editorOf(text)->caretScale(), caretScale);
}

// Saves a picture of the editing state next to the test program and checks it loosely. Pure white
// occurs neither in the photo nor in the outline colour, so white pixels inside the box stand for
// glyph interiors.
void TestGraphicsTextItem::screenshotWhileEditing()
{
    Typing t;
    QImage photo(400, 300, QImage::Format_ARGB32);
    photo.fill(QColor(150, 190, 140));
    t.f.document.rootObject()->setValue(QLatin1String("Image"), photo);
    GraphicsTextItem *text = t.click(QPointF(120, 110));
    text->setValue(QLatin1String("Size"), 28);
    text->setValue(QLatin1String("FillColor"), QColor(255, 255, 255));
    text->setValue(QLatin1String("OutlineColor"), QColor(20, 20, 20));
    text->setValue(QLatin1String("OutlineSize"), 40);
    t.type(QStringLiteral("Hello, canvas"));
    t.key(Qt::Key_Return);
    t.type(QStringLiteral("second line"));
    QVERIFY(text->isEditing());
    t.f.view.centerOn(text);

    QImage shot;
    // The comma expression takes a new picture on each try and tests that one, so shot holds the
    // last attempt when the loop ends.
    QTRY_VERIFY((shot = t.f.view.grab().toImage(), !shot.isNull()));
    QVERIFY(shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("text-editing.png"))));
    // White glyphs on the picture inside the box.
    const QRect box = t.f.view.mapFromScene(text->sceneBoundingRect()).boundingRect();
    int white = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (shot.pixelColor(x, y) == QColor(255, 255, 255))
                ++white;
        }
    }
    // A low threshold, because the exact count depends on the font and its antialiasing.
    QVERIFY(white > 50);
}

EDITOR_THEMED_TEST_MAIN(TestGraphicsTextItem)
#include "tst_graphicstextitem.moc"
