// The editor's keys against its text fields, typed as a user types them:
// the undo key in the colour pop-up's code field undoes the colour's step,
// and a size field left by Return or by "Применить" gives the editor its keys
// back at once.

#include "dialogs/color/colorbutton.h"
#include "dialogs/color/hexspinbox.h"
#include "toolpanels/crop/cropimagetool.h"
#include "toolpanels/resize/resizeimagetool.h"
#include "toolpanels/select/selectitemtool.h"
#include "toolpanels/selectors/colorselector.h"
#include "toolpanels/widgets/pespinbox.h"
#include "toolpanels/widgets/sizefields.h"

#include "../../colordialogshown.h"
#include "../../toolpanels/editorprogram.h"

using namespace EditorProgram;

namespace {
// A key typed where the keyboard is: the focus widget, else the active window.
void typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
}

} // namespace

class TestFieldKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void undoKeyInTheColourCodeUndoesTheColour();
    void editorKeysAfterASizeFieldIsLeft_data();
    void editorKeysAfterASizeFieldIsLeft();

private:
    QTemporaryDir m_dir;
};

void TestFieldKeys::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(page());
}

void TestFieldKeys::init()
{
    QVERIFY(openPicture(m_dir));
    setTool(Enums::Tool::Select);
}

void TestFieldKeys::cleanup()
{
    if (ColorDialog *dialog = WidgetTest::shownColorDialog())
        dialog->close();
}

void TestFieldKeys::undoKeyInTheColourCodeUndoesTheColour()
{
    GraphicsItem *shape = drawRectangle(QRectF(300, 200, 200, 150));
    QVERIFY(shape);
    QVERIFY(pick(shape));
    auto *panel = EditorProgram::panel<SelectItemTool>(Enums::Tool::Select);
    ColorSelector *fill = nullptr;
    for (ColorSelector *selector : panel->findChildren<ColorSelector *>()) {
        const CWidgetText *caption = selector->findChild<CWidgetText *>();
        if (selector->isVisible() && caption && caption->text() == QString("Цвет заливки"))
            fill = selector;
    }
    QVERIFY(fill);
    const QColor before = shape->object()->fillColor();
    const int index = history()->index();

    // The custom colour button, made before the palette's, opens the pop-up.
    WidgetTest::click(fill->findChild<ColorButton *>());
    QTRY_VERIFY(WidgetTest::shownColorDialog());
    auto *code = WidgetTest::shownColorDialog()->findChild<HexSpinBox *>();
    QVERIFY(code);
    WidgetTest::click(code);
    QTRY_VERIFY(code->hasFocus());
    QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(code, QStringLiteral("ff6b00"));
    QCOMPARE(shape->object()->fillColor(), QColor("#ff6b00"));
    QCOMPARE(history()->index(), index + 1);

    // The history's step goes, not the field's last keys.
    typeKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shape->object()->fillColor(), before);
    QCOMPARE(history()->index(), index);
    QVERIFY(history()->canRedo());
    typeKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(shape->object()->fillColor(), QColor("#ff6b00"));
    QCOMPARE(history()->index(), index + 1);
}

void TestFieldKeys::editorKeysAfterASizeFieldIsLeft_data()
{
    QTest::addColumn<Enums::Tool>("tool");
    QTest::addColumn<bool>("applied");
    QTest::newRow("resize, Return") << Enums::Tool::Resize << false;
    QTest::newRow("resize, apply") << Enums::Tool::Resize << true;
    QTest::newRow("crop, Return") << Enums::Tool::Crop << false;
    QTest::newRow("crop, apply") << Enums::Tool::Crop << true;
}

void TestFieldKeys::editorKeysAfterASizeFieldIsLeft()
{
    QFETCH(Enums::Tool, tool);
    QFETCH(bool, applied);
    // A step to undo before the field is typed in.
    document()->commandManager()->flip(true, false);
    setTool(tool);
    QWidget *panel = page()->findChild<SideBar *>()->tools().value(int(tool));
    auto *sizes = panel->findChild<SizeFields *>();
    QVERIFY(sizes);
    PESpinBox *width = sizes->widthBox();
    QTRY_VERIFY(width->isVisible());

    WidgetTest::click(width);
    QTRY_VERIFY(width->hasFocus());
    QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(width, QStringLiteral("500"));
    QTest::keyClick(width, Qt::Key_Return);
    if (applied) {
        CButton *apply = nullptr;
        for (CButton *button : panel->findChildren<CButton *>()) {
            if (button->text() == QString("Применить") && button->isVisible())
                apply = button;
        }
        QVERIFY(apply);
        QTRY_VERIFY(apply->isEnabled());
        WidgetTest::click(apply);
    }
    QTRY_COMPARE(history()->index(), applied ? 2 : 1);
    const int index = history()->index();
    // The keys are somewhere in the window again, not in the field.
    QTRY_VERIFY(QApplication::focusWidget() && !width->hasFocus());

    typeKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(history()->index(), index - 1);
    typeKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(history()->index(), index);
    // A tool's letter picks the tool instead of being typed anywhere.
    typeKey(Qt::Key_S);
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
}

EDITOR_PICTURE_TEST_MAIN(TestFieldKeys)
#include "tst_fieldkeys.moc"
