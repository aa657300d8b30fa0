/*
 * Runs the shapes panel inside a whole editor window and checks that its buttons, the shared
 * settings, the document's drawing type and the canvas agree. A click on a shape button makes the
 * settings keep and report DrawingType, the document takes it, and the next drag draws it.
 * Selecting a drawn item works the other way: it checks the matching button and shows the item's
 * values without a toggled signal. The window is built once for all tests; init opens a new
 * picture and cleanup returns to the Select tool, so that enterTool is a real activation each
 * time.
 */
#include "../../pages/editor/editorapptest.h"
#include "../../pages/editor/editorfixture.h"
#include "../../widgettest.h"
#include "../panelparts.h"

#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/graphicsitem.h"
#include "pages/layers/layerwidget.h"
#include "toolpanels/objectsettings/drawobjectsettings.h"
#include "toolpanels/selectors/intselector.h"
#include "toolpanels/selectors/zindexselector.h"
#include "toolpanels/shapes/drawtool.h"
#include "uilib/widgets/cbuttongroup.h"

#include <QSignalSpy>

using namespace EditorTest;

namespace {

// QLatin1String keeps the pointer and copies nothing, so the name has to outlive the key; the
// callers pass literals.
QLatin1String shapeKey(const char *name)
{
    return QLatin1String(name);
}

// The captions of the settings the panel shows, sorted.
QStringList shownSettings(QWidget *settings)
{
    QStringList captions;
    for (QWidget *child : settings->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // isVisibleTo asks whether the child would show if the settings did, so the answer does
        // not depend on the panel around them being on screen.
        if (!dynamic_cast<InterfaceSelector *>(child) || !child->isVisibleTo(settings))
            continue;
        // The z-order selector is listed under a fixed name, so it is tested for before the search
        // for a caption.
        if (qobject_cast<ZIndexSelector *>(child)) {
            captions << QStringLiteral("z-order");
        } else if (auto *caption = child->findChild<CWidgetText *>()) {
            captions << caption->text();
        }
    }
    // Callers compare with sorted lists, which keeps the layout order out of the comparison.
    captions.sort();
    return captions;
}

} // namespace

class TestDrawTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void buttonsChooseTheShape_data();
    void buttonsChooseTheShape();
    void activationStartsWithTheArrow();
    void selectingAShapeWhileDrawing();
    void selectionUnderAnotherToolIsIgnored();
    void nextDragDrawsTheCheckedShape();
    void screenshot();

private:
    CButton *shapeButton(Enums::DrawingType type) const;
    GraphicsItem *drawOnCanvas(Enums::DrawingType type, const QPointF &from, const QPointF &to);
    GraphicsItem *dragOnCanvas(const QPointF &from, const QPointF &to);
    void enterTool();

    // Set once in initTestCase and used by all tests. The panel and the group are found inside the
    // fixture's window, and the settings are the shared instance.
    Fixture *f = nullptr;
    DrawTool *panel = nullptr;
    CButtonGroup *group = nullptr;
    DrawObjectSettings *settings = nullptr;
};

void TestDrawTool::initTestCase()
{
    // QSignalSpy can record arguments only of types the meta-type system knows, so these are
    // registered before a spy is created.
    qRegisterMetaType<QLatin1String>();
    qRegisterMetaType<CButton *>();
    f = new Fixture;
    QVERIFY(WidgetTest::showAndActivate(&f->window));
    panel = qobject_cast<DrawTool *>(f->sideBar->tools().value(int(Enums::Tool::Draw)));
    QVERIFY(panel);
    group = panel->findChild<CButtonGroup *>();
    // Shared with the other panels that show shapes; this panel borrows it while shown.
    settings = DrawObjectSettings::instance();
    QVERIFY(group && settings);
    QCOMPARE(panel->title(), QString("Инструмент «Фигуры»"));
    // Built with nothing chosen.
    QVERIFY(!group->checkedButton());
}

// A new picture gives the test a canvas without the shapes of the previous one; the check for
// exactly one layer relies on that.
void TestDrawTool::init()
{
    f->picture(QStringLiteral("picture.png"), QSize(800, 600));
    f->open(QStringLiteral("picture.png"));
    f->toolBar->setFocus();
}

// Leaves the drawing tool even after a failed test. Otherwise the next click on its button would
// not be a change of tool, and the arrow would not be chosen anew.
void TestDrawTool::cleanup()
{
    document()->setTool(Enums::Tool::Select);
}

CButton *TestDrawTool::shapeButton(Enums::DrawingType type) const
{
    return group->buttonByData(QVariant::fromValue(type));
}

// Waits for the tool, then the panel, then the arrow button, since the effects of the click may
// arrive later. A test that goes on from here can count on the arrow being checked.
void TestDrawTool::enterTool()
{
    click(f->toolButton(HotKey::KI_Draw_Tool));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Draw);
    QTRY_VERIFY(panel->isVisible());
    QTRY_VERIFY(shapeButton(Enums::ArrowDrawing)->isChecked());
}

// A drag on the canvas, as the user draws.
GraphicsItem *TestDrawTool::drawOnCanvas(Enums::DrawingType type, const QPointF &from, const QPointF &to)
{
    click(shapeButton(type));
    // The click reaches the document with a delay, and a drag begun too early would draw the
    // previous shape. Null is returned on a timeout because the QtTest check macros return without
    // a value and cannot be used in this function.
    if (!QTest::qWaitFor([&] { return document()->drawingType() == type; }))
        return nullptr;
    return dragOnCanvas(from, to);
}

// Takes scene coordinates and maps them to the viewport, so the callers need not know the zoom or
// scroll position.
GraphicsItem *TestDrawTool::dragOnCanvas(const QPointF &from, const QPointF &to)
{
    WorkplaceView *view = WorkplaceView::instance();
    QWidget *canvas = view->viewport();
    const QPoint start = view->mapFromScene(from);
    const QPoint end = view->mapFromScene(to);
    WidgetTest::moveTo(canvas, start);
    WidgetTest::press(canvas, start);
    // Moves in four equal parts, with the last one on the end point: a distance of 120 pixels is
    // passed at 30, 60, 90 and 120.
    for (int i = 1; i <= 4; ++i)
        WidgetTest::sendMouse(canvas, start + (end - start) * i / 4, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    WidgetTest::release(canvas, end);
    // Drawing leaves the new item current. An older item could be current as well, so a test that
    // already has one compares the two.
    return document()->scene()->currentItem();
}

void TestDrawTool::buttonsChooseTheShape_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("shown");
    // The settings common to all shapes. The rows add what is particular to a shape: the ellipse
    // has nothing of its own, and polygon and star share the number of sides.
    const QStringList always{"z-order", "Непрозрачность", "Толщина контура", "Цвет заливки", "Цвет контура"};
    QTest::newRow("arrow") << int(Enums::ArrowDrawing) << always + QStringList{"Размер стрелки"};
    QTest::newRow("rectangle") << int(Enums::RectangleDrawing) << always + QStringList{"Скруглить углы"};
    QTest::newRow("ellipse") << int(Enums::EllipseDrawing) << always;
    QTest::newRow("polygon") << int(Enums::PolygonDrawing) << always + QStringList{"Количество граней"};
    QTest::newRow("star") << int(Enums::StarDrawing) << always + QStringList{"Количество граней"};
}

void TestDrawTool::buttonsChooseTheShape()
{
    QFETCH(int, type);
    QFETCH(QStringList, shown);
    // Entering the tool checks the arrow, so the polygon row is already a change and needs no
    // detour.
    enterTool();
    // Start from another shape, so that every row is a change.
    if (type != Enums::PolygonDrawing) {
        click(shapeButton(Enums::PolygonDrawing));
        QTRY_COMPARE(document()->drawingType(), Enums::PolygonDrawing);
    }
    // Created after the polygon has settled, so that the report of the detour is not counted.
    QSignalSpy reported(settings, &AbstractSettings::changedValue);
    click(shapeButton(Enums::DrawingType(type)));
    QTRY_COMPARE(int(document()->drawingType()), type);
    QVERIFY(shapeButton(Enums::DrawingType(type))->isChecked());
    shown.sort();
    QCOMPARE(shownSettings(settings), shown);
    // The settings keep the shape and report it.
    const QVariant kept = settings->values().value(shapeKey("DrawingType"));
    // The value must be kept as the enum type itself; toInt alone would also accept a plain int.
    QCOMPARE(kept.userType(), qMetaTypeId<Enums::DrawingType>());
    QCOMPARE(kept.toInt(), type);
    if (type != Enums::PolygonDrawing) {
        QCOMPARE(reported.count(), 1);
        QCOMPARE(reported.at(0).at(0).value<QLatin1String>(), shapeKey("DrawingType"));
        QCOMPARE(reported.at(0).at(1).toInt(), type);
    }
}

void TestDrawTool::activationStartsWithTheArrow()
{
    enterTool();
    // A bitmap cursor marks the drawing tool on the canvas; leaving the tool must take it away
    // again.
    QCOMPARE(WorkplaceView::instance()->viewport()->cursor().shape(), Qt::BitmapCursor);
    click(shapeButton(Enums::StarDrawing));
    QTRY_COMPARE(document()->drawingType(), Enums::StarDrawing);
    drawOnCanvas(Enums::StarDrawing, QPointF(100, 100), QPointF(200, 180));
    QCOMPARE(LayerWidget::instance()->count(), 1);

    click(f->toolButton(HotKey::KI_Select));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
    QVERIFY(WorkplaceView::instance()->viewport()->cursor().shape() != Qt::BitmapCursor);

    click(f->toolButton(HotKey::KI_Draw_Tool));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Draw);
    // The star is not remembered across a change of tool. The arrow has to return in the buttons,
    // the document, the settings' value and the visible options, each of which could go stale on
    // its own.
    QTRY_VERIFY(shapeButton(Enums::ArrowDrawing)->isChecked());
    QTRY_VERIFY(!shapeButton(Enums::StarDrawing)->isChecked());
    QTRY_COMPARE(document()->drawingType(), Enums::ArrowDrawing);
    QTRY_COMPARE(settings->values().value(shapeKey("DrawingType")).toInt(), int(Enums::ArrowDrawing));
    QCOMPARE(shownSettings(settings).contains("Размер стрелки"), true);
}

void TestDrawTool::selectingAShapeWhileDrawing()
{
    enterTool();
    GraphicsItem *ellipse = drawOnCanvas(Enums::EllipseDrawing, QPointF(100, 100), QPointF(260, 200));
    QVERIFY(ellipse);
    QCOMPARE(ellipse->drawingType(), Enums::EllipseDrawing);
    // 40 differs from the 100 that a new shape starts with, so the number shown tells whose values
    // the settings display.
    ellipse->setValue(shapeKey("Opacity"), 40);

    // Choosing another shape clears the canvas selection.
    click(shapeButton(Enums::StarDrawing));
    QTRY_COMPARE(document()->drawingType(), Enums::StarDrawing);
    QVERIFY(!document()->selectedObject());
    QVERIFY(!ellipse->isSelected());
    // The settings now describe the next shape, while the ellipse keeps its 40.
    QCOMPARE(selectorCaptioned(settings, "Непрозрачность")->value(), 100);

    // Selected again: its button checked without a signal, its values shown.
    QSignalSpy toggled(group, &CButtonGroup::toggled);
    ellipse->setSelected(true);
    // No waiting here: the selection updates the document, the buttons and the settings before
    // setSelected returns.
    QCOMPARE(document()->selectedObject(), ellipse->object());
    QVERIFY(shapeButton(Enums::EllipseDrawing)->isChecked());
    QVERIFY(!shapeButton(Enums::StarDrawing)->isChecked());
    QCOMPARE(selectorCaptioned(settings, "Непрозрачность")->value(), 40);
    QVERIFY(!shownSettings(settings).contains("Количество граней"));
    // Gives a queued signal time to arrive before the count of zero is trusted.
    QTest::qWait(50);
    QCOMPARE(toggled.count(), 0);
    // The document takes the checked shape only once the ellipse is let go.
    QCOMPARE(document()->drawingType(), Enums::StarDrawing);
}

// The counterpart of the previous test: the same selection made under the Select tool must not
// move the checked button from the polygon to the rectangle.
void TestDrawTool::selectionUnderAnotherToolIsIgnored()
{
    enterTool();
    GraphicsItem *rectangle = drawOnCanvas(Enums::RectangleDrawing, QPointF(300, 100), QPointF(420, 200));
    QVERIFY(rectangle);
    rectangle->setValue(shapeKey("Opacity"), 30);
    click(shapeButton(Enums::PolygonDrawing));
    QTRY_COMPARE(document()->drawingType(), Enums::PolygonDrawing);

    click(f->toolButton(HotKey::KI_Select));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
    rectangle->setSelected(true);
    QCOMPARE(document()->selectedObject(), rectangle->object());
    // The shared settings now show it for the select panel; the shapes
    // panel keeps its own choice.
    QVERIFY(shapeButton(Enums::PolygonDrawing)->isChecked());
}

void TestDrawTool::nextDragDrawsTheCheckedShape()
{
    enterTool();
    GraphicsItem *rectangle = drawOnCanvas(Enums::RectangleDrawing, QPointF(300, 100), QPointF(420, 200));
    QVERIFY(rectangle);
    click(shapeButton(Enums::ArrowDrawing));
    QTRY_COMPARE(document()->drawingType(), Enums::ArrowDrawing);

    // Picked on the canvas, the rectangle checks its own shape...
    WorkplaceView *view = WorkplaceView::instance();
    // Clicks the middle of the rectangle with the mouse, so the selection comes through the canvas
    // and not through setSelected.
    WidgetTest::click(view->viewport(), view->mapFromScene(rectangle->sceneBoundingRect().center()));
    QTRY_COMPARE(document()->selectedObject(), rectangle->object());
    QVERIFY(shapeButton(Enums::RectangleDrawing)->isChecked());
    // ...which a click on the checked button leaves as it is, and which the
    // next drag draws.
    click(shapeButton(Enums::RectangleDrawing));
    // Not drawOnCanvas, which would first wait for the document to take the rectangle type, and
    // that happens only once the selected item is let go. The drag starts at (100, 300), outside
    // the first rectangle, so it draws instead of moving that one.
    GraphicsItem *drawn = dragOnCanvas(QPointF(100, 300), QPointF(220, 400));
    QVERIFY(drawn && drawn != rectangle);
    QCOMPARE(drawn->drawingType(), Enums::RectangleDrawing);
    QCOMPARE(document()->drawingType(), Enums::RectangleDrawing);
    QVERIFY(shapeButton(Enums::RectangleDrawing)->isChecked());
    QCOMPARE(settings->values().value(shapeKey("DrawingType")).toInt(), int(Enums::RectangleDrawing));
}

void TestDrawTool::screenshot()
{
    enterTool();
    click(shapeButton(Enums::RectangleDrawing));
    QTRY_COMPARE(document()->drawingType(), Enums::RectangleDrawing);
    // Lets the panel finish laying out and painting before it is grabbed.
    QTest::qWait(300);
    // SCREENSHOT_DIR has to be a string literal, as it is joined to the file name at compile time.
    // The directory must exist already, because save does not create it.
    const QString path = QStringLiteral(SCREENSHOT_DIR "/shapespanel.png");
    QVERIFY(f->sideBar->grab().save(path));
    qInfo("screenshot: %s", qPrintable(path));
}

EDITOR_APP_TEST_MAIN(TestDrawTool)
#include "tst_drawtool.moc"
