/*
 * Runs the editor's main tool bar inside a real window and checks what it shows and sends out:
 * tool switches, save and undo buttons, the file menu with its recent files, hotkeys, tool tips
 * and the layout at small widths. Most tests act on the bar of one shared fixture, clicking or
 * sending keys and then reading the document, the side bar and the recorded dialogs. That fixture
 * outlives the single test, so tests put back the state they would otherwise hand on, and the test
 * that needs no document has to run first. The two width tests build a bar of their own and leave
 * the shared window alone.
 */
#include "app/recentsmodel.h"
#include "app/settingsprovider.h"
#include "toolpanels/collage/collagetool.h"
#include "toolpanels/widgets/widgettip.h"
#include "uilib/widgets/cbuttonmenuitem.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/cstack.h"
#include "uilib/windows/cborder.h"
#include "uilib/windows/cwindowmenu.h"

#include "editorapptest.h"
#include "editorfixture.h"

#include <QHelpEvent>
#include <QSignalSpy>
#include <QToolTip>
#include <QUndoGroup>
#include <QUndoStack>

using namespace EditorTest;

namespace {

// The call number is a zero-based index of the recorded emissions. QSignalSpy keeps arguments as
// QVariant, so the tool has to be unpacked. The index must exist, so check the spy's count before
// calling this.
int toolOf(const QSignalSpy &spy, int call)
{
    return int(spy.at(call).at(0).value<Enums::Tool>());
}

// Counts the widgets put into a menu's rows.
class ChildCounter : public QObject
{
public:
    // Runs on from the moment the filter is installed and is not reset, so a second rebuild would
    // add to the first.
    int added = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Layouts and other plain objects also arrive as ChildAdded, and the widget test keeps
        // them out of the count. The child may still be under construction here, so nothing more
        // is asked of it.
        if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent *>(event)->child()->isWidgetType())
            ++added;
        // False lets the event go on to the watched widget, so counting does not change what the
        // menu does.
        return false;
    }
};

} // namespace

class TestMainToolBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Has to stay the first test: Qt Test runs the slots in the order they are declared, and the
    // tests after this one open documents in the shared fixture.
    void switchBeforeAnyDocument();
    void allowedSwitch();
    void refusedSwitchPutsTheCheckBack();
    void newPictureEndsCollageMode();
    void toolButtonsKeepTheirPlaceInCollageMode();
    void undoButtonsFollowTheGroup();
    // Qt Test takes rows from the slot with the _data suffix and runs the test once for each, with
    // init() and cleanup() around every row.
    void resetAsksFirst_data();
    void resetAsksFirst();
    void saveButton_data();
    void saveButton();
    void saveButtonOverOtherFormats_data();
    void saveButtonOverOtherFormats();
    void hotkeys_data();
    void hotkeys();
    void menuShowsHotkeys();
    void menuRowsKeepInsideTheirPanel();
    void menuOpeningFollowsTheDocument();
    void recentFilesRebuiltOncePerPass();
    void emptyRecentList();
    void recentRowOpensItsPath();
    void shrinkingOrder();
    void narrowBarKeepsEveryButton();
    void toolTipsFollowThePointer();

private:
    CWindowMenu *fileMenu() const;
    CButtonMenuItem *recentItem() const;
    CButton *menuRow(const QString &text) const;
    QList<CButton *> recentRows() const;
    void clickTool(int shortcut);

    // Made once in initTestCase() and not renewed between tests, so the checked tool, the collage
    // and the menu's texts carry over unless a test restores them.
    std::unique_ptr<Fixture> f;
};

void TestMainToolBar::initTestCase()
{
    f.reset(new Fixture);
    // A failure here makes Qt Test skip all the test functions, which would otherwise click into a
    // window that is not on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&f->window));
}

void TestMainToolBar::init()
{
    // The save tests store an answer under this key. Left in place, it would suppress the question
    // that later rows expect.
    settingsProvider()->remove("showDialogSaveFile");
    app()->recentsModel()->clear(true);
    // The recent files menu is rebuilt in a later pass of the event loop, so one pass is run to
    // keep the rebuild for this clearing out of the test itself.
    QTest::qWait(0);
}

void TestMainToolBar::cleanup()
{
    // The answer is set on the class, not on one dialog, so it is taken away here even when a
    // failed check has ended the test early.
    CDialog::setExecAnswer(nullptr);
}

// Finds the menu by the caption of its button, so it depends on the Russian interface text. The
// result is null without a match, and the helpers below use it unchecked.
CWindowMenu *TestMainToolBar::fileMenu() const
{
    for (CButtonMenuItem *item : f->toolBar->findChildren<CButtonMenuItem *>()) {
        if (item->text() == "Файл")
            return item->menu();
    }
    return nullptr;
}

CButtonMenuItem *TestMainToolBar::recentItem() const
{
    // findChild() gives the first match at any depth, which relies on the recent files entry being
    // the first item of this type in the menu; menuShowsHotkeys() checks its text.
    return fileMenu()->findChild<CButtonMenuItem *>();
}

// The caption must match exactly, including the single "…" character, which three dots would not
// equal. Returns null when no row has the text.
CButton *TestMainToolBar::menuRow(const QString &text) const
{
    for (CButton *row : fileMenu()->findChildren<CButton *>()) {
        if (row->text() == text)
            return row;
    }
    return nullptr;
}

// The row that clears the history is counted too, so two files give three rows. The pointers hold
// only until the next rebuild, so fetch the list anew after a change.
QList<CButton *> TestMainToolBar::recentRows() const
{
    return recentItem()->menu()->findChildren<CButton *>();
}

// Takes a HotKey::KI_ value. A failed QVERIFY leaves only this helper and the calling test runs
// on, so callers still check the outcome of the click.
void TestMainToolBar::clickTool(int shortcut)
{
    CButton *button = f->toolButton(shortcut);
    QVERIFY(button);
    click(button);
}

void TestMainToolBar::switchBeforeAnyDocument()
{
    QVERIFY(!document());
    QSignalSpy toggled(f->toolBar, &MainToolBar::toolToggled);
    clickTool(HotKey::KI_Hand);
    QTRY_VERIFY(f->toolButton(HotKey::KI_Hand)->isChecked());
    // A count of zero proves little right after the click, because a signal could still be on its
    // way; the wait gives it time to arrive.
    QTest::qWait(20);
    QCOMPARE(toggled.count(), 0);
    QCOMPARE(f->sideBar->currentTool(), int(Enums::Tool::Select));
    // With no document nothing answers the click, so the check stays on Hand while the side bar
    // remains at Select. The next line brings the shared bar back in step for the following tests.
    QVERIFY(!f->toolButton(HotKey::KI_Select)->isChecked());
    f->toolBar->setCheckedTool(int(Enums::Tool::Select));
}

void TestMainToolBar::allowedSwitch()
{
    f->open("photo.png");
    // The document took over the side bar's tool, and the bar follows it.
    QVERIFY(f->toolButton(HotKey::KI_Select)->isChecked());

    QSignalSpy toggled(f->toolBar, &MainToolBar::toolToggled);
    clickTool(HotKey::KI_Blur);
    // The signal comes some time after the click, so it is waited for. The document and the side
    // bar must already have followed by then, as they are compared without waiting.
    QTRY_COMPARE(toggled.count(), 1);
    QCOMPARE(toolOf(toggled, 0), int(Enums::Tool::Blur));
    QCOMPARE(document()->tool(), Enums::Tool::Blur);
    QCOMPARE(f->sideBar->currentTool(), int(Enums::Tool::Blur));
    QVERIFY(f->toolButton(HotKey::KI_Blur)->isChecked());

    // The document's own switches check the button without a signal.
    document()->setTool(Enums::Tool::Crop);
    QVERIFY(f->toolButton(HotKey::KI_Crop)->isChecked());
    // The check moves within setTool() itself, but a stray signal might come later. The count must
    // remain at the 1 left by the click on Blur.
    QTest::qWait(20);
    QCOMPARE(toggled.count(), 1);
}

void TestMainToolBar::refusedSwitchPutsTheCheckBack()
{
    f->open("photo.png");
    // Climbs from the button to its page and from there to the stack that swaps the save areas.
    // The cast below gives null if another widget is ever put in between.
    auto *saveStack = f->barButton<ShrinkableButton>("Сохранить коллаж")->parentWidget()->parentWidget();
    auto *stack = qobject_cast<CStack *>(saveStack);
    QVERIFY(stack);

    QSignalSpy toggled(f->toolBar, &MainToolBar::toolToggled);
    clickTool(HotKey::KI_Collage_Maker);
    QTRY_COMPARE(document()->tool(), Enums::Tool::CollageMaker);
    // Page 1 of the stack holds the collage save button and page 0 the ordinary ones.
    QCOMPARE(stack->currentIndex(), 1);
    QVERIFY(!menuRow("Сохранить как…")->isEnabled());
    QVERIFY(!menuRow("Объединить слои")->isEnabled());

    // A collage is being made: leaving it asks, and a closed box refuses.
    auto *collage = f->page->findChild<CollageTool *>();
    // A chosen template is what makes leaving ask. Without one, as in
    // toolButtonsKeepTheirPlaceInCollageMode(), the switch back to Select goes through with no
    // answer prepared.
    collage->chooseTemplate(Application::collageSettings().value(1).preview);
    {
        // press(0) stands for a box closed without a choice. The braces end the life of these
        // answers before the next set is installed.
        Answers answers({press(0)});
        clickTool(HotKey::KI_Hand);
        QTRY_COMPARE(answers.seen.count(), 1);
        QTest::qWait(20);
    }
    // Still the 1 from entering collage mode: a refused click sends no signal, and the check
    // returns from Hand to the collage button.
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(document()->tool(), Enums::Tool::CollageMaker);
    QVERIFY(f->toolButton(HotKey::KI_Collage_Maker)->isChecked());
    QVERIFY(!f->toolButton(HotKey::KI_Hand)->isChecked());

    // "Нет": the switch happens and the bar leaves collage mode.
    {
        Answers answers({press(1)});
        clickTool(HotKey::KI_Hand);
        QTRY_COMPARE(document()->tool(), Enums::Tool::Hand);
    }
    QCOMPARE(toggled.count(), 2);
    QCOMPARE(stack->currentIndex(), 0);
    QVERIFY(menuRow("Сохранить как…")->isEnabled());
    // The collage panel belongs to the shared page, so a collage left begun would make a later
    // test's tool switch ask as well.
    collage->resetCollage();
}

// The save area changes its buttons with collage mode; the tool buttons
// stay where they were, and each save button keeps to the right edge.
void TestMainToolBar::toolButtonsKeepTheirPlaceInCollageMode()
{
    f->open("photo.png");
    CButton *select = f->toolButton(HotKey::KI_Select);
    ShrinkableButton *save = f->barButton<ShrinkableButton>("Сохранить");
    ShrinkableButton *saveCollage = f->barButton<ShrinkableButton>("Сохранить коллаж");
    QTRY_VERIFY(save->isVisible());
    // Positions are taken in the bar's coordinates, not the button's parent's, so a shift of any
    // container in between shows up too.
    const QPoint place = select->mapTo(f->toolBar, QPoint(0, 0));
    // This is the x just past the button's last pixel. The two save buttons may differ in width:
    // if one 120 wide starts at 900, one 180 wide must start at 840 for both to end at 1020.
    const int rightEdge = save->mapTo(f->toolBar, QPoint(save->width(), 0)).x();

    clickTool(HotKey::KI_Collage_Maker);
    QTRY_VERIFY(saveCollage->isVisible());
    // One pass of the event loop lets pending layout work finish before positions are read.
    QTest::qWait(0);
    QCOMPARE(select->mapTo(f->toolBar, QPoint(0, 0)), place);
    QCOMPARE(saveCollage->mapTo(f->toolBar, QPoint(saveCollage->width(), 0)).x(), rightEdge);
    QVERIFY(f->window.grab().save(QStringLiteral(SCREENSHOT_DIR "/toolbar-collage.png")));

    clickTool(HotKey::KI_Select);
    QTRY_VERIFY(save->isVisible());
    QCOMPARE(select->mapTo(f->toolBar, QPoint(0, 0)), place);
}

void TestMainToolBar::newPictureEndsCollageMode()
{
    f->open("photo.png");
    ShrinkableButton *save = f->barButton<ShrinkableButton>("Сохранить");
    ShrinkableButton *saveCollage = f->barButton<ShrinkableButton>("Сохранить коллаж");
    clickTool(HotKey::KI_Collage_Maker);
    QTRY_COMPARE(document()->tool(), Enums::Tool::CollageMaker);
    QTRY_VERIFY(saveCollage->isVisible());
    QVERIFY(!save->isVisible());

    // The collage panel itself takes the new picture to the select tool.
    app()->openImage(f->picture("next.png"), false);
    // Compared without waiting, so the change of tool has to be complete when openImage() returns.
    QCOMPARE(document()->tool(), Enums::Tool::Select);
    QVERIFY(f->toolButton(HotKey::KI_Select)->isChecked());
    QTRY_VERIFY(save->isVisible());
    QVERIFY(f->barButton<ShrinkableButton>("Копировать")->isVisible());
    QVERIFY(!saveCollage->isVisible());

    // The button that opens the menu is the menu's parent. Opening refreshes the rows, so the row
    // is read while the menu is open, and the second click closes it again for the tests that
    // follow.
    auto *menuButton = qobject_cast<CButtonMenuItem *>(fileMenu()->parent());
    click(menuButton);
    QTRY_VERIFY(fileMenu()->isVisible());
    QVERIFY(menuRow("Сохранить как…")->isEnabled());
    click(menuButton);
    QTRY_VERIFY(!fileMenu()->isVisible());
}

void TestMainToolBar::undoButtonsFollowTheGroup()
{
    f->open("photo.png");
    CButton *undo = f->barButton("Отменить");
    CButton *redo = f->barButton("Повторить");
    CButton *reset = f->barButton("Сбросить изменения");
    CButton *save = f->barButton<ShrinkableButton>("Сохранить");
    QVERIFY(!undo->isEnabled() && !redo->isEnabled() && !reset->isEnabled());
    QVERIFY(!save->isEnabled());

    // Puts one command on the main stack; the buttons must react before the call returns, as
    // nothing is waited for.
    f->modify();
    QVERIFY(undo->isEnabled() && !redo->isEnabled() && reset->isEnabled());
    QVERIFY(save->isEnabled());

    click(undo);
    QTRY_VERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    // Reset follows what can be undone.
    QVERIFY(!reset->isEnabled());
    // With its only command undone the picture counts as unmodified, so there is nothing to save.
    QVERIFY(!save->isEnabled());

    click(redo);
    QTRY_VERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    // The collage stack empty and active: nothing to undo there.
    QUndoGroup *group = document()->commandManager()->undoGroup();
    // Activating a stack makes it the one its QUndoGroup reports on. The main stack still holds
    // the redone command, so Undo must go off here and come back once that stack is active again.
    document()->commandManager()->collageStack()->setActive(true);
    QVERIFY(!undo->isEnabled());
    document()->commandManager()->mainStack()->setActive(true);
    QVERIFY(undo->isEnabled());
    QCOMPARE(group->activeStack(), document()->commandManager()->mainStack());
}

void TestMainToolBar::resetAsksFirst_data()
{
    // The answer is the number of the button pressed, 0 meaning the box was closed. The index is
    // where the undo stack should stand afterwards.
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("index");

    QTest::newRow("yes") << 2 << 0;
    QTest::newRow("no") << 1 << 2;
    QTest::newRow("closed") << 0 << 2;
}

void TestMainToolBar::resetAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(int, index);

    f->open("photo.png");
    f->modify();
    // A second command tells a full reset from a single undo: "yes" must bring the index from 2 to
    // 0, where one undo would stop at 1.
    document()->commandManager()->changeProperty(document()->rootObject(), QLatin1String("Opacity"), 50);
    QUndoStack *stack = document()->commandManager()->mainStack();
    QCOMPARE(stack->index(), 2);

    Answers answers({press(answer)});
    QVERIFY(f->toolBar->handleHotkey(HotKey::KI_Reset));
    // value(0) gives an empty string when no box appeared, so the comparison fails in the ordinary
    // way.
    QCOMPARE(answers.texts.value(0).contains("Все внесённые изменения будут сброшены"), true);
    QCOMPARE(stack->index(), index);
    // Reset changes stay redoable.
    QCOMPARE(stack->count(), 2);
}

void TestMainToolBar::saveButton_data()
{
    QTest::addColumn<bool>("programMade");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QList<Answer>>("answers");
    // Names the dialogs expected, in order. A stored 2 or 3 takes the path of pressing that
    // button, 2 to the save dialog and 3 to the overwrite question, but without the first box.
    QTest::addColumn<QStringList>("seen");

    // An invalid QVariant means nothing is stored: the test then leaves the setting unset and the
    // user is asked.
    const QVariant none;
    QTest::newRow("program-made picture") << true << none << QList<Answer>{} << QStringList{"SaveDialog"};
    QTest::newRow("asked, save as") << false << none << QList<Answer>{press(2)}
                                    << QStringList{"NotificationWidget", "SaveDialog"};
    QTest::newRow("asked, into the file") << false << none << QList<Answer>{press(3)}
                                          << QStringList{"NotificationWidget", "CDialogMessage"};
    QTest::newRow("asked, cancelled") << false << none << QList<Answer>{press(1)}
                                      << QStringList{"NotificationWidget"};
    QTest::newRow("remembered, into the file") << false << QVariant(3) << QList<Answer>{}
                                               << QStringList{"CDialogMessage"};
    QTest::newRow("remembered, save as") << false << QVariant(2) << QList<Answer>{} << QStringList{"SaveDialog"};
}

void TestMainToolBar::saveButtonOverOtherFormats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("heic") << "phone.heic" << QVariant();
    // The telling row: a stored 3 sends photo.png straight to the overwrite question, yet for this
    // format it must still end in the save dialog.
    QTest::newRow("webp, remembered into the file") << "web.webp" << QVariant(3);
    QTest::newRow("tiff") << "scan.tif" << QVariant();
}

// Their writers would drop the metadata: a new file is asked for at once.
void TestMainToolBar::saveButtonOverOtherFormats()
{
    QFETCH(QString, name);
    QFETCH(QVariant, stored);
    f->open(name);
    // The document does keep the path of the opened file, so the save dialog expected below does
    // not come from a missing path.
    QCOMPARE(document()->filePath(), f->picture(name));
    f->modify();
    if (stored.isValid())
        settingsProvider()->setValue("showDialogSaveFile", stored);
    Answers asked({press(1)});
    click(f->barButton<ShrinkableButton>("Сохранить"));
    QTRY_COMPARE(asked.seen, QStringList{"SaveDialog"});
}

void TestMainToolBar::saveButton()
{
    QFETCH(bool, programMade);
    QFETCH(QVariant, stored);
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, seen);

    f->open(programMade ? "New_image.png" : "photo.png", programMade);
    f->modify();
    if (stored.isValid())
        settingsProvider()->setValue("showDialogSaveFile", stored);
    CButton *save = f->barButton<ShrinkableButton>("Сохранить");
    QVERIFY(save->isEnabled());

    Answers asked(answers);
    click(save);
    // The whole list is compared, so a surplus dialog fails the test as much as a missing one.
    QTRY_COMPARE(asked.seen, seen);
    // last() needs a list that is not empty, so every data row has to name at least one dialog.
    if (seen.last() == "CDialogMessage")
        QVERIFY(asked.texts.last().contains("Перезаписать существующий файл?"));
}

void TestMainToolBar::hotkeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // True means the bar leaves the key alone and it travels on to the parent widget; false means
    // the bar has used it up.
    QTest::addColumn<bool>("reachesParent");
    QTest::addColumn<int>("tool");

    const int ctrl = Qt::ControlModifier;
    const int select = int(Enums::Tool::Select);
    QTest::newRow("tool key") << int(Qt::Key_V) << 0 << false << int(Enums::Tool::Hand);
    QTest::newRow("current tool's key") << int(Qt::Key_S) << 0 << true << select;
    // No filter engine here: both buttons are disabled for good.
    QTest::newRow("filters") << int(Qt::Key_F) << 0 << true << select;
    QTest::newRow("enhancement") << int(Qt::Key_N) << 0 << true << select;
    // Tools without a button.
    QTest::newRow("smart eraser") << int(Qt::Key_E) << 0 << true << select;
    QTest::newRow("background") << int(Qt::Key_G) << 0 << true << select;
    QTest::newRow("retouching") << int(Qt::Key_H) << 0 << true << select;
    // Taken even while the button or row is disabled.
    QTest::newRow("undo, nothing to undo") << int(Qt::Key_Z) << ctrl << false << select;
    QTest::newRow("save row, unmodified") << int(Qt::Key_S) << ctrl << false << select;
    QTest::newRow("no action") << int(Qt::Key_F12) << 0 << false << select;
}

void TestMainToolBar::hotkeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, reachesParent);
    QFETCH(int, tool);

    f->open("photo.png");
    QVERIFY(!f->toolButton(HotKey::KI_Filters)->isEnabled());
    QVERIFY(!f->toolButton(HotKey::KI_Image_Enhancement)->isEnabled());
    QSignalSpy toggled(f->toolBar, &MainToolBar::toolToggled);
    // No answers are prepared, but the object records any dialog that opens, and the last check
    // demands that there were none.
    Answers answers;

    QCOMPARE(f->keyReachesParent(key, Qt::KeyboardModifiers(modifiers)), reachesParent);
    // Only a row that expects another tool can wait for a signal. For the others the fixed wait
    // below gives an unwanted switch time to show itself.
    if (tool != int(Enums::Tool::Select))
        QTRY_COMPARE(toggled.count(), 1);
    QTest::qWait(20);
    QCOMPARE(int(document()->tool()), tool);
    QCOMPARE(toggled.count(), tool == int(Enums::Tool::Select) ? 0 : 1);
    QCOMPARE(answers.seen, QStringList());
}

void TestMainToolBar::menuShowsHotkeys()
{
    const QList<QPair<QString, QString>> rows{
        {"Новый файл", "Ctrl + N"},    {"Открыть файл…", "Ctrl + O"},  {"Сохранить", "Ctrl + S"},
        {"Сохранить как…", "Ctrl + Shift + S"}, {"Свойства файла", "Ctrl + I"}, {"Печать…", "Ctrl + P"},
        {"Объединить слои", ""},
    };
    for (const auto &row : rows) {
        QVERIFY2(menuRow(row.first), qPrintable(row.first));
        QCOMPARE(menuRow(row.first)->subText(), row.second);
    }
    QCOMPARE(recentItem()->text(), QString("Последние файлы"));

    // A changed key shows at once, without rebuilding the menu.
    CButton *save = menuRow("Сохранить");
    // The key is stored as "Ctrl+Alt+S" while the row shows it with spaces around each plus sign.
    Hotkeys changed{{int(HotKey::KG_File), int(HotKey::KI_Save), "Ctrl+Alt+S", QString(), true}};
    settingsProvider()->setValue("Hotkeys", QVariant::fromValue(changed));
    emit settingsProvider()->HotkeysChanged(changed);
    // The same pointer as before shows that the existing row was updated and not replaced.
    QCOMPARE(menuRow("Сохранить"), save);
    QCOMPARE(save->subText(), QString("Ctrl + Alt + S"));
    // Removing the setting and announcing an empty list brings the default keys back, which the
    // shared menu needs for later tests.
    settingsProvider()->remove("Hotkeys");
    emit settingsProvider()->HotkeysChanged(Hotkeys());
    QCOMPARE(save->subText(), QString("Ctrl + S"));
}

void TestMainToolBar::menuRowsKeepInsideTheirPanel()
{
    auto *menuButton = qobject_cast<CButtonMenuItem *>(fileMenu()->parent());
    click(menuButton);
    QTRY_VERIFY(fileMenu()->isVisible());
    CWindowMenu *menu = fileMenu();
    QVERIFY(menu->grab().save(QStringLiteral(SCREENSHOT_DIR "/file-menu.png")));
    // The painted panel stands inside the shadow's margins; every row, its
    // hover fill included, keeps to it, and the shortcut keeps as far from
    // the panel's right edge as the text from its left one.
    const QMargins shadow = CWindow::border(menu)->shadowMargins();
    QVERIFY(shadow.left() > 0 && shadow.right() > 0);
    const int panelLeft = shadow.left();
    const int panelRight = menu->width() - shadow.right();
    CButton *row = menuRow("Сохранить как…");
    // Worked through: in a menu 300 wide with shadows of 10, the panel runs from 10 to 290. A row
    // at 10 that is 280 wide has right() 289, since QRect gives the last pixel inside, hence the
    // added 1.
    const QRect rowRect(row->mapTo(menu, QPoint()), row->size());
    QCOMPARE(rowRect.left(), panelLeft);
    QCOMPARE(rowRect.right() + 1, panelRight);
    const int textLeft = row->mapTo(menu, row->textRect().topLeft()).x() - panelLeft;
    // The same added 1 applies to the shortcut text: with a panel edge of 290 and a last pixel at
    // 273, the gap is 290 - 274 = 16, to be matched by the text's gap on the left within one
    // pixel.
    const int keysRight = panelRight - (row->mapTo(menu, row->subTextRect().topRight()).x() + 1);
    QVERIFY2(textLeft >= 12, qPrintable(QString::number(textLeft)));
    QVERIFY2(qAbs(keysRight - textLeft) <= 1, qPrintable(QStringLiteral("%1 %2").arg(textLeft).arg(keysRight)));
    click(menuButton);
    QTRY_VERIFY(!menu->isVisible());
}

void TestMainToolBar::menuOpeningFollowsTheDocument()
{
    f->open("photo.png");
    auto *menuButton = qobject_cast<CButtonMenuItem *>(fileMenu()->parent());
    QVERIFY(menuButton);
    // Sends the button's signal directly instead of clicking. The rows are read straight
    // afterwards, so their state must be set while the signal is being handled.
    const auto openMenu = [&] {
        emit menuButton->toggled(true);
    };
    openMenu();
    QVERIFY(!menuRow("Сохранить")->isEnabled());
    QVERIFY(!menuRow("Объединить слои")->isEnabled());
    QVERIFY(menuRow("Сохранить как…")->isEnabled());

    f->modify();
    openMenu();
    QVERIFY(menuRow("Сохранить")->isEnabled());
    // An edit makes the picture worth saving but adds no layer to merge, so this row stays off.
    QVERIFY(!menuRow("Объединить слои")->isEnabled());
}

void TestMainToolBar::recentFilesRebuiltOncePerPass()
{
    RecentsModel *recents = app()->recentsModel();
    const QStringList files{f->picture("a.png"), f->picture("b.png"), f->picture("c.png")};
    QTest::qWait(0);
    ChildCounter counter;
    // The rows become children of the content widget, so that is the object to watch. Qt drops a
    // destroyed filter by itself, so the local counter needs no removal.
    recentItem()->menu()->contentWidget()->installEventFilter(&counter);

    // Newest comes first: adding a, b and c gives c, b, a; removing a leaves c, b; adding it again
    // gives a, c, b, the order compared below.
    for (const QString &file : files)
        recents->add(file, false);
    recents->remove(files.at(0), false);
    recents->add(files.at(0), true);
    // Five changes so far and no row made: the rebuild waits for the event loop, which has not run
    // since.
    QCOMPARE(counter.added, 0);

    // Three rows, the separator and "Очистить историю", made once.
    QTRY_COMPARE(counter.added, 5);
    const QList<CButton *> rows = recentRows();
    QStringList names;
    for (CButton *row : rows)
        names << row->text();
    QCOMPARE(names, QStringList({"a.png", "c.png", "b.png", "Очистить историю"}));
    // The row's text is the bare file name, so the tool tip carries the full path, written with
    // the platform's separators.
    QCOMPARE(rows.at(0)->toolTip(), QDir::toNativeSeparators(files.at(0)));
    QVERIFY(recentItem()->isEnabled());

    emit rows.last()->clicked();
    QTRY_VERIFY(recents->files().isEmpty());
    QTRY_VERIFY(recentRows().isEmpty());
}

void TestMainToolBar::emptyRecentList()
{
    // Relies on init() having emptied the list and let the menu catch up.
    QVERIFY(app()->recentsModel()->files().isEmpty());
    QVERIFY(!recentItem()->isEnabled());
    QVERIFY(recentRows().isEmpty());
    QVERIFY(!recentItem()->menu()->findChild<CDelimiter *>());
}

void TestMainToolBar::recentRowOpensItsPath()
{
    f->open("photo.png");
    const QString other = f->picture("other.png", QSize(120, 80));
    app()->recentsModel()->add(other, true);
    // Three rows are the added file, photo.png, which entered the list when it was opened, and the
    // row that clears the history.
    QTRY_COMPARE(recentRows().count(), 3);
    emit recentRows().first()->clicked();
    QTRY_COMPARE(document()->filePath(), other);
    // The unusual size shows that the picture itself was loaded and not just the path changed.
    QCOMPARE(document()->rootObject()->value(QLatin1String("Image")).value<QImage>().size(), QSize(120, 80));
}

void TestMainToolBar::shrinkingOrder()
{
    MainToolBar bar;
    bar.retranslate();
    // The bar's own minimum would hide the rule in a small theme.
    bar.setMinimumWidth(0);
    bar.show();
    QTest::qWait(0);
    // Copy has a look of its own; "Сохранить коллаж" is the longer text.
    QList<ShrinkableButton *> buttons = bar.findChildren<ShrinkableButton *>();
    QCOMPARE(buttons.count(), 3);
    std::sort(buttons.begin(), buttons.end(), [](ShrinkableButton *a, ShrinkableButton *b) {
        // False sorts before true, so the button with style 1013 comes first whatever its width,
        // and the other two follow by text length. Widths of 90 for copy, 80 for save and 150 for
        // save collage keep that order.
        return std::make_pair(a->styleType() != 1013, a->fullTextWidth())
               < std::make_pair(b->styleType() != 1013, b->fullTextWidth());
    });
    QCOMPARE(buttons.at(0)->styleType(), 1013);
    // Runs parallel to the sorted buttons: names.at(i) belongs to buttons.at(i).
    const QStringList names{"copy", "save", "save collage"};

    // Resizes step by step and names the buttons in the order they changed.
    const auto walk = [&](int from, int to, bool shrunk) {
        QStringList order;
        for (int width = from; width != to; width += from < to ? 1 : -1) {
            bar.resize(width, bar.height());
            for (int i = 0; i < buttons.count(); ++i) {
                if (buttons.at(i)->isShrunk() == shrunk && !order.contains(names.at(i)))
                    order << names.at(i);
            }
        }
        return order;
    };

    bar.resize(3000, bar.height());
    for (ShrinkableButton *button : buttons)
        QVERIFY(!button->isShrunk());
    const int full = bar.sizeHint().width();
    // Only the first two places are compared, because the save collage button is on the hidden
    // page and its turn is not fixed.
    QCOMPARE(walk(full + 1, 100, true).mid(0, 2), QStringList({"copy", "save"}));
    // Shrunk, the text becomes the tool tip.
    QVERIFY(buttons.at(0)->text().isEmpty());
    QCOMPARE(buttons.at(0)->toolTip(), QString("Копировать"));

    QCOMPARE(walk(100, 3000, false).count(), 3);
    QCOMPARE(buttons.at(0)->text(), QString("Копировать"));
    QVERIFY(buttons.at(0)->toolTip().isEmpty());

    // Copy, then save; wide enough for either again, save comes back first.
    bar.resize(full - 1, bar.height());
    // One pixel short of the full width must cost copy its text and leave save untouched.
    QVERIFY(buttons.at(0)->isShrunk() && !buttons.at(1)->isShrunk());
    // The bar keeps the room of the wider save page, so the hidden save
    // collage button may give up its text with them.
    bar.resize(bar.sizeHint().width() - 1, bar.height());
    QVERIFY(buttons.at(0)->isShrunk() && buttons.at(1)->isShrunk());
    const int bothShrunk = bar.sizeHint().width();
    // Leaves room for the wider of the two texts but not for both. With 900 for the shrunk bar and
    // texts of 90 and 70 this is 990, where both would need 1060, so the bar has to choose.
    bar.resize(bothShrunk + qMax(buttons.at(0)->fullTextWidth(), buttons.at(1)->fullTextWidth()), bar.height());
    QVERIFY(!buttons.at(1)->isShrunk());
    QVERIFY(buttons.at(0)->isShrunk());
}

void TestMainToolBar::narrowBarKeepsEveryButton()
{
    MainToolBar bar;
    bar.retranslate();
    bar.resize(1400, bar.height());
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QList<CButton *> tools;
    for (CButton *button : bar.findChildren<CButton *>()) {
        // The tool buttons are recognised by carrying this property; the bar's other buttons must
        // not have it, or the count below goes wrong.
        if (button->property("Shortcut").isValid())
            tools << button;
    }
    QCOMPARE(tools.size(), 14);
    ShrinkableButton *save = nullptr;
    for (ShrinkableButton *button : bar.findChildren<ShrinkableButton *>()) {
        // Visibility rules out the save collage button on the hidden page, and the style tells
        // save from copy.
        if (button->fullTextWidth() && button->isVisible() && button->styleType() == 11)
            save = button;
    }
    QVERIFY(save);
    const int fullWidth = tools.first()->width();

    // Every button shown lies whole inside the bar and beside, not over, the
    // next; the save button keeps at least its icon.
    const auto allWhole = [&bar, save] {
        QList<QRect> places;
        for (CButton *button : bar.findChildren<CButton *>()) {
            if (!button->isVisible())
                continue;
            const QRect place(button->mapTo(&bar, QPoint(0, 0)), button->size());
            if (!bar.rect().contains(place))
                return false;
            for (const QRect &other : places) {
                if (other.intersects(place))
                    return false;
            }
            places << place;
        }
        return save->width() >= save->height();
    };

    // The window of a 1024 pixel screen, then narrower than any screen asked.
    QVERIFY(bar.minimumSizeHint().width() <= 1004);
    for (int width : {1200, 1100, 1004, 960}) {
        bar.resize(width, bar.height());
        // Carries out the pending layout at once, so the geometry read next belongs to the new
        // width.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // A window does not go below its minimum size, so this proves the bar really took the
        // width and the checks after it mean something.
        QCOMPARE(bar.width(), width);
        QVERIFY2(allWhole(), qPrintable(QString::number(width)));
        QVERIFY(tools.first()->width() >= 36);
    }
    // The bar is still at 960, the last width of the loop: by then both the tool buttons and the
    // save text have given way.
    QVERIFY(tools.first()->width() < fullWidth);
    QVERIFY(save->isShrunk());

    // Room again: the tool buttons get their width back, then the texts.
    bar.resize(1400, bar.height());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (CButton *button : tools)
        QCOMPARE(button->width(), fullWidth);
    QVERIFY(!save->isShrunk());
    QVERIFY(allWhole());
}

void TestMainToolBar::toolTipsFollowThePointer()
{
    CButton *blur = f->toolButton(HotKey::KI_Blur);
    CButton *crop = f->toolButton(HotKey::KI_Crop);
    const QPoint at = blur->rect().center();
    // Carries the position twice, local to the button and on the screen, as Qt does when the
    // pointer rests on a widget.
    QHelpEvent help(QEvent::ToolTip, at, blur->mapToGlobal(at));
    // The bar's tip stands in for Qt's.
    QVERIFY(QApplication::sendEvent(blur, &help));
    QVERIFY(!QToolTip::isVisible());
    WidgetTip *tip = WidgetTip::instance();
    QVERIFY(tip);
    // The tip object exists at once but may appear later, so only its visibility is waited for.
    QTRY_VERIFY(tip->isVisible());
    QStringList texts;
    for (CWidgetText *label : tip->findChildren<CWidgetText *>())
        texts << label->text();
    QCOMPARE(texts, QStringList({"Инструмент «Размытие»", "B"}));

    // The open tip moves on to the next button entered.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(crop, &enter);
    // The same object is used again with new texts, and no second tip is created.
    QCOMPARE(WidgetTip::instance(), tip);
    texts.clear();
    for (CWidgetText *label : tip->findChildren<CWidgetText *>())
        texts << label->text();
    QCOMPARE(texts, QStringList({"Обрезка", "K"}));

    // Enter alone shows nothing once the tip is gone.
    delete tip;
    QApplication::sendEvent(blur, &enter);
    QVERIFY(!WidgetTip::instance());
}

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after it.
EDITOR_APP_TEST_MAIN(TestMainToolBar)

#include "tst_maintoolbar.moc"
