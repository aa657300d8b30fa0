/*
 * Drives the collage maker through the editor's window: a template is clicked in the grid, cells
 * and frame are edited, and the result is reset, applied or saved. A template is identified
 * throughout by the path of its preview, which is both the button's data and part of the panel's
 * current setting. Collage edits go to a history of their own, active while the tool is, and the
 * picture's main history gains a step when a collage is applied. The window is shared, so
 * cleanup() ends a collage that a test leaves open.
 */
#include "canvas/collage/collageitem.h"
#include "canvas/layers/graphicscollagelayer.h"
#include "canvas/renderengine.h"
#include "document/graphicsrootitem.h"
#include "toolpanels/collage/collagetool.h"
#include "toolpanels/selectors/colorselector.h"
#include "toolpanels/selectors/intselector.h"
#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/cscrollarea.h"
#include "uilib/widgets/cspinbox.h"

#include "../../pages/editor/editorapptest.h"
#include "../../pages/editor/editorfixture.h"

#include <QUndoGroup>
#include <QUndoStack>

#include <memory>

using namespace EditorTest;

namespace {

// "No collage" is a template like the others, with a button in the grid; its preview serves as the
// value for the state without a collage.
QString noCollage()
{
    return Application::defaultCollageSetting().preview;
}

// "collage_06" becomes ":/collage/preview/collage_06.png".
QString collagePreview(const QString &name)
{
    return QStringLiteral(":/collage/preview/%1.png").arg(name);
}

} // namespace

class TestCollageTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void templateGrid();
    void templateChoices_data();
    void templateChoices();
    void frameSelectorsFollowTheTemplate_data();
    void frameSelectorsFollowTheTemplate();
    void collageHistoryOnlyWhileThePanelIs();
    void undoKeyInTheWidthFieldUndoesTheStep();
    void applyFlattensOnlyACollage_data();
    void applyFlattensOnlyACollage();
    void newPictureEndsTheCollage();
    void savedCollageIsTheCanvas();

private:
    CollageTool *panel() const;
    CButtonGroup *templates() const;
    GraphicsCollageLayer *layer() const;
    // Not the main history: tests read both to see which of them an edit went to.
    QUndoStack *collageStack() const { return document()->commandManager()->collageStack(); }
    // A click on the template's button, as a user would.
    void clickTemplate(const QString &preview);
    void openCollageTool();

    // One editor for the whole run; init() opens the photo again before each test.
    std::unique_ptr<Fixture> f;
    // The path of a 120 x 90 picture, written once and put into cells by several tests.
    QString m_cellPicture;
};

void TestCollageTool::initTestCase()
{
    f.reset(new Fixture);
    QVERIFY(QTest::qWaitForWindowExposed(&f->window));
    m_cellPicture = f->picture("cell.png", QSize(120, 90));
}

void TestCollageTool::init()
{
    f->open("photo.png");
    // Typing needs an active window: without it the width field would not get the focus that the
    // undo key test waits for.
    f->window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f->window));
}

// Runs after a failed test too. The collage is reset while its tool is still current, then the
// tool is left and the picture shown again.
void TestCollageTool::cleanup()
{
    CDialog::setExecAnswer(nullptr);
    if (document()->tool() == Enums::Tool::CollageMaker) {
        panel()->resetCollage();
        document()->setTool(Enums::Tool::Select);
        document()->showRootImage();
    }
}

CollageTool *TestCollageTool::panel() const
{
    return qobject_cast<CollageTool *>(f->sideBar->tools().value(int(Enums::Tool::CollageMaker)));
}

CButtonGroup *TestCollageTool::templates() const
{
    // Only a direct child will do, so that a button group deeper in the panel, such as one inside
    // a selector, is not taken for the grid.
    return panel()->findChild<CButtonGroup *>(QString(), Qt::FindDirectChildrenOnly);
}

GraphicsCollageLayer *TestCollageTool::layer() const
{
    return document()->scene()->collageLayer();
}

void TestCollageTool::clickTemplate(const QString &preview)
{
    CButton *button = templates()->buttonByData(preview);
    QVERIFY(button);
    // A button scrolled out of view still counts as visible for isVisible(), so the visible region
    // is checked as well: its centre, where the click goes, has to be on the screen.
    panel()->findChild<CScrollArea *>()->ensureWidgetVisible(button);
    QTRY_VERIFY(button->isVisible() && button->visibleRegion().contains(button->rect().center()));
    click(button);
}

// Through the tool bar, as a user picks the tool.
void TestCollageTool::openCollageTool()
{
    click(f->toolButton(HotKey::KI_Collage_Maker));
    QTRY_COMPARE(document()->tool(), Enums::Tool::CollageMaker);
    QVERIFY(panel()->isVisible());
    QVERIFY(layer());
}

void TestCollageTool::templateGrid()
{
    openCollageTool();
    QCOMPARE(panel()->title(), QString("Конструктор коллажей"));
    // One button per template, in the catalogue's order (every preview is built in).
    const QList<Collage::Setting> catalogue = Application::collageSettings();
    const QList<QPointer<CButton>> buttons = templates()->buttons();
    QCOMPARE(buttons.size(), catalogue.size());
    // Compares by position: button i has to be the one that carries template i's preview.
    for (int i = 0; i < catalogue.size(); ++i)
        QCOMPARE(buttons.at(i).data(), templates()->buttonByData(catalogue.at(i).preview));
    // The checked button and the panel's setting are two records of the same choice, so both are
    // checked here and in the tests below.
    QCOMPARE(templates()->checkedData().toString(), noCollage());
    QCOMPARE(panel()->currentSetting().preview, noCollage());
    // No collage: the picture as it is, and nothing to frame.
    QVERIFY(document()->scene()->rootItem()->isVisible());
    QVERIFY(!panel()->findChild<ColorSelector *>()->isEnabled());
    QVERIFY(!panel()->findChild<IntSelector *>()->isEnabled());

    clickTemplate(collagePreview("collage_06"));
    QTRY_COMPARE(panel()->currentSetting().preview, collagePreview("collage_06"));
    QVERIFY(layer()->isVisible());
    QVERIFY(!document()->scene()->rootItem()->isVisible());
    // The panel takes the number of cells from the template; this one has five.
    QCOMPARE(layer()->cellCount(), 5);
    // The picture goes into the cell named "root".
    QVERIFY(layer()->cell(0)->hasPixmap());
    QVERIFY(panel()->findChild<ColorSelector *>()->isEnabled());
    // Leaves time for the repaint before the two pictures are taken.
    QTest::qWait(300);
    QVERIFY(panel()->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/collagepanel.png")));
    QVERIFY(f->window.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/collageeditor.png")));
}

// "steps" is the length of the collage history afterwards. The two edits make 2 steps: a refused
// or closed question keeps them, while a reset or another template leaves 0. The question comes up
// only on the way back to no collage with edits made.
void TestCollageTool::templateChoices_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("answer"); // to the reset question: 0 closed, 1 "Нет", 2 "Да"
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("steps");

    const QString first = collagePreview("collage_01");
    const QString second = collagePreview("collage_08");
    QTest::newRow("no edits, back to none") << false << noCollage() << 0 << false << noCollage() << 0;
    QTest::newRow("edits, back to none, no") << true << noCollage() << 1 << true << first << 2;
    QTest::newRow("edits, back to none, closed") << true << noCollage() << 0 << true << first << 2;
    QTest::newRow("edits, back to none, yes") << true << noCollage() << 2 << true << noCollage() << 0;
    QTest::newRow("edits, second template") << true << second << 0 << false << second << 0;
}

// Starts from collage_01, edits it if the row says so, then clicks the next template. Grid,
// setting, history and frame have to end in the same state, either the new one or, after a
// refusal, the old one.
void TestCollageTool::templateChoices()
{
    QFETCH(bool, edited);
    QFETCH(QString, next);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(QString, shown);
    QFETCH(int, steps);

    openCollageTool();
    const QString first = collagePreview("collage_01");
    clickTemplate(first);
    QTRY_COMPARE(panel()->currentSetting().preview, first);
    auto *width = panel()->findChild<IntSelector *>();
    if (edited) {
        // A picture dropped into a cell, and a wider frame.
        emit layer()->addedImage(2, m_cellPicture);
        QVERIFY(layer()->cell(2)->hasPixmap());
        width->setIntValue(12);
        QCOMPARE(layer()->frameWidth(), 12);
        // The cell's picture and the frame width are one step each; choosing the template before
        // them was none.
        QCOMPARE(collageStack()->count(), 2);
    }

    // Set up for rows that expect no question too, so that an unexpected one is counted.
    Answers answers({press(answer)});
    clickTemplate(next);
    // After a refusal the clicked button has to give up its check to the first template's, so grid
    // and setting are both awaited.
    QTRY_COMPARE(templates()->checkedData().toString(), shown);
    QTRY_COMPARE(panel()->currentSetting().preview, shown);
    QCOMPARE(answers.seen.size(), asked ? 1 : 0);
    if (asked)
        QVERIFY(answers.texts.first().contains("Вы уверены, что хотите сбросить настройки?"));
    QCOMPARE(collageStack()->count(), steps);
    if (steps > 0)
        QVERIFY(layer()->cell(2)->hasPixmap());
    if (shown == noCollage()) {
        // A frame width of 2 and black are the starting values. The selector has to show them too,
        // not just the layer.
        QCOMPARE(layer()->frameWidth(), 2);
        QCOMPARE(layer()->frameColor(), QColor(Qt::black));
        QCOMPARE(width->value(), 2);
        QVERIFY(document()->scene()->rootItem()->isVisible());
    }
    // A declined reset leaves the button checked again to be left later.
    if (steps > 0) {
        // The same click with the answer yes now clears the two steps that the refusal had kept.
        Answers yes({press(2)});
        clickTemplate(noCollage());
        QTRY_COMPARE(panel()->currentSetting().preview, noCollage());
        QCOMPARE(collageStack()->count(), 0);
    }
}

// The frame depends on the template, not just on there being a collage: 12 and 13 are collages
// whose frame selectors stay off.
void TestCollageTool::frameSelectorsFollowTheTemplate_data()
{
    QTest::addColumn<QString>("preview");
    QTest::addColumn<bool>("frame");
    QTest::newRow("no collage") << noCollage() << false;
    QTest::newRow("collage_01") << collagePreview("collage_01") << true;
    QTest::newRow("collage_09H") << collagePreview("collage_09H") << true;
    QTest::newRow("collage_12") << collagePreview("collage_12") << false;
    QTest::newRow("collage_13") << collagePreview("collage_13") << false;
}

void TestCollageTool::frameSelectorsFollowTheTemplate()
{
    QFETCH(QString, preview);
    QFETCH(bool, frame);

    openCollageTool();
    // From another state than the one looked for.
    panel()->chooseTemplate(frame ? noCollage() : collagePreview("collage_02"));
    clickTemplate(preview);
    QTRY_COMPARE(panel()->currentSetting().preview, preview);
    QCOMPARE(panel()->findChild<ColorSelector *>()->isEnabled(), frame);
    QCOMPARE(panel()->findChild<IntSelector *>()->isEnabled(), frame);
    if (frame) {
        auto *width = panel()->findChild<IntSelector *>();
        width->setIntValue(80);
        // 80 is cut to the upper limit of 50, in the selector and in the frame alike; 0 is allowed
        // and gives a frame without width.
        QCOMPARE(width->value(), 50);
        QCOMPARE(layer()->frameWidth(), 50);
        width->setIntValue(0);
        QCOMPARE(layer()->frameWidth(), 0);
    }
}

// A text field normally keeps Ctrl+Z for its own typing. Here the key has to reach the collage
// history even with the focus in the field, and the field has to follow the frame back and forth.
void TestCollageTool::undoKeyInTheWidthFieldUndoesTheStep()
{
    openCollageTool();
    clickTemplate(collagePreview("collage_01"));
    QTRY_COMPARE(panel()->currentSetting().preview, collagePreview("collage_01"));
    auto *width = panel()->findChild<IntSelector *>();
    auto *field = width->findChild<CSpinBox *>();
    QVERIFY(field && field->isEnabled());
    const int before = layer()->frameWidth();
    // Choosing the template has left no step, so the steps counted below come from the typing.
    QCOMPARE(collageStack()->index(), 0);

    // 7 typed over the field's text and taken with Return.
    click(field);
    QTRY_VERIFY(field->hasFocus());
    // Selects the old text, so that 7 replaces it instead of being added to it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_7);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(layer()->frameWidth(), 7);
    // Read rather than taken as 1; what counts is that one undo goes back by one step and restores
    // the whole old width.
    const int steps = collageStack()->index();
    QVERIFY(steps > 0);

    // The undo key, pressed in the field, undoes that step of the collage's
    // history; the field shows the width the frame has again.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(collageStack()->index(), steps - 1);
    QVERIFY(collageStack()->canRedo());
    QCOMPARE(layer()->frameWidth(), before);
    QCOMPARE(width->value(), before);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(collageStack()->index(), steps);
    QCOMPARE(layer()->frameWidth(), 7);
    QCOMPARE(width->value(), 7);
}

// The undo group has one active stack at a time, and the tool bar's button acts on that one. The
// test puts a step into each history and checks that undo reaches only the one whose tool is
// current.
void TestCollageTool::collageHistoryOnlyWhileThePanelIs()
{
    QUndoGroup *group = document()->commandManager()->undoGroup();
    QUndoStack *mainStack = document()->commandManager()->mainStack();
    // Makes the one step of the main history whose index is checked below.
    f->modify();
    QCOMPARE(group->activeStack(), mainStack);
    CButton *undo = f->barButton("Отменить");

    openCollageTool();
    // Opening the tool is enough to switch the active history, before a template is chosen.
    QCOMPARE(group->activeStack(), collageStack());
    clickTemplate(collagePreview("collage_05"));
    QTRY_COMPARE(panel()->currentSetting().preview, collagePreview("collage_05"));
    emit layer()->addedImage(1, m_cellPicture);
    QVERIFY(layer()->cell(1)->hasPixmap());
    QTRY_VERIFY(undo->isEnabled());

    // The tool bar's undo takes back the collage edit only.
    click(undo);
    QTRY_VERIFY(!layer()->cell(1)->hasPixmap());
    // The main history still has its step.
    QCOMPARE(mainStack->index(), 1);
    // Disabled although the picture could be undone: the button follows the active stack, which is
    // back at its start.
    QTRY_VERIFY(!undo->isEnabled());

    // Leaving keeps the layer for the next time; undo is the picture's again.
    GraphicsCollageLayer *made = layer();
    panel()->resetCollage();
    document()->setTool(Enums::Tool::Select);
    QCOMPARE(group->activeStack(), mainStack);
    QCOMPARE(layer(), made);
    QTRY_VERIFY(undo->isEnabled());
    click(undo);
    QTRY_COMPARE(mainStack->index(), 0);

    openCollageTool();
    QCOMPARE(layer(), made);
    QCOMPARE(group->activeStack(), collageStack());
}

void TestCollageTool::applyFlattensOnlyACollage_data()
{
    QTest::addColumn<QString>("preview");
    QTest::newRow("no collage") << noCollage();
    QTest::newRow("collage_11") << collagePreview("collage_11");
}

// Applying ends the collage either way: the collage history is empty and the grid is back at no
// collage. Only a real collage replaces the picture, and it adds one step to the main history.
void TestCollageTool::applyFlattensOnlyACollage()
{
    QFETCH(QString, preview);

    openCollageTool();
    if (preview != noCollage()) {
        clickTemplate(preview);
        QTRY_COMPARE(panel()->currentSetting().preview, preview);
        emit layer()->addedImage(1, m_cellPicture);
    }
    QUndoStack *mainStack = document()->commandManager()->mainStack();
    const int before = mainStack->count();
    // Called on the panel directly, not through a button.
    panel()->applyCollage();
    QCOMPARE(collageStack()->count(), 0);
    QCOMPARE(panel()->currentSetting().preview, noCollage());
    QCOMPARE(templates()->checkedData().toString(), noCollage());
    if (preview == noCollage()) {
        // With nothing to flatten, the picture's history must not gain an empty step.
        QCOMPARE(mainStack->count(), before);
        return;
    }
    QCOMPARE(mainStack->count(), before + 1);
    // The collage is the picture now, at the template's size.
    Collage::Setting made;
    for (const Collage::Setting &setting : Application::collageSettings()) {
        if (setting.preview == preview)
            made = setting;
    }
    const QImage root = document()->rootObject()->value(QLatin1String("Image")).value<QImage>();
    // The canvas size comes from the template, not from the photo that was open.
    QCOMPARE(root.size(), made.canvasSize);
    QVERIFY(document()->scene()->rootItem()->isVisible());
}

// Opens a picture in the middle of an edited collage. Tool, panel, grid and both histories have to
// be back in their plain state as soon as openImage() returns, so the checks do not wait.
void TestCollageTool::newPictureEndsTheCollage()
{
    openCollageTool();
    clickTemplate(collagePreview("collage_03"));
    QTRY_COMPARE(panel()->currentSetting().preview, collagePreview("collage_03"));
    emit layer()->addedImage(1, m_cellPicture);
    QCOMPARE(collageStack()->count(), 1);

    app()->openImage(f->picture("other.png", QSize(320, 200)), false);
    QCOMPARE(document()->tool(), Enums::Tool::Select);
    QCOMPARE(panel()->currentSetting().preview, noCollage());
    QCOMPARE(templates()->checkedData().toString(), noCollage());
    QCOMPARE(collageStack()->count(), 0);
    QCOMPARE(document()->commandManager()->undoGroup()->activeStack(), document()->commandManager()->mainStack());
    QVERIFY(document()->scene()->rootItem()->isVisible());
    // The root item has taken the new picture's size, so nothing of the collage's canvas size is
    // left.
    QCOMPARE(document()->scene()->rootItem()->rect().size(), QSizeF(320, 200));
}

void TestCollageTool::savedCollageIsTheCanvas()
{
    openCollageTool();
    clickTemplate(collagePreview("collage_03"));
    QTRY_COMPARE(panel()->currentSetting().preview, collagePreview("collage_03"));
    // A wide frame: its stroke reaches half its width beyond the canvas.
    panel()->findChild<IntSelector *>()->setIntValue(20);
    QCOMPARE(layer()->frameWidth(), 20);
    const QSize canvas = panel()->currentSetting().canvasSize;
    // While a collage is shown, the root object reports the template's canvas as its resolution.
    QCOMPARE(document()->rootObject()->value(QLatin1String("Resolution")).toSize(), canvas);
    const QString path = f->dir.filePath("collage.jpg");
    QVERIFY(app()->saveTo(path, nullptr, -1));
    // A frame of 20 reaches 10 pixels past each edge. A file cut to the drawn items would be 20
    // pixels larger each way, so equal sizes show that it is cut to the canvas.
    QCOMPARE(QImage(path).size(), canvas);
}

EDITOR_APP_TEST_MAIN(TestCollageTool)

#include "tst_collagetool.moc"
