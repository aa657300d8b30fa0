/*
 * Checks the text panel in a running editor page: it borrows the shared text settings while the
 * Text tool is active, and a size set there goes to the selected text as one undo step or, with
 * nothing selected, is kept for the next text. The page and the settings outlive the single test.
 * Therefore init opens a picture and selects the Select tool, and the tests that change the size
 * set it to 12 before they end.
 */
#include "toolpanels/objectsettings/objectsettingsprovider.h"
#include "toolpanels/objectsettings/textobjectsettings.h"
#include "toolpanels/text/texttool.h"
#include "pages/editor/maintoolbar.h"
#include "uilib/widgets/ccombobase.h"
#include "uilib/windows/cwindowmenu.h"

#include "../editorprogram.h"

using namespace EditorProgram;

namespace {

// The same key reads the size from a text object and from the settings, so both sides can be
// compared directly.
const QLatin1String SizeKey("Size");

} // namespace

class TestTextTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void showsTheSharedTextSettings();
    void sizeOfTheSelectedTextIsOneStep();
    void withNothingSelectedTheNextTextGetsTheValue();
    void sizeBoxFollowsUndoAndRedo();

private:
    // Must live as long as the tests, since init opens its pictures in it; the directory is
    // removed together with this object.
    QTemporaryDir m_dir;
    // Not owned here; QPointer turns null by itself if the panel is deleted.
    QPointer<TextTool> m_panel;
};

void TestTextTool::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(page());
    m_panel = panel<TextTool>(Enums::Tool::Text);
    QVERIFY(m_panel);
}

void TestTextTool::init()
{
    QVERIFY(openPicture(m_dir));
    // Starts away from the Text tool, so that choosing it in a test is a real activation.
    setTool(Enums::Tool::Select);
}

void TestTextTool::showsTheSharedTextSettings()
{
    QCOMPARE(m_panel->title(), QString("Инструмент «Текст»"));
    TextObjectSettings *settings = m_panel->textPanel();
    QCOMPARE(settings, TextObjectSettings::instance());
    // Before activation the settings live elsewhere; the same check turns true once the tool is
    // chosen, which shows that the panel takes them over.
    QVERIFY(!m_panel->isAncestorOf(settings));

    setTool(Enums::Tool::Text);
    QVERIFY(m_panel->isVisible());
    QVERIFY(settings->isVisible());
    QVERIFY(m_panel->isAncestorOf(settings));
    QCOMPARE(m_panel->findChild<ObjectSettingsProvider *>()->currentPanel(), settings);
    // The side bar makes room for the whole panel.
    QTRY_VERIFY(shownInFullWidth(settings));
    QVERIFY(mainWindow()->grab().save(QStringLiteral(SCREENSHOT_DIR "/text-panel.png")));

    // Away from the text tool the panel goes back to its home, hidden.
    setTool(Enums::Tool::Select);
    QVERIFY(!settings->isVisible());
}

void TestTextTool::sizeOfTheSelectedTextIsOneStep()
{
    GraphicsTextItem *text = typeText(QPointF(300, 300), QStringLiteral("Hi"));
    QVERIFY(text);
    GraphicsObject *object = text->object();
    QCOMPARE(document()->selectedObject(), object);
    QVERIFY(!object->isNew());
    // Size and step count are read after typing, so the steps made by the typing itself do not
    // enter the comparison.
    const QVariant size = object->value(SizeKey);
    const int done = history()->count();

    m_panel->textPanel()->setValue(SizeKey, 36);
    QCOMPARE(object->value(SizeKey).toInt(), 36);
    QCOMPARE(history()->count(), done + 1);

    history()->undo();
    // The undo takes back the size alone. The text is still "Hi" and still in the scene, so the
    // change was not merged with the step that created it.
    QCOMPARE(object->value(SizeKey), size);
    QCOMPARE(text->text(), QStringLiteral("Hi"));
    QCOMPARE(text->scene(), document()->scene());
    m_panel->textPanel()->setValue(SizeKey, 12);
}

void TestTextTool::withNothingSelectedTheNextTextGetsTheValue()
{
    GraphicsTextItem *first = typeText(QPointF(200, 200), QStringLiteral("One"));
    QVERIFY(first);
    const QVariant size = first->object()->value(SizeKey);
    // A change of tool leaves nothing selected.
    setTool(Enums::Tool::Select);
    setTool(Enums::Tool::Text);
    QVERIFY(!document()->selectedObject());
    const int done = history()->count();

    m_panel->textPanel()->setValue(SizeKey, 48);
    QCOMPARE(m_panel->textPanel()->values().value(SizeKey).toInt(), 48);
    // With nothing selected the 48 stays in the settings: the existing text keeps its size and the
    // history gains no step. The text typed next picks it up.
    QCOMPARE(first->object()->value(SizeKey), size);
    QCOMPARE(history()->count(), done);

    GraphicsTextItem *second = typeText(QPointF(500, 400), QStringLiteral("Two"));
    QVERIFY(second);
    QCOMPARE(second->object()->value(SizeKey).toInt(), 48);
    // Leaving the tool drops the selection first, so the 12 below goes to the settings and not to
    // the second text.
    setTool(Enums::Tool::Select);
    m_panel->textPanel()->setValue(SizeKey, 12);
}

void TestTextTool::sizeBoxFollowsUndoAndRedo()
{
    GraphicsTextItem *text = typeText(QPointF(300, 300), QStringLiteral("Sized"));
    QVERIFY(text);
    GraphicsObject *object = text->object();
    const int before = object->value(SizeKey).toInt();
    // Choosing 72 must be a real change, or there would be no step to undo.
    QVERIFY(before != 72);
    CComboBase *sizeBox = nullptr;
    for (CComboBase *combo : m_panel->textPanel()->findChildren<CComboBase *>()) {
        // The size box is recognised by the text it shows: a size of 12 is looked for as "12 пт".
        if (combo->currentText() == QStringLiteral("%1 пт").arg(before))
            sizeBox = combo;
    }
    QVERIFY(sizeBox && sizeBox->isVisible());

    // 72 from the size list.
    WidgetTest::click(sizeBox);
    QTRY_VERIFY(sizeBox->menu()->isVisible());
    CButton *row = nullptr;
    for (CButton *candidate : sizeBox->menu()->findChildren<CButton *>()) {
        if (candidate->text() == QStringLiteral("72 пт"))
            row = candidate;
    }
    QVERIFY(row);
    QTRY_VERIFY(row->isVisible());
    // The list can be longer than its visible part, and the click has to land on the row itself.
    scrollTo(row);
    WidgetTest::click(row);
    QTRY_COMPARE(object->value(SizeKey).toInt(), 72);
    QTRY_COMPARE(sizeBox->currentText(), QStringLiteral("72 пт"));

    auto *toolBar = page()->findChild<MainToolBar *>();
    CButton *undo = nullptr;
    CButton *redo = nullptr;
    for (CButton *button : toolBar->findChildren<CButton *>()) {
        // Undo and redo are told apart by their tool tips, so this depends on the Russian
        // interface texts.
        if (button->toolTip() == QStringLiteral("Отменить"))
            undo = button;
        else if (button->toolTip() == QStringLiteral("Повторить"))
            redo = button;
    }
    QVERIFY(undo && redo);
    WidgetTest::click(undo);
    // The object and the box are checked separately after undo and redo: the value could change
    // while the box still showed the old size.
    QTRY_COMPARE(object->value(SizeKey).toInt(), before);
    QTRY_COMPARE(sizeBox->currentText(), QStringLiteral("%1 пт").arg(before));
    WidgetTest::click(redo);
    QTRY_COMPARE(object->value(SizeKey).toInt(), 72);
    QTRY_COMPARE(sizeBox->currentText(), QStringLiteral("72 пт"));

    setTool(Enums::Tool::Select);
    m_panel->textPanel()->setValue(SizeKey, 12);
}

EDITOR_PICTURE_TEST_MAIN(TestTextTool)
#include "tst_texttool.moc"
