/*
 * Drives the selection-area tool panel with synthetic mouse input and checks the canvas control,
 * the picture and the undo stack afterwards. One editor window is built for the whole run, while a
 * fresh picture is opened before each test. Because the panel outlives a test, its state does too:
 * the shape is set back to rectangle in the cleanup step, and a test that changes the fill colour
 * restores it itself. Drags are given in picture points and mapped to the viewport, so expected
 * pixels and path points can be written in the same coordinates.
 */
#include "../editorpagepanel.h"
#include "../../applicationtestmain.h"
#include "../../widgettest.h"
#include "canvas/controls/areaselectioncontrolwidget.h"
#include "canvas/controls/controlareaselection.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/commandmanager.h"
#include "document/graphicsobject.h"
#include "toolpanels/selectionarea/selectionareatool.h"
#include "toolpanels/selectors/colorselector.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"

#include <QSignalSpy>
#include <QUndoStack>

namespace {

Document *areaDocument()
{
    return Application::instance()->document();
}

} // namespace

class TestSelectionAreaTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void shapeButtons_data();
    void shapeButtons();
    void checkedShapeClickedAgain();
    void newShapeDropsTheSelection();
    void fillColourOfTheRemoval();
    void invertNothingSelectsNothing();
    void polygonOfClicks();
    void screenshot();

private:
    CButtonGroup *shapes() const
    {
        // Only direct children are searched because the colour selector inside the panel holds a
        // CButtonGroup of its own, which a recursive search could return instead of the shapes.
        return m_program->panel->findChild<CButtonGroup *>(QString(), Qt::FindDirectChildrenOnly);
    }
    CButton *shapeButton(int type) const
    {
        // The int is cast back to the enum so that the lookup value carries the enum type. The
        // result is null for a type without a button, which the shape test relies on for the
        // magnet.
        return shapes()->buttonByData(QVariant::fromValue(Enums::SelectionType(type)));
    }
    ControlAreaSelection *area() const
    {
        // The control is looked up anew on each call, so no pointer is kept across a newly opened
        // picture. The cast gives null for a missing control or one of another class, and init()
        // checks for that.
        return qobject_cast<ControlAreaSelection *>(
            areaDocument()->scene()->control(AbstractControl::ControlAreaSelectionId));
    }
    // A left-button drag over the canvas between picture points.
    void dragOnCanvas(const QPointF &from, const QPointF &to);
    QUndoStack *stack() const { return areaDocument()->commandManager()->mainStack(); }
    QImage rootImage() const { return areaDocument()->rootObject()->valueAs<QImage>(QLatin1String("Image")); }

    std::unique_ptr<EditorPagePanel<SelectionAreaTool>> m_program;
};

void TestSelectionAreaTool::initTestCase()
{
    m_program.reset(new EditorPagePanel<SelectionAreaTool>(Enums::Tool::SelectionArea));
    QVERIFY(m_program->panel);
    m_program->window->resize(1400, 900);
    QVERIFY(WidgetTest::showAndActivate(m_program->window));
}

void TestSelectionAreaTool::init()
{
    QImage picture(400, 300, QImage::Format_ARGB32);
    // One opaque colour over the whole picture makes any painted pixel stand out against its
    // surroundings.
    picture.fill(QColor(70, 110, 160));
    QVERIFY(m_program->open(picture));
    // The previous cleanup() left the Select tool active, so this is a real switch for every test
    // and not a repeat of the current tool.
    areaDocument()->setTool(Enums::Tool::SelectionArea);
    QVERIFY(m_program->panel->isVisible());
    QVERIFY(area());
}

void TestSelectionAreaTool::cleanup()
{
    // Clicks only when another shape is checked. The next test can then drag a rectangle without
    // choosing the shape first.
    if (shapeButton(Enums::RectangleSelection) && !shapeButton(Enums::RectangleSelection)->isChecked())
        WidgetTest::click(shapeButton(Enums::RectangleSelection));
    QTRY_COMPARE(area()->selectionType(), int(Enums::RectangleSelection));
    areaDocument()->setTool(Enums::Tool::Select);
}

void TestSelectionAreaTool::dragOnCanvas(const QPointF &from, const QPointF &to)
{
    // Mouse events go to the viewport, not the view, because mapFromScene() returns viewport
    // coordinates.
    QWidget *viewport = WorkplaceView::instance()->viewport();
    const QPoint start = WorkplaceView::instance()->mapFromScene(from);
    const QPoint end = WorkplaceView::instance()->mapFromScene(to);
    WidgetTest::moveTo(viewport, start);
    WidgetTest::press(viewport, start);
    for (int step = 1; step <= 8; ++step) {
        // Multiplying before dividing keeps rounding from adding up. For an offset of (100, 80),
        // step 1 gives (13, 10) and step 8 gives exactly (100, 80), so the last move is already at
        // the release point.
        const QPoint at = start + (end - start) * step / 8;
        WidgetTest::sendMouse(viewport, at, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    }
    WidgetTest::release(viewport, end);
}

void TestSelectionAreaTool::shapeButtons_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("ellipse") << int(Enums::EllipseSelection);
    QTest::newRow("lasso") << int(Enums::LassoSelection);
    QTest::newRow("polygon") << int(Enums::PolygonalSelection);
    QTest::newRow("rectangle") << int(Enums::RectangleSelection);
}

void TestSelectionAreaTool::shapeButtons()
{
    QFETCH(int, type);
    QCOMPARE(m_program->panel->title(), QString("Инструмент «Область»"));
    QCOMPARE(shapes()->buttons().size(), 4);
    // The magnet has no button.
    QVERIFY(!shapeButton(Enums::MagnetSelection));

    // Rectangle is the starting shape, so its row checks the initial state without a click.
    if (type != Enums::RectangleSelection)
        WidgetTest::click(shapeButton(type));
    QTRY_COMPARE(area()->selectionType(), type);
    // Counting the checked buttons proves that the choice is exclusive. Looking at the clicked
    // button alone would miss a second one left checked.
    int checked = 0;
    for (const QPointer<CButton> &button : shapes()->buttons())
        checked += button->isChecked() ? 1 : 0;
    QCOMPARE(checked, 1);
    QVERIFY(shapeButton(type)->isChecked());
}

void TestSelectionAreaTool::checkedShapeClickedAgain()
{
    dragOnCanvas(QPointF(100, 100), QPointF(200, 180));
    QVERIFY(area()->isBarVisible());
    // A copy of the outline to compare with later: a click that counted as a change of shape would
    // empty the path, as the next test shows.
    const QPainterPath drawn = area()->path();
    WidgetTest::click(shapeButton(Enums::RectangleSelection));
    // Nothing is expected to change, so there is no condition to poll for; the fixed wait gives a
    // late reaction time to show up.
    QTest::qWait(50);
    QVERIFY(shapeButton(Enums::RectangleSelection)->isChecked());
    QCOMPARE(area()->path(), drawn);
    QVERIFY(area()->isBarVisible());
}

void TestSelectionAreaTool::newShapeDropsTheSelection()
{
    dragOnCanvas(QPointF(100, 100), QPointF(200, 180));
    // Makes sure that there is something to drop; otherwise the empty path expected below would
    // prove nothing.
    QVERIFY(!area()->path().isEmpty());
    WidgetTest::click(shapeButton(Enums::LassoSelection));
    QTRY_COMPARE(area()->selectionType(), int(Enums::LassoSelection));
    QVERIFY(area()->path().isEmpty());
    QVERIFY(!area()->isVisible());
    QVERIFY(!area()->isBarVisible());
}

void TestSelectionAreaTool::fillColourOfTheRemoval()
{
    auto *fill = m_program->panel->findChild<ColorSelector *>();
    QVERIFY(fill);
    CButton *black = fill->findChild<CButtonGroup *>()->buttonByData(QColor(Qt::black));
    QVERIFY(black);
    const QImage before = rootImage();
    WidgetTest::click(black);
    QTRY_COMPARE(fill->color(), QColor(Qt::black));
    // Chosen only: the picture is untouched until an area is removed.
    QCOMPARE(rootImage(), before);
    QCOMPARE(stack()->count(), 0);

    dragOnCanvas(QPointF(100, 100), QPointF(200, 180));
    WidgetTest::click(area()->bar()->removeButton());
    // The whole removal has to be a single undo step.
    QTRY_COMPARE(stack()->count(), 1);
    // The dragged rectangle spans 100 to 200 across and 100 to 180 down, so (150, 140) is its
    // centre and takes the fill, while (50, 50) lies outside and keeps its old colour.
    QCOMPARE(QColor(rootImage().pixel(150, 140)), QColor(Qt::black));
    QCOMPARE(rootImage().pixel(50, 50), before.pixel(50, 50));

    // Back to the transparent fill for the tests that follow.
    WidgetTest::click(fill->findChild<CButtonGroup *>()->buttonByData(QColor(Qt::transparent)));
    QTRY_COMPARE(fill->color(), QColor(Qt::transparent));
}

void TestSelectionAreaTool::invertNothingSelectsNothing()
{
    CButton *invert = nullptr;
    for (CButton *button : m_program->panel->findChildren<CButton *>()) {
        if (button->text() == QString("Инвертировать выделение"))
            invert = button;
    }
    QVERIFY(invert);
    QVERIFY(area()->path().isEmpty());
    // The spy proves that the click arrived. Without it, the empty path below would also be found
    // if the button had never reacted.
    QSignalSpy inverted(invert, &CButton::clicked);
    WidgetTest::click(invert);
    QTRY_COMPARE(inverted.count(), 1);
    QVERIFY(area()->path().isEmpty());
    QVERIFY(!area()->isVisible());

    // Inverting a drawn rectangle leaves a hole where it was.
    dragOnCanvas(QPointF(100, 100), QPointF(200, 180));
    WidgetTest::click(invert);
    QTRY_VERIFY(!area()->path().contains(QPointF(150, 140)));
    // The inverted area covers the rest of the picture, so a point outside the rectangle is now
    // selected.
    QVERIFY(area()->path().contains(QPointF(50, 50)));
}

// Every click fixes a vertex of a polygon, the first as well; the double
// click on the last one closes it.
void TestSelectionAreaTool::polygonOfClicks()
{
    WidgetTest::click(shapeButton(Enums::PolygonalSelection));
    QTRY_COMPARE(area()->selectionType(), int(Enums::PolygonalSelection));
    WorkplaceView *view = WorkplaceView::instance();
    QWidget *viewport = view->viewport();
    const QPoint first = view->mapFromScene(QPointF(60, 60));
    WidgetTest::click(viewport, first);
    QVERIFY(area()->isDrawing());
    for (const QPointF &vertex : {QPointF(300, 60), QPointF(300, 240)}) {
        const QPoint at = view->mapFromScene(vertex);
        // A move with no button held: between vertices the pointer travels freely, unlike in
        // dragOnCanvas().
        WidgetTest::sendMouse(viewport, at, Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
        WidgetTest::press(viewport, at);
        WidgetTest::release(viewport, at);
    }
    // The second press on the last vertex is the double click.
    WidgetTest::press(viewport, view->mapFromScene(QPointF(300, 240)));
    WidgetTest::release(viewport, view->mapFromScene(QPointF(300, 240)));
    QTRY_VERIFY(area()->isBarVisible());
    QVERIFY(!area()->isDrawing());
    const QRectF bounds = area()->path().boundingRect();
    // Mapping to the viewport rounds to whole pixels, so the corners may be off by a little and
    // are compared by distance, not for equality.
    QVERIFY(QLineF(bounds.topLeft(), QPointF(60, 60)).length() < 2);
    QVERIFY(QLineF(bounds.bottomRight(), QPointF(300, 240)).length() < 2);
    // The slanted side runs from (60, 60) to (300, 240). At x = 280 it is at y = 225, so y = 100
    // is inside the triangle; at x = 80 it is at y = 75, so y = 200 is outside, though still
    // within the bounding rectangle.
    QVERIFY(area()->path().contains(QPointF(280, 100)));
    QVERIFY(!area()->path().contains(QPointF(80, 200)));
}

void TestSelectionAreaTool::screenshot()
{
    WidgetTest::click(shapeButton(Enums::EllipseSelection));
    QTRY_COMPARE(area()->selectionType(), int(Enums::EllipseSelection));
    dragOnCanvas(QPointF(80, 60), QPointF(300, 220));
    QVERIFY(area()->isBarVisible());
    QTest::qWait(300);
    const QString path = QStringLiteral(SCREENSHOT_DIR "/selectionarea.png");
    // Saving fails if the target directory does not exist, and the test fails with it.
    QVERIFY(m_program->window->grab().save(path));
    qInfo("screenshot: %s", qPrintable(path));
}

EDITOR_APPLICATION_TEST_MAIN_WHEN(TestSelectionAreaTool, app.init())

#include "tst_selectionareatool.moc"
