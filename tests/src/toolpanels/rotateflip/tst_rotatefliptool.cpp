/*
 * Tests the panel that turns, mirrors and straightens the picture, from the chosen angle through
 * the preview on the canvas to the step on the undo stack. One program is built in initTestCase
 * and shared; init opens a fresh picture before each test, which is why undo steps are counted
 * from 0, and cleanup leaves the tool. Choosing an angle changes only the preview, applying it
 * makes one undo step and sets the angle back to 0, and a turn or flip is a step of its own that
 * keeps the angle.
 */
#include "../editorpagepanel.h"
#include "../../applicationtestmain.h"
#include "../../widgettest.h"
#include "canvas/controls/rotatepreview.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/graphicsobject.h"
#include "document/graphicsrootitem.h"
#include "toolpanels/rotateflip/rotatefliptool.h"
#include "toolpanels/selectors/intselector.h"
#include "uilib/widgets/cbutton.h"

#include <QUndoStack>

namespace {

Document *rotateDocument()
{
    return Application::instance()->document();
}

QImage rotateTestPicture()
{
    QImage image(160, 120, QImage::Format_ARGB32);
    image.fill(QColor(60, 140, 90));
    // A mark in one corner tells the turns and mirrors apart.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, qRgb(250, 20, 20));
    return image;
}

} // namespace

class TestRotateFlipTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void previewReplacesThePicture();
    void applyFollowsTheAngle_data();
    void applyFollowsTheAngle();
    void straightenIsOneStep();
    void turnsKeepTheAngle_data();
    void turnsKeepTheAngle();
    void doubleClickStraightens();
    void newPictureStartsAtZero();
    void screenshot();

private:
    void enterTool() { rotateDocument()->setTool(Enums::Tool::Flip); }
    IntSelector *selector() const { return m_program->panel->findChild<IntSelector *>(); }
    // The panel's own buttons in the order it shows them.
    CButton *button(int index) const
    {
        // Direct children only, so buttons inside the selector are not counted. turnsKeepTheAngle
        // uses 0 to 3 for left, right, horizontal and vertical flip; value() gives null for an
        // index out of range.
        return m_program->panel->findChildren<CButton *>(QString(), Qt::FindDirectChildrenOnly).value(index);
    }
    CButton *applyButton() const;
    RotatePreview *preview() const
    {
        // Looked up on each call, so it follows the document that is open at the time.
        return qobject_cast<RotatePreview *>(rotateDocument()->scene()->control(AbstractControl::RotatePreviewId));
    }
    QUndoStack *stack() const { return rotateDocument()->commandManager()->mainStack(); }
    QImage rootImage() const { return rotateDocument()->rootObject()->valueAs<QImage>(QLatin1String("Image")); }

    std::unique_ptr<EditorPagePanel<RotateFlipTool>> m_program;
};

void TestRotateFlipTool::initTestCase()
{
    m_program.reset(new EditorPagePanel<RotateFlipTool>(Enums::Tool::Flip));
    QVERIFY(m_program->panel);
    m_program->window->resize(1400, 900);
    QVERIFY(WidgetTest::showAndActivate(m_program->window));
}

void TestRotateFlipTool::init()
{
    QVERIFY(m_program->open(rotateTestPicture()));
}

void TestRotateFlipTool::cleanup()
{
    if (rotateDocument())
        rotateDocument()->setTool(Enums::Tool::Select);
}

CButton *TestRotateFlipTool::applyButton() const
{
    for (CButton *candidate : m_program->panel->findChildren<CButton *>()) {
        if (candidate->text() == QString("Применить"))
            return candidate;
    }
    return nullptr;
}

void TestRotateFlipTool::previewReplacesThePicture()
{
    RotateFlipTool *panel = m_program->panel;
    QCOMPARE(panel->title(), QString("Поворот и отражение"));
    RenderEngine *scene = rotateDocument()->scene();
    QVERIFY(!preview()->isVisible());
    QVERIFY(scene->rootItem()->isVisible());

    enterTool();
    QVERIFY(panel->isVisible());
    QVERIFY(preview()->isVisible());
    // The preview stands in for the picture, so just one of the two is visible at a time; leaving
    // the tool swaps them back.
    QVERIFY(!scene->rootItem()->isVisible());
    QVERIFY(!applyButton()->isEnabled());
    QCOMPARE(selector()->value(), 0);

    rotateDocument()->setTool(Enums::Tool::Select);
    QVERIFY(!preview()->isVisible());
    QVERIFY(scene->rootItem()->isVisible());
}

void TestRotateFlipTool::applyFollowsTheAngle_data()
{
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("angle");
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("ten") << 10 << 10;
    QTest::newRow("lowest") << -45 << -45;
    // The selector takes -45 to 45, so 60 ends as 45 and -90 as -45.
    QTest::newRow("beyond the range") << 60 << 45;
    QTest::newRow("below the range") << -90 << -45;
}

void TestRotateFlipTool::applyFollowsTheAngle()
{
    QFETCH(int, typed);
    QFETCH(int, angle);
    enterTool();
    selector()->setIntValue(typed);
    QCOMPARE(selector()->value(), angle);
    QCOMPARE(applyButton()->isEnabled(), angle != 0);
    QCOMPARE(preview()->angle(), double(angle));
    // Previewing is no edit.
    QCOMPARE(stack()->count(), 0);
}

void TestRotateFlipTool::straightenIsOneStep()
{
    enterTool();
    const QImage before = rootImage();
    selector()->setIntValue(10);
    WidgetTest::click(applyButton());
    QTRY_COMPARE(stack()->count(), 1);
    // Only the end of the text is compared, so whatever comes before the name does not matter.
    QVERIFY(stack()->text(0).endsWith(QStringLiteral("Straighten")));
    QCOMPARE(selector()->value(), 0);
    QVERIFY(!applyButton()->isEnabled());
    QCOMPARE(preview()->angle(), 0.0);
    // The picture keeps its 160x120 size and only its content changes.
    QCOMPARE(rootImage().size(), before.size());
    QVERIFY(rootImage() != before);
    stack()->undo();
    QCOMPARE(rootImage(), before);
}

void TestRotateFlipTool::turnsKeepTheAngle_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("mark");
    // The mark covers x and y from 0 to 19 in the 160x120 picture. A left turn sends (x, y) to (y,
    // 159 - x), so it lies at y 140 to 159, around (5, 155). A right turn sends it to (119 - y,
    // x), so it lies at x 100 to 119, around (115, 5).
    QTest::newRow("left") << 0 << QSize(120, 160) << QPoint(5, 155);
    QTest::newRow("right") << 1 << QSize(120, 160) << QPoint(115, 5);
    QTest::newRow("flip horizontally") << 2 << QSize(160, 120) << QPoint(155, 5);
    QTest::newRow("flip vertically") << 3 << QSize(160, 120) << QPoint(5, 115);
}

void TestRotateFlipTool::turnsKeepTheAngle()
{
    QFETCH(int, index);
    QFETCH(QSize, size);
    QFETCH(QPoint, mark);
    enterTool();
    // An angle is set before the turn, so the checks at the end can tell a kept angle from a reset
    // to 0.
    selector()->setIntValue(10);
    CButton *turn = button(index);
    QVERIFY(turn);
    WidgetTest::click(turn);
    QTRY_COMPARE(stack()->count(), 1);
    QCOMPARE(rootImage().size(), size);
    QCOMPARE(QColor(rootImage().pixel(mark)), QColor(250, 20, 20));
    // The chosen angle is shown again on the new picture, still to apply.
    QCOMPARE(selector()->value(), 10);
    QVERIFY(applyButton()->isEnabled());
    QCOMPARE(preview()->angle(), 10.0);
}

void TestRotateFlipTool::doubleClickStraightens()
{
    enterTool();
    // Nothing to apply: a double click changes nothing.
    emit rotateDocument()->scene()->doubleClicked();
    QCOMPARE(stack()->count(), 0);
    selector()->setIntValue(-5);
    // The scene's signal is raised directly, so no mouse position on the canvas comes into play.
    emit rotateDocument()->scene()->doubleClicked();
    QTRY_COMPARE(stack()->count(), 1);
    QCOMPARE(selector()->value(), 0);

    // Not while another panel is shown.
    selector()->setIntValue(-5);
    // The angle is -5 again, so there is something to apply and only the hidden panel keeps the
    // count at 1.
    rotateDocument()->setTool(Enums::Tool::Select);
    QVERIFY(!m_program->panel->isVisible());
    emit rotateDocument()->scene()->doubleClicked();
    QCOMPARE(stack()->count(), 1);
}

void TestRotateFlipTool::newPictureStartsAtZero()
{
    enterTool();
    selector()->setIntValue(20);
    QVERIFY(m_program->open(rotateTestPicture()));
    // The tool stays active across the opening, so the panel has to reset itself while shown and
    // not on being entered.
    QCOMPARE(rotateDocument()->tool(), Enums::Tool::Flip);
    QCOMPARE(selector()->value(), 0);
    QVERIFY(!applyButton()->isEnabled());
    QCOMPARE(preview()->angle(), 0.0);
}

void TestRotateFlipTool::screenshot()
{
    enterTool();
    selector()->setIntValue(12);
    // Gives the window time to finish painting before it is grabbed.
    QTest::qWait(300);
    const QString path = QStringLiteral(SCREENSHOT_DIR "/rotateflip.png");
    QVERIFY(m_program->window->grab().save(path));
    qInfo("screenshot: %s", qPrintable(path));
}

EDITOR_APPLICATION_TEST_MAIN_WHEN(TestRotateFlipTool, app.init())

#include "tst_rotatefliptool.moc"
