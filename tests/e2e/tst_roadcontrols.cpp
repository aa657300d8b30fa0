// The editor's controls as a user's mouse and keys reach them through the X
// server: a layer row dragged after a colour pop-up was closed by a press
// beside it, and the undo key pressed in a panel's number field.

#include "roadsupport.h"

#include "app/application.h"
#include "app/hotkey.h"
#include "app/mainwindow.h"
#include "canvas/layers/graphicsenhancementlayer.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "dialogs/color/colorbutton.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsitem.h"
#include "document/graphicsrootitem.h"
#include "document/imagesettings.h"
#include "pages/editor/editorpage.h"
#include "pages/editor/sidebar.h"
#include "pages/layers/layeritemwidget.h"
#include "pages/layers/layerwidget.h"
#include "toolpanels/abstracttool.h"
#include "toolpanels/selectors/colorselector.h"
#include "toolpanels/selectors/intselector.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/cspinbox.h"
#include "uilib/widgets/cwidgettext.h"

#include "../src/colordialogshown.h"
#include "../src/realinput.h"
#include "../src/widgettest.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

using namespace Road;
using WidgetTest::shownColorDialog;

QPoint centreOf(const QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// The rows of the layer list from the top.
QList<LayerItemWidget *> layerRows()
{
    QList<LayerItemWidget *> rows = LayerWidget::instance()->findChildren<LayerItemWidget *>();
    std::sort(rows.begin(), rows.end(), [](const QWidget *a, const QWidget *b) { return a->y() < b->y(); });
    return rows;
}

// The side bar takes its width from the panel's title: a widget in it is
// clicked once it stays where it is.
// Until a point on the screen has kept its place for a while of the event
// loop turning: a panel first shown takes its final width a turn or two
// later, which on a loaded machine can come long after one short wait.
QPoint waitStill(const std::function<QPoint()> &place)
{
    QPoint last(-1, -1);
    QElapsedTimer still;
    const auto settled = [&] {
        const QPoint now = place();
        if (std::exchange(last, now) != now)
            still.start();
        return still.elapsed() >= 300;
    };
    [&] { QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000); }();
    return last;
}

void waitSettled(QWidget *widget)
{
    waitStill([widget] { return centreOf(widget); });
}

CWidgetText *captionLabel(QWidget *widget, const QString &caption)
{
    for (CWidgetText *label : widget->findChildren<CWidgetText *>()) {
        if (label->text() == caption)
            return label;
    }
    return nullptr;
}

// A drag by the server's pointer at a hand's pace: one step each turn of a
// timer, so that it goes on inside the nested loop a drag and drop runs.
class HandDrag
{
public:
    HandDrag(WidgetTest::ServerInput *input, const QPoint &from, const QPoint &to, int steps)
    {
        m_timer.setInterval(15);
        QObject::connect(&m_timer, &QTimer::timeout, [=] {
            bool sent = true;
            if (m_step == 0)
                sent = input->moveTo(from) && input->press();
            else if (m_step <= steps)
                sent = input->moveTo(from + (to - from) * m_step / steps);
            else if (m_step == steps + 8) {
                sent = input->release();
            }
            m_valid = m_valid && sent;
            if (++m_step > steps + 8)
                m_timer.stop();
        });
        m_timer.start();
    }
    bool isDone() const { return !m_timer.isActive(); }
    bool isValid() const { return m_valid; }

private:
    QTimer m_timer;
    int m_step = 0;
    bool m_valid = true;
};

} // namespace

class RoadControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rowDraggedAfterAPopUpClosedBesideIt();
    void undoKeyInANumberFieldUndoesTheStep();

private:
    SideBar *sideBar() const { return m_program->page->findChild<SideBar *>(); }
    AbstractTool *panel(Enums::Tool tool) const { return sideBar()->tools().value(int(tool)); }
    void pickTool(int hotKey, Enums::Tool tool);
    void drawRectangle(int place);
    void closeFillPopUpByItsCaption(QWidget *panel);
    void dragRowOnto(LayerItemWidget *row, LayerItemWidget *target);
    void dragChosenRowOnTheNext(LayerItemWidget *row, QWidget *panel);

    QTemporaryDir m_dir;
    std::unique_ptr<ProgramWindow> m_program;
    WidgetTest::ServerInput m_input;
};

void RoadControls::initTestCase()
{
    QVERIFY(m_input.isValid());
    QVERIFY(m_dir.isValid());
    QImage picture(QSize(1200, 800), QImage::Format_RGB32);
    picture.fill(QColor(90, 140, 200));
    const QString path = m_dir.filePath("bay.png");
    QVERIFY(picture.save(path));
    QVERIFY(app()->init());
    m_program.reset(new ProgramWindow);
    QVERIFY(m_program->window && m_program->page);
    // The size and place a first run gets.
    QVERIFY(WidgetTest::showAndActivate(m_program->window));
    app()->openFile(path);
    QTRY_VERIFY(m_program->page->isVisible());
    QTRY_VERIFY(document()->rootObject());
}

void RoadControls::init()
{
    backToTheWindow(m_program->window);
}

void RoadControls::cleanup()
{
    if (ColorDialog *dialog = shownColorDialog())
        dialog->close();
}

void RoadControls::pickTool(int hotKey, Enums::Tool tool)
{
    CButton *button = toolButton(m_program->page, hotKey);
    QVERIFY(button);
    QVERIFY(m_input.click(centreOf(button)));
    QTRY_COMPARE(document()->tool(), tool);
    QTRY_VERIFY(panel(tool)->isVisible());
}

void RoadControls::closeFillPopUpByItsCaption(QWidget *panel)
{
    ColorSelector *fill = captioned<ColorSelector>(panel, "Цвет заливки");
    QVERIFY(fill);
    QTRY_VERIFY(fill->isVisible());
    ColorButton *custom = fill->findChild<ColorButton *>();
    QVERIFY(custom);
    QTRY_COMPARE(custom->visibleRegion().boundingRect(), custom->rect());
    waitSettled(custom);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_input.click(centreOf(custom)));
    QTRY_VERIFY(shownColorDialog());
    QVERIFY(QTest::qWaitForWindowExposed(shownColorDialog()));
    CWidgetText *caption = captionLabel(fill, "Цвет заливки");
    QVERIFY(caption);
    QVERIFY(m_input.click(centreOf(caption)));
    QTRY_VERIFY(!shownColorDialog());
}

void RoadControls::dragRowOnto(LayerItemWidget *row, LayerItemWidget *target)
{
    QVERIFY(target);
    QVERIFY(row->isChecked());
    // The list may still be taking its place after the pop-up went.
    waitSettled(row);
    waitSettled(target);
    const QPoint windowAt = m_program->window->pos();
    bool rowDragged = false;
    const QMetaObject::Connection watch = connect(row, &LayerItemWidget::moved, this, [&] { rowDragged = true; });
    const int place = layerRows().indexOf(target);
    QVERIFY(place != layerRows().indexOf(row));
    HandDrag drag(&m_input, centreOf(row), centreOf(target), 12);
    QTRY_VERIFY_WITH_TIMEOUT(drag.isDone(), 10000);
    QVERIFY(drag.isValid());
    // The release has come through.
    QTRY_COMPARE(QGuiApplication::mouseButtons(), Qt::NoButton);
    disconnect(watch);
    // The pointer's moves go to the row, which starts its drag; the window
    // stays where it was.
    QCOMPARE(m_program->window->pos(), windowAt);
    QVERIFY(rowDragged);
    // Dropped on the other row, it takes that row's place.
    QTRY_COMPARE(layerRows().indexOf(row), place);
}

// The row's shape chosen: its fill pop-up closed by a press on the row's
// caption, then the row dragged onto the next one.
void RoadControls::dragChosenRowOnTheNext(LayerItemWidget *row, QWidget *panel)
{
    QTRY_COMPARE(document()->selectedObject(), row->object()->object());
    QTRY_VERIFY(row->isChecked());
    closeFillPopUpByItsCaption(panel);
    if (QTest::currentTestFailed())
        return;
    dragRowOnto(row, layerRows().value(layerRows().indexOf(row) + 1));
}

void RoadControls::drawRectangle(int place)
{
    WorkplaceView *view = WorkplaceView::instance();
    GraphicsItem *root = document()->scene()->rootItem();
    const int rows = LayerWidget::instance()->count();
    const QPointF corner(150 + 250 * place, 150 + 120 * place);
    const auto onScreen = [&](const QPointF &point) {
        return view->viewport()->mapToGlobal(view->mapFromScene(root->mapToScene(point)));
    };
    // The side bar may still be taking the width of the panel the last shape
    // opened, which moves the picture under a press meant for empty canvas.
    const QPoint from = waitStill([&] { return onScreen(corner); });
    HandDrag drag(&m_input, from, onScreen(corner + QPointF(200, 150)), 6);
    QTRY_VERIFY(drag.isDone());
    QTRY_COMPARE(LayerWidget::instance()->count(), rows + 1);
}

void RoadControls::rowDraggedAfterAPopUpClosedBesideIt()
{
    // Three rectangles dragged out over the picture by the pointer; the
    // canvas keeps the release of each press that drew one.
    pickTool(HotKey::KI_Draw_Tool, Enums::Tool::Draw);
    CButton *rectangle = panel(Enums::Tool::Draw)->findChild<CButtonGroup *>()->buttonByData(
        QVariant::fromValue(Enums::RectangleDrawing));
    QVERIFY(rectangle);
    WidgetTest::click(rectangle);
    QTRY_COMPARE(document()->drawingType(), Enums::RectangleDrawing);
    for (int i = 0; i < 3; ++i) {
        drawRectangle(i);
        if (QTest::currentTestFailed())
            return;
    }

    // Under the select tool a shape chosen on the picture: its fill pop-up
    // closed by a press on the row's caption, then its row dragged onto the
    // next one. No release has reached the window since the last press on
    // the canvas, as the tool's button and the canvas keep theirs; a click
    // on the list would give the window its release.
    pickTool(HotKey::KI_Select, Enums::Tool::Select);
    LayerItemWidget *row = layerRows().at(0);
    WorkplaceView *view = WorkplaceView::instance();
    GraphicsItem *root = document()->scene()->rootItem();
    const QRectF frame = row->object()->sceneBoundingRect();
    const QPointF onOutline(frame.center().x(), frame.top() + 4);
    QVERIFY(m_input.click(view->viewport()->mapToGlobal(view->mapFromScene(onOutline))));
    dragChosenRowOnTheNext(row, panel(Enums::Tool::Select));
    if (QTest::currentTestFailed())
        return;

    // A shape chosen from the list, its row dragged onto the next one.
    row = layerRows().at(0);
    waitSettled(row);
    QVERIFY(m_input.click(centreOf(row)));
    dragChosenRowOnTheNext(row, panel(Enums::Tool::Select));
    if (QTest::currentTestFailed())
        return;

    // The same under the drawing tool on a shape just drawn, selected as it
    // was drawn, its row dragged onto the next one.
    // Nothing selected first: the drawing tool would show the selected
    // rectangle's shape as checked, and a click on it would change nothing.
    QVERIFY(m_input.click(view->viewport()->mapToGlobal(view->mapFromScene(root->mapToScene(QPointF(100, 700))))));
    QTRY_VERIFY(!document()->selectedObject());
    pickTool(HotKey::KI_Draw_Tool, Enums::Tool::Draw);
    // The tool comes back with its first shape, the arrow.
    QTRY_COMPARE(document()->drawingType(), Enums::ArrowDrawing);
    waitSettled(rectangle);
    QVERIFY(m_input.click(centreOf(rectangle)));
    QTRY_COMPARE(document()->drawingType(), Enums::RectangleDrawing);
    drawRectangle(3);
    if (QTest::currentTestFailed())
        return;
    dragChosenRowOnTheNext(layerRows().at(0), panel(Enums::Tool::Draw));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(screenshot(m_program->window, "roadcontrols-rows.png"));
}

void RoadControls::undoKeyInANumberFieldUndoesTheStep()
{
    pickTool(HotKey::KI_Image_Enhancement, Enums::Tool::ImageEnhancement);
    IntSelector *exposure = captioned<IntSelector>(panel(Enums::Tool::ImageEnhancement), "Экспозиция");
    QVERIFY(exposure);
    CSpinBox *field = exposure->findChild<CSpinBox *>();
    QVERIFY(field);
    QTRY_VERIFY(field->isVisible());
    GraphicsEnhancementLayer *layer = document()->scene()->enhancementLayer();
    QVERIFY(layer);
    const auto shownExposure = [layer] {
        return GraphicsEnhancementLayer::settingsValue(layer->settings(), Enums::Exposure);
    };
    QUndoStack *history = document()->commandManager()->mainStack();
    const int steps = history->index();

    // 5 typed over the field's text and taken with Return.
    QVERIFY(m_input.click(centreOf(field)));
    QTRY_VERIFY(field->hasFocus());
    QVERIFY(m_input.keys({XK_Control_L, XK_a}));
    QVERIFY(m_input.keys({XK_5}));
    QVERIFY(m_input.keys({XK_Return}));
    QTRY_COMPARE(exposure->value(), 5);
    QTRY_COMPARE(shownExposure(), 0.5f);
    QVERIFY(history->index() > steps);
    QVERIFY(field->hasFocus());

    // The undo key undoes that step, whatever has the keys.
    QVERIFY(m_input.keys({XK_Control_L, XK_z}));
    QTRY_COMPARE(history->index(), steps);
    QVERIFY(history->canRedo());
    QTRY_COMPARE(shownExposure(), 0.f);
    QCOMPARE(exposure->value(), 0);
    QVERIFY(screenshot(panel(Enums::Tool::ImageEnhancement), "roadcontrols-enhancement-undone.png"));

    // And redo brings it back.
    QVERIFY(m_input.keys({XK_Control_L, XK_Shift_L, XK_z}));
    QTRY_COMPARE(shownExposure(), 0.5f);
    QCOMPARE(exposure->value(), 5);
    QVERIFY(!history->canRedo());
}

ROAD_TEST_MAIN(RoadControls)
#include "tst_roadcontrols.moc"
