// The road of one picture through the program, as a user walks it: the
// program starts with its filter engine on the start page, a picture is
// opened from there, a tool is picked from the tool bar, an edit is made,
// undone and redone.

#include "../src/busycursorseen.h"
#include "../src/eventwatcher.h"
#include "app/application.h"
#include "app/mainwindow.h"
#include "app/hotkey.h"
#include "app/recentsmodel.h"
#include "canvas/collage/clipshape.h"
#include "canvas/collage/collageitem.h"
#include "canvas/controls/areaselectioncontrolwidget.h"
#include "canvas/controls/controlareaselection.h"
#include "canvas/controls/controlcrop.h"
#include "canvas/controls/controlitem.h"
#include "canvas/controls/controlresize.h"
#include "canvas/controls/cropcontrolwidget.h"
#include "canvas/controls/dotitemhandle.h"
#include "canvas/gl/openglcontext.h"
#include "canvas/layers/graphicscollagelayer.h"
#include "canvas/layers/graphicsenhancementlayer.h"
#include "canvas/layers/graphicspenlayer.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "dialogs/newimagedialog.h"
#include "dialogs/save/savedialog.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsitem.h"
#include "document/graphicsobject.h"
#include "document/items/graphicsimageitem.h"
#include "document/graphicsrootitem.h"
#include "document/items/graphicstextitem.h"
#include "pages/editor/editorpage.h"
#include "pages/editor/mainfooter.h"
#include "pages/editor/maintoolbar.h"
#include "pages/editor/sidebar.h"
#include "pages/home/homepage.h"
#include "pages/home/mainhomewidget.h"
#include "pages/layers/layeritemwidget.h"
#include "pages/layers/layerwidget.h"
#include "toolpanels/abstracttool.h"
#include "toolpanels/collage/collagetool.h"
#include "toolpanels/selectors/colorselector.h"
#include "toolpanels/filters/filtertool.h"
#include "toolpanels/filters/filterwidget.h"
#include "uilib/widgets/ccombobase.h"
#include "uilib/widgets/clinedit.h"
#include "uilib/widgets/cwidgettext.h"
#include "toolpanels/selectors/intselector.h"
#include "uilib/animation/canimationgeom.h"
#include "uilib/services/csystemtools.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/cbuttonmenuitem.h"
#include "uilib/widgets/cscrollarea.h"
#include "uilib/windows/cdialogmessage.h"
#include "uilib/windows/cwindowmenu.h"
#include "uilib/widgets/cslider.h"
#include "uilib/widgets/cstack.h"
#include "uilib/windows/cdialog.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/widgets/sliderbutton_p.h"
#include "uilib/windows/coverlay.h"
#include "uilib/windows/ctitlebar.h"
#include "uilib/windows/cwindow.h"

#include "dialogs/color/colordialog.h"
#include "toolpanels/widgets/pespinbox.h"
#include "canvas/layers/graphicsblurlayer.h"
#include "toolpanels/objectsettings/objectsettingsprovider.h"
#include "toolpanels/objectsettings/textobjectsettings.h"
#include "toolpanels/select/selectitemtool.h"
#include "toolpanels/text/texttool.h"

#include "roadsupport.h"
#include "../src/widgettest.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QPainter>
#include <QTemporaryDir>
#include <QUndoStack>

#include <functional>
#include <memory>

namespace {

using namespace Road;

// Finds a button of the main tool bar by its tooltip. The steps below ask for "Отменить" (undo)
// and "Повторить" (redo), so a reworded tooltip in the program breaks every step that undoes or
// redoes with the mouse.
CButton *barButton(EditorPage *page, const QString &toolTip)
{
    return buttonNamed(page->findChild<MainToolBar *>(), toolTip);
}

// A key typed into the widget that has the keyboard focus.
void typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The key goes to whichever widget has the focus at that moment, as a real key press would. If
    // nothing has the focus, QVERIFY records the failure but leaves this helper alone, so the
    // calling step still runs on to its own checks.
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key, modifiers);
}

// Builds a test picture as a vertical gradient: every pixel of a row has the same colour, and rows
// shade from top to bottom. That makes a changed pixel easy to tell from its old value by
// comparing the same position before and after an edit.
QImage picture(const QSize &size, const QColor &top, const QColor &bottom)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // The share of the bottom colour in this row. It starts at 0 and stops just short of 1: in
        // an 800-row picture row 400 gets 0.5, an even mix, and the last row gets 799 / 800 =
        // 0.99875.
        const double t = double(y) / size.height();
        const QColor row = QColor::fromRgbF(top.redF() * (1 - t) + bottom.redF() * t,
                                            top.greenF() * (1 - t) + bottom.greenF() * t,
                                            top.blueF() * (1 - t) + bottom.blueF() * t);
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, row.rgb());
    }
    return image;
}

} // namespace

// One long session in a single program window. Qt Test runs the slots in the order they are
// declared, and many of them start from what the one before left: the stamp placed by
// editUndoneAndRedone is cropped, then hidden and deleted by the next two. Moving, removing or
// running a slot by itself can therefore break later ones. Steps from
// collageOfThreePicturesApplied on often open a picture of their own, which cuts that dependence.
class RoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void programStarts();
    void pictureOpened();
    void toolPickedFromTheToolBar();
    void editUndoneAndRedone();
    void imageCroppedOnTheCanvas();
    void objectHiddenAndDeletedFromTheLayerList();
    void exposureCorrectedAndUndone();
    void penStrokeDrawnAndUndone();
    void textTypedAndUndone();
    void screenshot();
    void filterAppliedAndSaved();
    void collageOfThreePicturesApplied();
    void newBlankPictureCreated();
    void pictureTurnedAndStraightenedFromTheRotatePanel();
    void areaSelectedAndRemovedOnTheCanvas();
    void stickerAndPictureFileAdded();
    void rectangleDrawnAndFilledFromTheShapesPanel();
    void penStrokeDrawnFromThePenPanel();
    void pictureResizedFromTheResizePanel();
    void croppedToWideFromTheCropPanel();
    void strokeBlurredFromTheBlurPanel();
    void textSizedFromTheTextPanelAndUndone();
    void opacityChangedFromTheSelectPanel();

private:
    // Shared by the last two steps, which each begin with a fresh picture so that objects and
    // history from earlier steps do not mix with theirs.
    void openSelectPanelRoadPicture(const QString &name);
    // Reads the footer anew at each call, so it can stand inside a QTRY macro and be asked again
    // until the footer has caught up with the document.
    QStringList footerTexts() const { return texts(m_program->page->findChild<MainFooter *>()); }

    // Holds the source pictures and whatever the steps save, and deletes them when the test object
    // goes. It is declared before m_program, so it is destroyed after it and the files outlast the
    // window that has them open.
    QTemporaryDir m_dir;
    // Empty until initTestCase has initialised the application; the slots use it without asking
    // whether it is set.
    std::unique_ptr<ProgramWindow> m_program;
};

// Prepares what the whole session relies on. Later steps count on these exact sizes: 1200 x 800
// for sunset.png when it is opened and when it is saved again, 300 x 300 for stamp.png when it is
// added as an object.
void RoadTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(picture(QSize(1200, 800), QColor(250, 180, 90), QColor(60, 90, 170)).save(m_dir.filePath("sunset.png")));
    QVERIFY(picture(QSize(300, 300), QColor(240, 240, 240), QColor(200, 40, 40)).save(m_dir.filePath("stamp.png")));
    // The application is initialised before the window is built on it. A failure here ends the
    // run, since Qt Test skips the other slots once initTestCase has failed.
    QVERIFY(app()->init());
    m_program.reset(new ProgramWindow);
    QVERIFY(m_program->page);
}

void RoadTest::programStarts()
{
    // The engine is checked first because the tool count and the two enabled buttons below depend
    // on it. A machine without working OpenGL then fails here with a clear message and not later
    // in the filter or exposure steps.
    OpenGLContext *engine = app()->openGLContext();
    QVERIFY(engine);
    QVERIFY2(!engine->hasError, "the filter engine needs OpenGL under the X server");
    // With the engine every tool has its panel, the filters and the enhancement too.
    QCOMPARE(m_program->page->findChild<SideBar *>()->tools().count(), 17);
    QVERIFY(toolButton(m_program->page, HotKey::KI_Filters)->isEnabled());
    QVERIFY(toolButton(m_program->page, HotKey::KI_Image_Enhancement)->isEnabled());

    // A fixed size, set before the window is shown, gives the later steps a known amount of room
    // for the side bar and the canvas, where they aim with the mouse.
    m_program->window->resize(1600, 900);
    QVERIFY(WidgetTest::showAndActivate(m_program->window));
    // The start page comes first, under the program's own name.
    QCOMPARE(m_program->currentPage(), static_cast<QWidget *>(m_program->window->homePage()));
    // The title is compared whole, version number included, here and again in pictureOpened. Both
    // lines have to change when the program's version does.
    QCOMPARE(m_program->title(), QString("Ворлин Фото Редактор 1.1.3"));
}

// Opens sunset.png by the start page's button and the file dialog, then checks the document, the
// page, the title and the canvas. It ends with the window active and free of dimming, which the
// next step needs for its first click.
void RoadTest::pictureOpened()
{
    const QString path = m_dir.filePath("sunset.png");
    // Declared before the watcher that is handed its address, so it outlives it. The watcher in
    // turn has to be in place before the click, because the dialog comes up in answer to that
    // click.
    bool asked = false;
    WhenFileDialogShown choose(pickFile(path, &asked));
    // value(0) gives a null pointer when the drop area has no buttons, so the check below fails
    // the step where at(0) would stop the program.
    CButton *open = m_program->window->homePage()->dropArea()->buttons().value(0);
    QVERIFY(open);
    QCOMPARE(open->text(), QString("Выбрать изображение"));
    WidgetTest::click(open);
    QTRY_VERIFY(asked);
    QVERIFY(document());
    // Both paths are cleaned before they are compared, so a doubled separator or a "." in one of
    // them does not count as a difference.
    QCOMPARE(QDir::cleanPath(document()->filePath()), QDir::cleanPath(path));
    QCOMPARE(document()->rootObject()->value(QLatin1String("Image")).value<QImage>().size(), QSize(1200, 800));
    QCOMPARE(m_program->currentPage(), static_cast<QWidget *>(m_program->page.data()));
    QVERIFY(m_program->page->isVisible());
    QCOMPARE(m_program->title(), QString("Ворлин Фото Редактор 1.1.3 - sunset.png"));
    QCOMPARE(WorkplaceView::instance()->renderEngine(), document()->scene());
    // No window manager gives the activation back after the dialog.
    m_program->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_program->window));
    // The dimming that covered the window during the dialog fades away, and
    // takes the clicks until it has.
    auto *dimming = m_program->window->findChild<COverlay *>();
    QVERIFY(dimming);
    QTRY_VERIFY(!dimming->isVisible());
}

// Picks a tool in both ways a user can, by its button and by its key, and checks that the
// document, the side bar and the button agree on the tool. The Select tool it ends with is what
// the next steps expect.
void RoadTest::toolPickedFromTheToolBar()
{
    CButton *crop = toolButton(m_program->page, HotKey::KI_Crop);
    QVERIFY(crop);
    WidgetTest::click(crop);
    QTRY_COMPARE(document()->tool(), Enums::Tool::Crop);
    auto *sideBar = m_program->page->findChild<SideBar *>();
    QCOMPARE(sideBar->currentTool(), int(Enums::Tool::Crop));
    // The side bar keeps its panels under the tool's enum value as an int, hence the casts here
    // and in the other steps.
    AbstractTool *panel = sideBar->tools().value(int(Enums::Tool::Crop));
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->title(), QString("Обрезка"));
    QVERIFY(crop->isChecked());

    // And back to selecting objects by its key.
    typeKey(Qt::Key_S);
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
    QVERIFY(toolButton(m_program->page, HotKey::KI_Select)->isChecked());
}

// Puts stamp.png on the photo, undoes that with the mouse and redoes it with the keyboard, so both
// ways into the history are covered. The stamp stays on the picture and is the object of the next
// two steps.
void RoadTest::editUndoneAndRedone()
{
    CButton *undo = barButton(m_program->page, "Отменить");
    CButton *redo = barButton(m_program->page, "Повторить");
    QVERIFY(!undo->isEnabled());

    // A picture placed on the photo: one undoable step.
    document()->addImageFromFile(m_dir.filePath("stamp.png"));
    // The new row is expected as soon as the call returns. The undo button is given time, as its
    // state may follow through the event loop.
    QCOMPARE(LayerWidget::instance()->count(), 1);
    QTRY_VERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    WidgetTest::click(undo);
    QTRY_COMPARE(LayerWidget::instance()->count(), 0);
    QVERIFY(redo->isEnabled());

    // Redo by Ctrl+Shift+Z. Once the only undone step is back there is nothing left to redo, so
    // the redo button has to go grey again.
    typeKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(LayerWidget::instance()->count(), 1);
    QVERIFY(!redo->isEnabled());
    QVERIFY(document()->isModified());
}

// Crops the stamp by mouse through its frame, applies the crop and undoes it. The uncropped stamp
// is left for objectHiddenAndDeletedFromTheLayerList.
void RoadTest::imageCroppedOnTheCanvas()
{
    // The picture placed by the edit before, picked with the mouse.
    WorkplaceView *view = WorkplaceView::instance();
    RenderEngine *scene = document()->scene();
    // Scene items come as plain QGraphicsItem pointers, so a dynamic_cast sorts out the image
    // items. The last match wins, which is enough with one picture placed.
    GraphicsImageItem *stamp = nullptr;
    for (QGraphicsItem *item : scene->items()) {
        if (auto *image = dynamic_cast<GraphicsImageItem *>(item))
            stamp = image;
    }
    QVERIFY(stamp);
    // Placing the picture may have left it selected. Clearing the current item first makes sure
    // that the comparison after the click is met by the click itself.
    scene->setCurrentItem(nullptr);
    // The middle is taken in the item's own coordinates, then mapped to the scene and on to the
    // view, so the click hits the picture wherever it lies and however the view is zoomed.
    const QPointF middle = stamp->mapToScene(QRectF(QPointF(0, 0), stamp->size()).center());
    WidgetTest::click(view->viewport(), view->mapFromScene(middle));
    QTRY_COMPARE(scene->currentItem(), stamp);

    // Its frame's crop button puts the crop frame and its bar on it.
    auto *frame = qobject_cast<ControlItem *>(scene->control(AbstractControl::ControlItemId));
    QTRY_VERIFY(frame->cropButton()->isVisible());
    WidgetTest::click(frame->cropButton());
    auto *crop = qobject_cast<ControlCrop *>(scene->control(AbstractControl::ControlCropId));
    // The frame's controls come up through the event loop, so visibility is waited for before the
    // mouse aims at a handle or at a button of the bar.
    QTRY_VERIFY(crop->isVisible());
    QVERIFY(crop->bar()->isVisible());

    // The top-left corner pulled in by a third of the picture.
    const QSizeF size = stamp->size();
    // Handle 4 of the resize frame is taken as the corner to pull; the drag below goes right and
    // down from it, which is inwards for the top-left corner.
    const QPointF corner = crop->resizeFrame()->dot(4)->scenePos();
    const QPoint from = view->mapFromScene(corner);
    const QPoint to = view->mapFromScene(corner + QPointF(size.width() / 3, size.height() / 3));
    QWidget *viewport = view->viewport();
    dragInSteps(viewport, from, to, 5);
    // Pulling in by a third leaves about two thirds: an item 300 wide keeps about 200, well under
    // the limit of 225. The gap between the two leaves room for rounding to view pixels.
    QTRY_VERIFY(crop->cropRect().width() < size.width() * 0.75);

    // A copy taken before the crop is applied. The QImage keeps its pixels when the item gets a
    // new image, so the old size is still there to compare with after the undo.
    const QImage whole = stamp->image();
    WidgetTest::click(crop->bar()->applyButton());
    QTRY_VERIFY(!crop->isVisible());
    QVERIFY(frame->isVisible());
    // Checks the image's own pixels and not the frame: applying the crop has to cut the stored
    // image in both directions, not just show less of it.
    const QSize cut = stamp->image().size();
    QVERIFY(cut.width() < whole.width() * 0.75 && cut.height() < whole.height() * 0.75);
    QCOMPARE(document()->commandManager()->mainStack()->undoText(), QStringLiteral("Crop Image object"));

    // One undo brings the whole picture back.
    WidgetTest::click(barButton(m_program->page, "Отменить"));
    QTRY_COMPARE(stamp->image().size(), whole.size());
    // The undo has to restore the item's size on the canvas as well as its image; one without the
    // other would show the picture stretched.
    QCOMPARE(stamp->size(), size);
}

// Works on the stamp through its row in the layer list. Hiding is checked to leave the undo
// history alone, while deleting has to be undoable and bring back the same item.
void RoadTest::objectHiddenAndDeletedFromTheLayerList()
{
    // Looks inside one row only, as the rows of several layers would carry buttons with the same
    // tooltips. It returns null when no tooltip matches.
    const auto rowButton = [](LayerItemWidget *row, const QString &toolTip) -> CButton * {
        for (CButton *button : row->findChildren<CButton *>()) {
            if (button->toolTip() == toolTip)
                return button;
        }
        return nullptr;
    };
    // Takes the first row found, which is the right one only while the list holds a single row. It
    // is a lambda because the row is looked up again after the undo, when the old pointer may no
    // longer be valid.
    const auto onlyRow = [] { return LayerWidget::instance()->findChild<LayerItemWidget *>(); };

    // The picture placed on the photo has its row, named after its file.
    QCOMPARE(LayerWidget::instance()->count(), 1);
    LayerItemWidget *row = onlyRow();
    QTRY_VERIFY(row->isVisible());
    const QStringList labels = texts(row);
    // The file is stamp.png, yet the row is expected to say "Stamp.png", with a capital first
    // letter.
    QVERIFY2(labels.contains("Stamp.png"), qPrintable(labels.join(", ")));
    // A QPointer turns null if the item is destroyed. The comparison after the undo therefore
    // shows that the very same item came back, not a new one built in its place.
    QPointer<GraphicsItem> item = row->object();
    QVERIFY(item && item->isVisible());

    // The eye hides it and shows it again, outside the history.
    const int steps = document()->commandManager()->mainStack()->count();
    CButton *eye = rowButton(row, "Переключить видимость");
    WidgetTest::click(eye);
    QTRY_VERIFY(!item->isVisible());
    WidgetTest::click(eye);
    QTRY_VERIFY(item->isVisible());
    // A third click on the eye leaves the item hidden on purpose: it is deleted while hidden, and
    // the undo below must nevertheless bring it back visible.
    WidgetTest::click(eye);
    QTRY_VERIFY(!item->isVisible());
    QCOMPARE(document()->commandManager()->mainStack()->count(), steps);

    // Deleted from its row: an undoable step, and undo brings the row back
    // with the picture shown.
    WidgetTest::click(rowButton(row, "Удалить"));
    QTRY_COMPARE(LayerWidget::instance()->count(), 0);
    QVERIFY(!document()->hasObjects());
    CButton *undo = barButton(m_program->page, "Отменить");
    QVERIFY(undo->isEnabled());
    WidgetTest::click(undo);
    QTRY_COMPARE(LayerWidget::instance()->count(), 1);
    QCOMPARE(onlyRow()->object(), item.data());
    QTRY_VERIFY(item->isVisible());
}

// Drags the exposure slider and checks the preview, the history and the undo. While the tool is
// on, the change shows in the enhancement layer's image; with the change undone, leaving the tool
// has to leave the document's picture exactly as it was.
void RoadTest::exposureCorrectedAndUndone()
{
    // Mean grey of a picture, from every fourth pixel of every fourth row to keep it quick. The
    // divisor counts the samples, rounded up: 1200 x 800 gives 300 x 200 = 60000, and 801 rows
    // would give 201, since row 800 is sampled too.
    const auto gray = [](const QImage &image) {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        double sum = 0;
        for (int y = 0; y < rgb.height(); y += 4)
            for (int x = 0; x < rgb.width(); x += 4)
                sum += qGray(rgb.pixel(x, y));
        return sum / ((rgb.height() + 3) / 4 * ((rgb.width() + 3) / 4));
    };
    GraphicsEnhancementLayer *layer = document()->scene()->enhancementLayer();
    const QImage before = document()->rootObject()->valueAs<QImage>(QLatin1String("Image"));

    WidgetTest::click(toolButton(m_program->page, HotKey::KI_Image_Enhancement));
    QTRY_COMPARE(document()->tool(), Enums::Tool::ImageEnhancement);
    AbstractTool *panel = m_program->page->findChild<SideBar *>()->tools().value(int(Enums::Tool::ImageEnhancement));
    QTRY_VERIFY(panel->isVisible());
    QVERIFY(layer->isVisible());

    IntSelector *exposure = captioned<IntSelector>(panel, "Экспозиция");
    QVERIFY(exposure);
    CSlider *bar = exposure->findChild<CSlider *>();
    // The handle must have stopped moving before the drag, or the mouse would press where it was
    // and not where it is.
    QTRY_VERIFY(bar->isVisible() && !bar->sliderButton()->geometryAnimation()->isRunning());

    // One drag of the handle, from 0 to +3.
    QUndoStack *history = document()->commandManager()->mainStack();
    // The index is used because the deletion undone in the previous step may still be on the
    // stack, so count() can be larger than the number of steps in force.
    const int done = history->index();
    dragHandle(bar, 0, 3, 1);
    QCOMPARE(exposure->value(), 3);
    QCOMPARE(history->index(), done + 1);
    // The count being equal to the index shows that the new step threw away whatever had been
    // undone before it.
    QCOMPARE(history->count(), done + 1);
    // The mean has to rise by more than 5 grey levels, so a change of rounding size does not pass
    // as a correction.
    QVERIFY(gray(layer->image()) > gray(before) + 5);

    WidgetTest::click(barButton(m_program->page, "Отменить"));
    QTRY_COMPARE(exposure->value(), 0);
    // QImage's comparison treats images of different formats as different even when they look the
    // same, so the layer's image is first converted to the format of the original.
    QCOMPARE(layer->image().convertToFormat(before.format()), before);

    // Back to selecting: the picture is as it was, and shown again.
    typeKey(Qt::Key_S);
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
    QVERIFY(!layer->isVisible());
    QCOMPARE(document()->rootObject()->valueAs<QImage>(QLatin1String("Image")), before);
}

// Draws one pen stroke and undoes it, with the layer's settings put in directly.
// penStrokeDrawnFromThePenPanel later does the same through the panel's own controls.
void RoadTest::penStrokeDrawnAndUndone()
{
    CButton *pen = toolButton(m_program->page, HotKey::KI_Pen_Tool);
    QVERIFY(pen);
    WidgetTest::click(pen);
    QTRY_COMPARE(document()->tool(), Enums::Tool::Pen);
    GraphicsPenLayer *layer = document()->scene()->penLayer();
    // What the pen panel gives the layer while its tool is on.
    layer->setValue(QLatin1String("Size"), 12);
    layer->setValue(QLatin1String("FillColor"), QColor(Qt::darkGreen));
    layer->setValue(QLatin1String("PenAllowed"), true);
    // The stamp from the earlier steps is still on the picture, so the undo is checked against
    // this remembered answer and not against "no objects".
    const bool hadObjects = document()->hasObjects();

    WorkplaceView *view = WorkplaceView::instance();
    QWidget *canvas = view->viewport();
    const QPoint from = view->mapFromScene(layer->mapToScene(QPointF(150, 600)));
    const QPoint to = view->mapFromScene(layer->mapToScene(QPointF(450, 650)));
    WidgetTest::drag(canvas, from, to);
    QCOMPARE(layer->strokes().size(), 1);
    // The midpoint of the stroke: from (150, 600) to (450, 650) it is (300, 625) in layer
    // coordinates. The factor turns that into a pixel of the layer's canvas, which can have a
    // different resolution.
    const QPointF middle = QPointF(300, 625) * layer->scale();
    QVERIFY(qAlpha(layer->canvas().toImage().pixel(middle.toPoint())) > 0);
    QVERIFY(document()->hasObjects());

    CButton *undo = barButton(m_program->page, "Отменить");
    QTRY_VERIFY(undo->isEnabled());
    WidgetTest::click(undo);
    QTRY_VERIFY(layer->strokes().isEmpty());
    QCOMPARE(document()->hasObjects(), hadObjects);
    // Takes back the permission given above, so the layer is not left ready to draw when the next
    // step clicks on the canvas.
    layer->setValue(QLatin1String("PenAllowed"), false);
}

// Clicks a text box onto the canvas, types into it and checks that undo and redo treat the box and
// its letters together. It is left on the picture.
void RoadTest::textTypedAndUndone()
{
    CButton *textTool = toolButton(m_program->page, HotKey::KI_Text);
    QVERIFY(textTool);
    WidgetTest::click(textTool);
    QTRY_COMPARE(document()->tool(), Enums::Tool::Text);
    const int rows = LayerWidget::instance()->count();

    WorkplaceView *view = WorkplaceView::instance();
    WidgetTest::click(view->viewport(), view->mapFromScene(QPointF(150, 150)));
    auto *text = qobject_cast<GraphicsTextItem *>(document()->scene()->currentItem());
    QVERIFY(text);
    QTRY_VERIFY(text->isEditing());
    // Typing goes to the widget with the focus, so the step stops here if there is none; keyClicks
    // needs a real widget to send its keys to.
    QVERIFY(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Hi"));
    QCOMPARE(text->text(), QStringLiteral("Hi"));
    QCOMPARE(LayerWidget::instance()->count(), rows + 1);

    // The box and its text are one step.
    WidgetTest::click(barButton(m_program->page, "Отменить"));
    QTRY_COMPARE(LayerWidget::instance()->count(), rows);
    // Undo takes the box off the scene without destroying it: the item is still read here and has
    // its text when the redo puts it back.
    QCOMPARE(text->scene(), nullptr);
    WidgetTest::click(barButton(m_program->page, "Повторить"));
    QTRY_COMPARE(LayerWidget::instance()->count(), rows + 1);
    QCOMPARE(text->text(), QStringLiteral("Hi"));
}

// The slot shares its name with the helper from roadsupport.h. Inside the class the plain name
// means the slot, which is why the helper is called as Road::screenshot throughout.
void RoadTest::screenshot()
{
    QTest::qWait(200);
    QVERIFY(Road::screenshot(m_program->window, "roadtest-editor.png"));
}

// Applies the black-and-white filter, follows the busy cursor while it works, then saves the
// result under a new name through the save dialog and checks the file, the document, the recent
// list and the footer.
void RoadTest::filterAppliedAndSaved()
{
    const QImage original = document()->rootObject()->value(QLatin1String("Image")).value<QImage>();
    // Makes sure the starting picture does not already pass the grey test, as otherwise the checks
    // after the filter would prove nothing.
    QVERIFY(!greyEdges(original));

    WidgetTest::click(toolButton(m_program->page, HotKey::KI_Filters));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Filters);
    auto *panel = qobject_cast<FilterTool *>(
        m_program->page->findChild<SideBar *>()->tools().value(int(Enums::Tool::Filters)));
    QVERIFY(panel && panel->isVisible());
    FilterWidget *tile = nullptr;
    // The tile is found by the name a user reads, with displayName turning the preset's name into
    // it. The match is on the Russian text, so a new translation has to be followed here.
    for (FilterWidget *candidate : panel->tiles()) {
        if (FilterWidget::displayName(candidate->preset()->name()) == QStringLiteral("Чёрно-белый"))
            tile = candidate;
    }
    QVERIFY(tile);
    QTRY_VERIFY(!tile->image().isNull());
    // The side bar makes room for the previews at their own size.
    QTRY_VERIFY(tile->width() >= tile->image().width());
    QTRY_VERIFY(panel->mapTo(m_program->window, QPoint(panel->width(), 0)).x() <= m_program->window->width());

    // The tile opens its bar; its button applies the filter.
    WidgetTest::click(tile, QPoint(tile->width() / 2, tile->height() / 3));
    // The apply button belongs to the bar that opens with the tile, so the tile has to be checked
    // and the button laid out with some width before it can be clicked.
    QTRY_VERIFY(tile->isChecked());
    CButton *apply = nullptr;
    for (CButton *button : tile->findChildren<CButton *>()) {
        if (button->text() == QStringLiteral("Применить фильтр"))
            apply = button;
    }
    QVERIFY(apply);
    QTRY_VERIFY(apply->isVisible() && apply->width() > 0);
    // The busy cursor stays until the canvas has painted the filtered picture.
    const qint64 originalKey = original.cacheKey();
    // One entry for each canvas paint that happens once the document holds a new picture, saying
    // whether the busy cursor was up. The key of the original tells old from new, so paints made
    // before the filter is done are left out.
    QList<bool> newPictureBusy;
    EventWatcher paints(document()->scene()->view()->viewport(), QEvent::Paint, [&newPictureBusy, originalKey] {
        if (document()->rootImage().cacheKey() != originalKey)
            newPictureBusy << busyCursorShown();
    });
    WidgetTest::click(apply);
    QTRY_VERIFY(greyEdges(document()->rootObject()->value(QLatin1String("Image")).value<QImage>()));
    QTRY_VERIFY(!newPictureBusy.isEmpty());
    // The first paint of the filtered picture has to happen under the busy cursor, and the next
    // line waits for the cursor to go. Together they rule out a cursor dropped too early and one
    // that stays.
    QVERIFY(newPictureBusy.constFirst());
    QTRY_VERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(greyEdges(document()->renderToPixmap(QRectF()).toImage()));
    QTRY_VERIFY(barButton(m_program->page, "Отменить")->isEnabled());
    QVERIFY(Road::screenshot(m_program->window, "roadtest-filtered.png"));

    // "Сохранить как…" by its key; the dialog is filled in as a user would.
    const QString target = m_dir.filePath("saved/sunset-bw.jpg");
    // Collects the class name of each dialog the program tries to run. At the end it must hold
    // SaveDialog and nothing else, so an unexpected question fails the step.
    QStringList shown;
    // Called in place of the user when a dialog is about to run. For the save dialog it returns -1
    // and leaves the work to the timer's callback; another dialog would be answered with 0.
    CDialog::setExecAnswer([&](CDialog *dialog) {
        shown << QString::fromLatin1(dialog->metaObject()->className());
        auto *save = qobject_cast<SaveDialog *>(dialog);
        if (!save)
            return 0;
        // A timer of zero fires once events are processed again, which is after this function has
        // returned and the dialog is running. With the dialog as its context, the callback is
        // dropped if the dialog is destroyed first.
        QTimer::singleShot(0, save, [save, this] {
            save->setFolder(m_dir.filePath("saved"));
            save->nameEdit()->setText("sunset-bw");
            save->formatCombo()->setCurrentData(QByteArray("JPEG"));
            QVERIFY(save->qualityCombo()->isEnabled());
            QTRY_VERIFY(!save->sizeLabel()->text().isEmpty());
            // The quality combo fades in as enabled.
            QTest::qWait(300);
            QVERIFY(Road::screenshot(save, "roadtest-savedialog.png"));
            // If the dialog is still up after done(2), done(1) closes it, so that the key press
            // which opened it can return and the test does not hang.
            save->done(2);
            if (save->isVisible())
                save->done(1);
        });
        return -1;
    });
    m_program->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_program->window));
    // The dialog runs inside this call, so everything in the callback above has happened by the
    // time it returns.
    QTest::keyClick(m_program->page, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // The function refers to locals of this step, so it is taken out as soon as the dialog is done
    // and cannot be called after they are gone.
    CDialog::setExecAnswer(nullptr);
    QCOMPARE(shown, QStringList{"SaveDialog"});

    QVERIFY(QFile::exists(target));
    const QImage saved(target);
    QCOMPARE(saved.size(), QSize(1200, 800));
    QVERIFY(greyEdges(saved));
    // Saving under a new name moves the document to the new file, and that file has to lead the
    // recent list.
    QCOMPARE(QDir::cleanPath(document()->filePath()), QDir::cleanPath(target));
    QCOMPARE(app()->recentsModel()->files().value(0).absoluteFilePath(), target);
    const QStringList footer = footerTexts();
    // The footer shows the name without its suffix. contains() on a string list compares whole
    // entries, so "sunset-bw.jpg" would not match.
    QVERIFY2(footer.contains("sunset-bw"), qPrintable(footer.join(", ")));
    QVERIFY(Road::screenshot(m_program->window, "roadtest-saved.png"));
}

// Fills three cells of a four-cell collage from files and merges it into the picture by leaving
// the tool. Single-coloured pictures let a pixel read from the result say which file ended up in
// which cell.
void RoadTest::collageOfThreePicturesApplied()
{
    // A photo of its own and three pictures for the cells, each one colour.
    const QString photo = m_dir.filePath("collage-photo.png");
    QVERIFY(picture(QSize(800, 600), QColor(30, 160, 90), QColor(20, 40, 60)).save(photo));
    const QList<QColor> colours = {QColor(220, 30, 30), QColor(250, 200, 20), QColor(120, 40, 200)};
    QStringList cellFiles;
    for (int i = 0; i < colours.size(); ++i) {
        QImage cellPicture(QSize(400, 300), QImage::Format_RGB32);
        cellPicture.fill(colours.at(i));
        cellFiles << m_dir.filePath(QString("collage-%1.png").arg(i));
        QVERIFY(cellPicture.save(cellFiles.last()));
    }

    // Opened by its key; a question about unsaved changes is answered "Нет".
    openPictureByKey(m_program->page, m_program->window, photo,
                     [](CDialog *dialog) { return qobject_cast<CDialogMessage *>(dialog) ? 1 : -1; });
    // Back from a dialog: the window active again and its dimming gone, which takes the clicks.
    const auto backFromDialog = [this] {
        // Used after each dialog of this step. The wait for the dimming matters most: a click sent
        // while it is still fading would be swallowed and the next cell would not ask for its
        // picture.
        m_program->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_program->window));
        QTRY_VERIFY(!m_program->window->findChild<COverlay *>()->isVisible());
    };
    backFromDialog();

    // The collage tool from the tool bar, and a template of four cells.
    WidgetTest::click(toolButton(m_program->page, HotKey::KI_Collage_Maker));
    QTRY_COMPARE(document()->tool(), Enums::Tool::CollageMaker);
    auto *panel = qobject_cast<CollageTool *>(
        m_program->page->findChild<SideBar *>()->tools().value(int(Enums::Tool::CollageMaker)));
    QVERIFY(panel && panel->isVisible());
    const QString preview = QStringLiteral(":/collage/preview/collage_01.png");
    // Only a direct child of the panel is accepted, so button groups deeper inside its other
    // widgets are passed over. The templates are told apart by the path of their preview.
    CButton *templateButton =
        panel->findChild<CButtonGroup *>(QString(), Qt::FindDirectChildrenOnly)->buttonByData(preview);
    QVERIFY(templateButton);
    // The template may lie outside the visible part of the list, where the mouse could not reach
    // it, so it is scrolled into view first.
    panel->findChild<CScrollArea *>()->ensureWidgetVisible(templateButton);
    QTRY_VERIFY(templateButton->isVisible());
    WidgetTest::click(templateButton);
    QTRY_COMPARE(panel->currentSetting().preview, preview);
    GraphicsCollageLayer *layer = document()->scene()->collageLayer();
    QVERIFY(layer);
    QTRY_VERIFY(layer->isVisible());
    // Four cells against three pictures: the last cell stays empty and the collage still has to
    // merge.
    QCOMPARE(layer->cellCount(), 4);

    // Each empty cell clicked on the canvas asks for its picture.
    WorkplaceView *view = WorkplaceView::instance();
    QList<QPointF> centres;
    // Cells are numbered from 1 here and files from 0, hence the i - 1. It also makes i the number
    // of pictures placed so far, which is what the collage stack's count is compared with.
    for (int i = 1; i <= cellFiles.size(); ++i) {
        CollageItem *cell = layer->cell(i);
        const QPointF centre = cell->clip()->sceneBoundingRect().center();
        // Stored relative to the layer's top-left corner, because the merged picture begins there.
        // One scene unit is taken as one pixel of the result.
        centres << centre - layer->sceneBoundingRect().topLeft();
        bool asked = false;
        WhenFileDialogShown choose(pickFile(cellFiles.at(i - 1), &asked));
        WidgetTest::click(view->viewport(), view->mapFromScene(centre));
        QTRY_VERIFY(asked);
        QTRY_VERIFY(cell->hasPixmap());
        // Each picture adds one step to the collage's own stack. The main history stays as it is
        // until the merge.
        QCOMPARE(document()->commandManager()->collageStack()->count(), i);
        backFromDialog();
    }
    QTRY_VERIFY(barButton(m_program->page, "Отменить")->isEnabled());
    QTest::qWait(200);
    QVERIFY(Road::screenshot(m_program->window, "roadtest-collage.png"));

    // Leaving the tool asks to merge the collage: "Да" makes it the picture.
    QStringList questions;
    // Answers the merge question with 2, which is "Да", and keeps its text for the check below. A
    // dialog of another kind gets 0 and shows up in the list by its class name.
    CDialog::setExecAnswer([&questions](CDialog *dialog) {
        auto *box = qobject_cast<CDialogMessage *>(dialog);
        questions << (box ? box->messageLabel()->text() : QString::fromLatin1(dialog->metaObject()->className()));
        return box ? 2 : 0;
    });
    const int steps = document()->commandManager()->mainStack()->count();
    WidgetTest::click(toolButton(m_program->page, HotKey::KI_Select));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
    CDialog::setExecAnswer(nullptr);
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions.first().contains("объединить слои и создать коллаж"));
    // However many pictures were placed, the merge counts as a single step of the main history.
    QCOMPARE(document()->commandManager()->mainStack()->count(), steps + 1);
    QCOMPARE(panel->currentSetting().preview, Application::defaultCollageSetting().preview);

    const QImage made = document()->rootObject()->value(QLatin1String("Image")).value<QImage>();
    QVERIFY(qAbs(made.width() - 3264) <= 2 && qAbs(made.height() - 3264) <= 2);
    for (int i = 0; i < colours.size(); ++i) {
        // Reads a little off the middle of each cell, 40 pixels right and down, still in the part
        // its picture covers.
        const QColor seen = made.pixelColor(centres.at(i).toPoint() + QPoint(40, 40));
        // Red and blue are enough to tell the three colours apart. The closest pair in red is 220
        // and 250, which is 30 apart, so a tolerance of 8 cannot take one for the other.
        QVERIFY2(qAbs(seen.red() - colours.at(i).red()) < 8 && qAbs(seen.blue() - colours.at(i).blue()) < 8,
                 qPrintable(seen.name()));
    }
    QVERIFY(document()->isModified());
}

// Makes a new white 1280 x 800 picture from the file menu, working the dialog while it runs. The
// collage left unsaved changes behind, so a question about them can come first.
void RoadTest::newBlankPictureCreated()
{
    // The file menu's first row; unsaved changes are left unsaved.
    QStringList shown;
    // A message box gets 1, which lets the changes go. The new picture dialog gets -1 and is
    // worked by the timer's callback; anything else is answered with 0.
    CDialog::setExecAnswer([&shown](CDialog *dialog) {
        shown << QString::fromLatin1(dialog->metaObject()->className());
        if (qobject_cast<CDialogMessage *>(dialog))
            return 1;
        auto *newImage = qobject_cast<NewImageDialog *>(dialog);
        if (!newImage)
            return 0;
        // Runs once the dialog is processing events. The checks in here leave just the callback
        // when they fail, not the whole step.
        QTimer::singleShot(0, newImage, [newImage] {
            QTRY_VERIFY(newImage->isVisible());
            CButton *preset = nullptr;
            for (CButton *row : newImage->findChild<CComboBase *>()->menu()->findChildren<CButton *>()) {
                if (row->text() == QStringLiteral("1280x800 px"))
                    preset = row;
            }
            QVERIFY(preset);
            // The row is checked directly without opening the list. The combo then has to take
            // over its text, which shows that the choice arrived.
            preset->setChecked(true);
            QTRY_COMPARE(newImage->findChild<CComboBase *>()->currentText(), QStringLiteral("1280x800 px"));
            CButton *white = newImage->findChild<ColorSelector *>()
                                 ->findChild<CButtonGroup *>()
                                 ->buttonByData(QColor(Qt::white));
            QVERIFY(white);
            WidgetTest::click(white);
            // Waits until the dialog's own image is white before the dialog is confirmed, so the
            // colour is part of the picture that gets created.
            QTRY_COMPARE(newImage->image().pixelColor(10, 10), QColor(Qt::white));
            QTest::qWait(200);
            QVERIFY(Road::screenshot(newImage, "roadtest-newimage.png"));
            // Confirmed by a click on the dialog's button and not by calling done(), so the
            // button's own path is tested as well.
            WidgetTest::click(qobject_cast<CButton *>(newImage->button(2)));
        });
        return -1;
    });
    m_program->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_program->window));
    CButtonMenuItem *fileMenu = nullptr;
    for (CButtonMenuItem *button : m_program->page->findChild<MainToolBar *>()->findChildren<CButtonMenuItem *>()) {
        if (button->text() == QStringLiteral("Файл"))
            fileMenu = button;
    }
    QVERIFY(fileMenu);
    WidgetTest::click(fileMenu);
    CButton *newFile = nullptr;
    for (CButton *row : fileMenu->menu()->findChildren<CButton *>()) {
        if (row->text() == QStringLiteral("Новый файл"))
            newFile = row;
    }
    QVERIFY(newFile);
    QTRY_VERIFY(newFile->isVisible());
    WidgetTest::click(newFile);
    // The answer function stays in place until the new document is there, since the dialogs come
    // up on the way to it.
    QTRY_VERIFY(document()->isNewImageFile());
    CDialog::setExecAnswer(nullptr);
    // Asks for the dialog among the others and does not compare the whole list, as the question
    // about unsaved changes may stand before it.
    QVERIFY(shown.contains("NewImageDialog"));

    const QImage blank = document()->rootObject()->value(QLatin1String("Image")).value<QImage>();
    QCOMPARE(blank.size(), QSize(1280, 800));
    QCOMPARE(blank.pixelColor(640, 400), QColor(Qt::white));
    QVERIFY(QFileInfo(document()->filePath()).fileName().startsWith("New_image_"));
    QVERIFY(m_program->title().contains("New_image_"));
    // Nothing was done to it, and the program asks to save it all the same.
    QVERIFY(document()->isModified());
    QVERIFY(Road::screenshot(m_program->window, "roadtest-newpicture.png"));
}

// Turns a picture to the right, straightens it by 8 degrees and undoes both, one step at a time.
// The 600 x 400 shape makes the quarter turn visible in the size alone.
void RoadTest::pictureTurnedAndStraightenedFromTheRotatePanel()
{
    const QString path = m_dir.filePath("selarea-turn.png");
    QVERIFY(picture(QSize(600, 400), QColor(230, 200, 60), QColor(40, 60, 120)).save(path));
    openPictureByKey(m_program->page, m_program->window, path);
    const auto rootImage = [] { return document()->rootObject()->valueAs<QImage>(QLatin1String("Image")); };
    QCOMPARE(rootImage().size(), QSize(600, 400));

    WidgetTest::click(toolButton(m_program->page, HotKey::KI_Rotate));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Flip);
    AbstractTool *panel = m_program->page->findChild<SideBar *>()->tools().value(int(Enums::Tool::Flip));
    QTRY_VERIFY(panel->isVisible());
    QCOMPARE(panel->title(), QString("Поворот и отражение"));
    // Its own buttons: turn left, turn right, mirror across, mirror down, apply.
    const QList<CButton *> buttons = panel->findChildren<CButton *>(QString(), Qt::FindDirectChildrenOnly);
    // The buttons are used by position, so the count is checked first: a button added to the panel
    // fails here and does not quietly shift the ones clicked below.
    QCOMPARE(buttons.size(), 5);
    CButton *apply = buttons.at(4);
    QCOMPARE(apply->text(), QString("Применить"));
    QVERIFY(!apply->isEnabled());

    QUndoStack *history = document()->commandManager()->mainStack();
    const int done = history->index();
    WidgetTest::click(buttons.at(1));
    // A quarter turn swaps the sides, from 600 x 400 to 400 x 600.
    QTRY_COMPARE(rootImage().size(), QSize(400, 600));
    QCOMPARE(history->index(), done + 1);
    QTRY_VERIFY2(footerTexts().contains("400x600"), qPrintable(footerTexts().join(", ")));

    // Straightened by 8 degrees: one more step, and the angle starts over.
    auto *angle = panel->findChild<IntSelector *>();
    QVERIFY(angle);
    angle->setIntValue(8);
    QVERIFY(apply->isEnabled());
    QTest::qWait(300);
    QVERIFY(Road::screenshot(m_program->window, "roadtest-rotateflip.png"));
    // Taken with the angle set but not yet applied, so it is the picture after the turn alone. The
    // first undo below has to return exactly to it.
    const QImage turned = rootImage();
    WidgetTest::click(apply);
    QTRY_COMPARE(history->index(), done + 2);
    QVERIFY(history->undoText().endsWith(QStringLiteral("Straighten")));
    // Straightening keeps the size, so only the comparison of pixels on the next line shows that
    // something happened.
    QCOMPARE(rootImage().size(), QSize(400, 600));
    QVERIFY(rootImage() != turned);
    // The angle goes back to 0 and the button goes grey, so a second click cannot straighten the
    // same picture twice.
    QCOMPARE(angle->value(), 0);
    QVERIFY(!apply->isEnabled());

    CButton *undo = barButton(m_program->page, "Отменить");
    WidgetTest::click(undo);
    QTRY_COMPARE(history->index(), done + 1);
    QCOMPARE(rootImage(), turned);
    WidgetTest::click(undo);
    QTRY_COMPARE(rootImage().size(), QSize(600, 400));
    typeKey(Qt::Key_S);
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
}

// Selects a rectangle on the canvas, removes it and undoes the removal. The picture as it was at
// the start is kept for comparing single pixels inside and outside the area.
void RoadTest::areaSelectedAndRemovedOnTheCanvas()
{
    const QString path = m_dir.filePath("selarea-area.png");
    QVERIFY(picture(QSize(800, 600), QColor(90, 200, 120), QColor(200, 90, 60)).save(path));
    openPictureByKey(m_program->page, m_program->window, path);
    const auto rootImage = [] { return document()->rootObject()->valueAs<QImage>(QLatin1String("Image")); };
    const QImage before = rootImage();

    WidgetTest::click(toolButton(m_program->page, HotKey::KI_Selection_Area));
    QTRY_COMPARE(document()->tool(), Enums::Tool::SelectionArea);
    AbstractTool *panel = m_program->page->findChild<SideBar *>()->tools().value(int(Enums::Tool::SelectionArea));
    QTRY_VERIFY(panel->isVisible());
    auto *area = qobject_cast<ControlAreaSelection *>(
        document()->scene()->control(AbstractControl::ControlAreaSelectionId));
    QVERIFY(area);
    // The drag below is expected to give a rectangle, so the step makes sure that this is the kind
    // of selection in force.
    QCOMPARE(area->selectionType(), int(Enums::RectangleSelection));

    // A drag over the picture draws the rectangle and brings its bar.
    WorkplaceView *view = WorkplaceView::instance();
    QWidget *canvas = view->viewport();
    const QPoint from = view->mapFromScene(QPointF(200, 150));
    const QPoint to = view->mapFromScene(QPointF(500, 400));
    dragInSteps(canvas, from, to, 6);
    QTRY_VERIFY(area->isBarVisible());
    // The drag spans (200, 150) to (500, 400), a box of 300 x 250. The selection must cover the
    // box shrunk by 10 units on each side and lie within the one grown by 10, which leaves room
    // for rounding when scene points become view pixels.
    const QRectF selected = area->path().boundingRect();
    QVERIFY(selected.contains(QRectF(210, 160, 280, 230)));
    QVERIFY(QRectF(190, 140, 320, 270).contains(selected));

    QUndoStack *history = document()->commandManager()->mainStack();
    const int done = history->index();
    WidgetTest::click(area->bar()->removeButton());
    QTRY_COMPARE(history->index(), done + 1);
    QVERIFY(history->undoText().endsWith(QStringLiteral("Remove Area")));
    QVERIFY(!area->isVisible());
    // (350, 275) is the middle of the selected box and has to be fully transparent. (100, 100)
    // lies outside it and must keep its colour.
    QCOMPARE(qAlpha(rootImage().pixel(350, 275)), 0);
    QCOMPARE(rootImage().pixel(100, 100), before.pixel(100, 100));
    QTest::qWait(300);
    QVERIFY(Road::screenshot(m_program->window, "roadtest-removedarea.png"));

    WidgetTest::click(barButton(m_program->page, "Отменить"));
    QTRY_COMPARE(history->index(), done);
    // The colour inside the area comes back with the undo, so the step has kept the removed pixels
    // and not just the selection's outline.
    QCOMPARE(rootImage().pixel(350, 275), before.pixel(350, 275));
    typeKey(Qt::Key_S);
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
}

// Adds a sticker and a picture file from the same panel. What was added is found by comparing the
// scene's objects before and after, so it does not matter what else lies on the picture.
void RoadTest::stickerAndPictureFileAdded()
{
    // A picture of its own, opened as the gallery opens one.
    const QString photo = m_dir.filePath("sunset.png");
    app()->openImage(photo, false);
    QTRY_COMPARE(m_program->currentPage(), static_cast<QWidget *>(m_program->page.data()));
    QCOMPARE(QDir::cleanPath(document()->filePath()), QDir::cleanPath(photo));
    // No dimming left over from an earlier dialog takes the clicks.
    backToTheWindow(m_program->window);
    // Lists the document objects behind the scene's items. Items without an object are passed
    // over, and an object met through several items is listed once, so that the difference between
    // two lists is exactly what was added.
    const auto placedObjects = [] {
        QList<GraphicsObject *> objects;
        for (QGraphicsItem *item : document()->scene()->items()) {
            auto *graphics = dynamic_cast<GraphicsItem *>(item);
            if (graphics && graphics->object() && !objects.contains(graphics->object()))
                objects << graphics->object();
        }
        return objects;
    };
    // Takes visible buttons only, because the panel has more than one page and a button on a
    // hidden page cannot be clicked.
    const auto panelButton = [](QWidget *panel, const QString &text) -> CButton * {
        for (CButton *button : panel->findChildren<CButton *>()) {
            if (button->text() == text && button->isVisible())
                return button;
        }
        return nullptr;
    };

    WidgetTest::click(toolButton(m_program->page, HotKey::KI_Add_Image));
    QTRY_COMPARE(document()->tool(), Enums::Tool::AddImage);
    AbstractTool *panel = m_program->page->findChild<SideBar *>()->tools().value(int(Enums::Tool::AddImage));
    QTRY_VERIFY(panel->isVisible());
    const int rows = LayerWidget::instance()->count();

    // A sticker from the grid.
    QList<GraphicsObject *> before = placedObjects();
    QTRY_VERIFY(panelButton(panel, "Стикеры"));
    WidgetTest::click(panelButton(panel, "Стикеры"));
    CButton *crown = nullptr;
    // The button is looked up again at each try, as the sticker page may not be up yet at the
    // first one.
    QTRY_VERIFY((crown = panel->findChild<CButtonGroup *>()->buttonByData(QStringLiteral(":/svg/stickers/crown.svg")))
                && crown->isVisible());
    WidgetTest::click(crown);
    QTRY_COMPARE(LayerWidget::instance()->count(), rows + 1);
    QList<GraphicsObject *> added = placedObjects();
    for (GraphicsObject *object : before)
        added.removeAll(object);
    // Exactly one object may remain once the earlier ones are taken out: an addition that made two
    // would fail here.
    QCOMPARE(added.size(), 1);
    QCOMPARE(added.first()->value(QLatin1String("SourcePath")).toString(), QString(":/svg/stickers/crown.svg"));
    // Back on the choice page.
    QTRY_VERIFY(panelButton(panel, "Изображение"));

    // A picture file, chosen in the file dialog.
    before = placedObjects();
    const QString stamp = m_dir.filePath("stamp.png");
    bool asked = false;
    WhenFileDialogShown choose(pickFile(stamp, &asked));
    WidgetTest::click(panelButton(panel, "Изображение"));
    QTRY_VERIFY(asked);
    QTRY_COMPARE(LayerWidget::instance()->count(), rows + 2);
    added = placedObjects();
    for (GraphicsObject *object : before)
        added.removeAll(object);
    QCOMPARE(added.size(), 1);
    // QFileInfo compares the files the paths stand for, so the same file written in another way
    // still counts as equal.
    QCOMPARE(QFileInfo(added.first()->value(QLatin1String("SourcePath")).toString()), QFileInfo(stamp));
    QCOMPARE(added.first()->valueAs<QImage>(QLatin1String("Image")).size(), QSize(300, 300));
    backToTheWindow(m_program->window);
    QVERIFY(Road::screenshot(m_program->window, "roadtest-addimage.png"));

    // Each is a step of its own.
    WidgetTest::click(barButton(m_program->page, "Отменить"));
    // One undo takes away the picture file and leaves the sticker, so the two additions were not
    // merged into one step.
    QTRY_COMPARE(LayerWidget::instance()->count(), rows + 1);
}

// Draws a rectangle with the shapes panel, changes its fill and checks that drawing and filling
// are separate steps: the undo at the end touches the colour and leaves the shape.
void RoadTest::rectangleDrawnAndFilledFromTheShapesPanel()
{
    backToTheWindow(m_program->window);
    // Finds a colour selector by the caption next to it, since the panel can hold more than one.
    // It returns null when no caption matches.
    const auto colourSelector = [](QWidget *panel, const QString &caption) -> ColorSelector * {
        for (ColorSelector *selector : panel->findChildren<ColorSelector *>()) {
            const CWidgetText *label = selector->findChild<CWidgetText *>();
            if (label && label->text() == caption)
                return selector;
        }
        return nullptr;
    };
    // Starts from the Select tool whatever the step before left on, so the click below is a real
    // change of tool.
    document()->setTool(Enums::Tool::Select);
    WidgetTest::click(toolButton(m_program->page, HotKey::KI_Draw_Tool));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Draw);
    AbstractTool *panel = m_program->page->findChild<SideBar *>()->tools().value(int(Enums::Tool::Draw));
    QTRY_VERIFY(panel->isVisible());
    CButton *rectangle = panel->findChild<CButtonGroup *>()->buttonByData(QVariant::fromValue(Enums::RectangleDrawing));
    WidgetTest::click(rectangle);
    QTRY_COMPARE(document()->drawingType(), Enums::RectangleDrawing);

    // Dragged out over the picture: one new row and one step.
    QUndoStack *history = document()->commandManager()->mainStack();
    const int rows = LayerWidget::instance()->count();
    // Undone steps of earlier edits go with the next one: count by the index.
    const int steps = history->index();
    WorkplaceView *view = WorkplaceView::instance();
    GraphicsItem *root = document()->scene()->rootItem();
    // The points are given in the root item's coordinates and mapped from there, so the drag lands
    // on the picture even if the root item is not at the scene's origin.
    const QPoint from = view->mapFromScene(root->mapToScene(QPointF(200, 200)));
    const QPoint to = view->mapFromScene(root->mapToScene(QPointF(600, 500)));
    QWidget *canvas = view->viewport();
    dragInSteps(canvas, from, to, 5);
    QTRY_COMPARE(LayerWidget::instance()->count(), rows + 1);
    GraphicsItem *shape = document()->scene()->currentItem();
    QVERIFY(shape);
    QCOMPARE(shape->drawingType(), Enums::RectangleDrawing);
    QCOMPARE(history->index(), steps + 1);
    QCOMPARE(document()->selectedObject(), shape->object());

    // Its fill from the panel's colour pop-up.
    ColorSelector *fill = colourSelector(panel, "Цвет заливки");
    QVERIFY(fill && fill->isVisible());
    const QColor before = shape->object()->value(QLatin1String("FillColor")).value<QColor>();
    // Emits the dialog's signal as if a colour had been picked, without opening the pop-up. The
    // shape has to take the colour at once, as the next line does not wait.
    emit fill->findChild<ColorDialog *>()->colorSelected(QColor(Qt::red));
    QCOMPARE(shape->object()->value(QLatin1String("FillColor")).value<QColor>(), QColor(Qt::red));
    QCOMPARE(history->index(), steps + 2);

    // The change is one step of its own: undone and redone whole.
    WidgetTest::click(barButton(m_program->page, "Отменить"));
    QTRY_COMPARE(shape->object()->value(QLatin1String("FillColor")).value<QColor>(), before);
    WidgetTest::click(barButton(m_program->page, "Повторить"));
    QTRY_COMPARE(shape->object()->value(QLatin1String("FillColor")).value<QColor>(), QColor(Qt::red));
    // The index is back at two steps, drawing and filling, so undo and redo have added none of
    // their own.
    QCOMPARE(history->index(), steps + 2);
    QCOMPARE(LayerWidget::instance()->count(), rows + 1);
    typeKey(Qt::Key_S);
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
}

// Draws with thickness and colour set in the pen panel, which shows that the panel's values reach
// the layer. The layer must also allow drawing while the tool is on and stop allowing it
// afterwards.
void RoadTest::penStrokeDrawnFromThePenPanel()
{
    backToTheWindow(m_program->window);
    document()->setTool(Enums::Tool::Select);
    WidgetTest::click(toolButton(m_program->page, HotKey::KI_Pen_Tool));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Pen);
    AbstractTool *panel = m_program->page->findChild<SideBar *>()->tools().value(int(Enums::Tool::Pen));
    QTRY_VERIFY(panel->isVisible());
    GraphicsPenLayer *layer = document()->scene()->penLayer();
    QVERIFY(layer->isPenAllowed());

    // A thin dark green pen, set in the panel.
    IntSelector *thickness = nullptr;
    // The panel may have several number selectors, so the right one is picked by its caption.
    for (IntSelector *selector : panel->findChildren<IntSelector *>()) {
        const CWidgetText *label = selector->findChild<CWidgetText *>();
        if (label && label->text() == QString("Толщина"))
            thickness = selector;
    }
    QVERIFY(thickness);
    thickness->setIntValue(12);
    emit panel->findChild<ColorSelector *>()->findChild<ColorDialog *>()->colorSelected(QColor(Qt::darkGreen));

    const int strokes = layer->strokes().size();
    WorkplaceView *view = WorkplaceView::instance();
    QWidget *canvas = view->viewport();
    const QPoint from = view->mapFromScene(layer->mapToScene(QPointF(150, 300)));
    const QPoint to = view->mapFromScene(layer->mapToScene(QPointF(450, 340)));
    dragInSteps(canvas, from, to, 5);
    QCOMPARE(layer->strokes().size(), strokes + 1);
    QCOMPARE(layer->strokes().last().width, 12.0);
    // Half way from (150, 300) to (450, 340), brought to the canvas's resolution.
    const QPointF middle = QPointF(300, 320) * layer->scale();
    const QColor drawn = layer->canvas().toImage().pixelColor(middle.toPoint());
    // Qt's dark green is (0, 128, 0), so the pixel has to be nearly opaque and clearly greener
    // than red. The margins leave room for smoothing.
    QVERIFY2(drawn.alpha() > 200 && drawn.green() > drawn.red() + 50, qPrintable(drawn.name(QColor::HexArgb)));

    WidgetTest::click(barButton(m_program->page, "Отменить"));
    QTRY_COMPARE(layer->strokes().size(), strokes);
    // Leaving the panel leaves the canvas to the other tools.
    typeKey(Qt::Key_S);
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
    QVERIFY(!layer->isPenAllowed());
}

// Halves the picture by typing a width, checks that the height follows, applies it and undoes it.
// The footer is checked next to the image, as it is where the user reads the size.
void RoadTest::pictureResizedFromTheResizePanel()
{
    backToTheWindow(m_program->window);
    document()->setTool(Enums::Tool::Select);
    const QSize size = document()->rootObject()->value(QLatin1String("Image")).value<QImage>().size();
    const QString sizeText = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    QVERIFY2(footerTexts().contains(sizeText), qPrintable(footerTexts().join(", ")));

    WidgetTest::click(toolButton(m_program->page, HotKey::KI_Resize));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Resize);
    AbstractTool *panel = m_program->page->findChild<SideBar *>()->tools().value(int(Enums::Tool::Resize));
    QTRY_VERIFY(panel->isVisible());
    const QList<PESpinBox *> boxes = panel->findChildren<PESpinBox *>();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(0)->value(), size.width());

    // Half the width typed in; the height follows the picture's ratio.
    const int width = size.width() / 2;
    // Worked out from the old ratio and rounded: a 1200 x 800 picture gives 600 and then 600 * 800
    // / 1200 = 400.
    const int height = qRound(width * double(size.height()) / size.width());
    WidgetTest::click(boxes.at(0));
    QTRY_VERIFY(boxes.at(0)->hasFocus());
    // Selects the old number so that typing replaces it; otherwise the digits would be added to
    // those already in the box.
    QTest::keyClick(boxes.at(0), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(boxes.at(0), QString::number(width));
    QTest::keyClick(boxes.at(0), Qt::Key_Return);
    QCOMPARE(boxes.at(0)->value(), width);
    // Only the width was typed, so this value can come from nothing but the kept ratio.
    QCOMPARE(boxes.at(1)->value(), height);

    CButton *apply = nullptr;
    for (CButton *button : panel->findChildren<CButton *>()) {
        if (button->text() == QString("Применить"))
            apply = button;
    }
    QVERIFY(apply && apply->isEnabled());
    WidgetTest::click(apply);
    const QString newSize = QStringLiteral("%1x%2").arg(width).arg(height);
    QTRY_VERIFY2(footerTexts().contains(newSize), qPrintable(footerTexts().join(", ")));
    QCOMPARE(document()->rootObject()->value(QLatin1String("Image")).value<QImage>().size(), QSize(width, height));
    QVERIFY(!apply->isEnabled());
    QVERIFY(Road::screenshot(m_program->window, "roadtest-resized.png"));

    // One undo gives the picture its size back.
    WidgetTest::click(barButton(m_program->page, "Отменить"));
    QTRY_VERIFY2(footerTexts().contains(sizeText), qPrintable(footerTexts().join(", ")));
    QCOMPARE(document()->rootObject()->value(QLatin1String("Image")).value<QImage>().size(), size);
    WidgetTest::click(toolButton(m_program->page, HotKey::KI_Select));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
}

// Crops a photo to 16:9 from the proportion list. The cropped picture stays open and is the one
// the blur step works on.
void RoadTest::croppedToWideFromTheCropPanel()
{
    // A 4000 x 3000 photo opened from the file menu's key; unsaved changes are let go.
    const QString path = m_dir.filePath("wide.png");
    {
        // The block lets go of the photo once it is saved: at four bytes a pixel, 4000 x 3000
        // takes 48 MB, which need not be held while the program loads its own copy.
        QImage photo(4000, 3000, QImage::Format_RGB32);
        QPainter painter(&photo);
        QLinearGradient gradient(0, 0, 0, 3000);
        gradient.setColorAt(0, QColor(200, 220, 250));
        // Two stops almost on top of each other, at 0.5 and 0.5001, make a hard edge between light
        // and dark half way down, at row 1500.
        gradient.setColorAt(0.5, QColor(200, 220, 250));
        gradient.setColorAt(0.5001, QColor(30, 60, 20));
        gradient.setColorAt(1, QColor(30, 60, 20));
        painter.fillRect(photo.rect(), gradient);
        // The painter has to be finished before the image is saved, as it may still be drawing on
        // it until then.
        painter.end();
        QVERIFY(photo.save(path));
    }
    openPictureByKey(m_program->page, m_program->window, path);

    WidgetTest::click(toolButton(m_program->page, HotKey::KI_Crop));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Crop);
    AbstractTool *panel = m_program->page->findChild<SideBar *>()->tools().value(int(Enums::Tool::Crop));
    QTRY_VERIFY(panel->isVisible());

    // 16:9 from the proportion combo's list.
    auto *combo = panel->findChild<CComboBase *>();
    QVERIFY(combo);
    WidgetTest::click(combo);
    QTRY_VERIFY(combo->menu()->isVisible());
    CButton *wide = nullptr;
    for (CButton *row : combo->menu()->findChildren<CButton *>()) {
        if (row->text() == QString("16:9"))
            wide = row;
    }
    QVERIFY(wide);
    QTRY_VERIFY(wide->isVisible());
    WidgetTest::click(wide);
    QTRY_COMPARE(combo->currentText(), QString("16:9"));
    auto *frame = qobject_cast<ControlCrop *>(document()->scene()->control(AbstractControl::ControlCropId));
    // The full width of 4000 allows a height of 4000 * 9 / 16 = 2250. The 750 rows left over are
    // split evenly, so the frame starts at row 375.
    QTRY_COMPARE(frame->cropRect(), QRectF(0, 375, 4000, 2250));

    CButton *apply = nullptr;
    for (CButton *button : panel->findChildren<CButton *>()) {
        if (button->text() == QString("Применить"))
            apply = button;
    }
    QVERIFY(apply);
    QTRY_VERIFY(apply->isEnabled());
    WidgetTest::click(apply);
    QTRY_COMPARE(document()->rootObject()->valueAs<QImage>(QLatin1String("Image")).size(), QSize(4000, 2250));
    const QStringList footer = footerTexts();
    QVERIFY2(footer.contains("4000x2250"), qPrintable(footer.join(", ")));
    QVERIFY(!apply->isEnabled());
    QVERIFY(barButton(m_program->page, "Отменить")->isEnabled());
    QTest::qWait(300);
    QVERIFY(Road::screenshot(m_program->window, "roadtest-cropped.png"));
}

// Blurs a stroke across the picture and checks that it gets into the image when the tool is left,
// without touching pixels far from it.
void RoadTest::strokeBlurredFromTheBlurPanel()
{
    // Objects left on the picture are kept out of the blur.
    QStringList asked;
    // Answers the question that can come when the picture has objects on it, and counts how often
    // it was asked.
    CDialog::setExecAnswer([&](CDialog *dialog) {
        asked << QString::fromLatin1(dialog->metaObject()->className());
        return 1;
    });
    WidgetTest::click(toolButton(m_program->page, HotKey::KI_Blur));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Blur);
    CDialog::setExecAnswer(nullptr);
    // With objects there has to be exactly one question and without them none, so the step holds
    // whatever the earlier ones left on the picture.
    QCOMPARE(asked.size(), document()->hasObjects() ? 1 : 0);
    AbstractTool *panel = m_program->page->findChild<SideBar *>()->tools().value(int(Enums::Tool::Blur));
    QTRY_VERIFY(panel->isVisible());
    QCOMPARE(panel->title(), QString("Инструмент «Размытие»"));

    // A stroke across the picture's middle, where the two colours meet.
    const QImage before = document()->rootObject()->valueAs<QImage>(QLatin1String("Image"));
    GraphicsBlurLayer *layer = document()->scene()->blurLayer();
    WorkplaceView *view = WorkplaceView::instance();
    const QSize size = before.size();
    // The stroke has to follow the edge between the two colours, since blurring an even area would
    // change nothing. After the crop that edge is at row 1500 - 375 = 1125, half of 2250, and the
    // stroke runs from column 800 to 3200.
    const QPoint from = view->mapFromScene(layer->mapToScene(QPointF(size.width() * 0.2, size.height() / 2.0)));
    const QPoint to = view->mapFromScene(layer->mapToScene(QPointF(size.width() * 0.8, size.height() / 2.0)));
    QWidget *canvas = view->viewport();
    dragInSteps(canvas, from, to, 5);
    // The whole drag is one element of the layer, not one for each move of the mouse.
    QCOMPARE(layer->elements().size(), 1);
    QTRY_VERIFY(barButton(m_program->page, "Отменить")->isEnabled());

    // Leaving the tool puts the stroke into the picture.
    typeKey(Qt::Key_S);
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
    const QImage after = document()->rootObject()->valueAs<QImage>(QLatin1String("Image"));
    QCOMPARE(after.size(), size);
    QVERIFY(after != before);
    // A pixel in the corner, far from the stroke, must be untouched.
    QCOMPARE(after.pixel(2, 2), before.pixel(2, 2));
    QVERIFY(!layer->object()->value(QLatin1String("BlurAllowed")).toBool());
}

// Saves a 900 x 600 gradient under the given name and opens it, then gets the window ready for
// clicks. A failed check in here leaves this helper only, so the calling step runs on and fails at
// its own checks.
void RoadTest::openSelectPanelRoadPicture(const QString &name)
{
    const QString path = m_dir.filePath(name);
    QVERIFY(picture(QSize(900, 600), QColor(200, 220, 240), QColor(40, 60, 120)).save(path));
    app()->openImage(path, false);
    QTRY_COMPARE(QDir::cleanPath(document()->filePath()), QDir::cleanPath(path));
    backToTheWindow(m_program->window);
}

// Types a text, changes its size in the panel and undoes that. Unlike textTypedAndUndone, the undo
// here has to take back the setting alone.
void RoadTest::textSizedFromTheTextPanelAndUndone()
{
    openSelectPanelRoadPicture("text-road.png");

    WidgetTest::click(toolButton(m_program->page, HotKey::KI_Text));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Text);
    auto *panel = qobject_cast<TextTool *>(
        m_program->page->findChild<SideBar *>()->tools().value(int(Enums::Tool::Text)));
    QVERIFY(panel && panel->isVisible());
    QCOMPARE(panel->title(), QString("Инструмент «Текст»"));
    QTRY_VERIFY(panel->textPanel()->isVisible());

    WorkplaceView *view = WorkplaceView::instance();
    WidgetTest::click(view->viewport(), view->mapFromScene(QPointF(200, 200)));
    auto *text = qobject_cast<GraphicsTextItem *>(document()->scene()->currentItem());
    QVERIFY(text);
    QTRY_VERIFY(text->isEditing() && QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Hello"));
    QCOMPARE(text->text(), QStringLiteral("Hello"));
    const int rows = LayerWidget::instance()->count();

    // The size picked in the panel goes to the text being typed.
    const QLatin1String size("Size");
    // Kept as the QVariant it comes as, so the undo is held to the exact value and type the text
    // had before.
    const QVariant before = text->object()->value(size);
    QUndoStack *history = document()->commandManager()->mainStack();
    const int done = history->count();
    panel->textPanel()->setValue(size, 36);
    // The text is still being edited here, and the size has to reach it at once without the
    // editing being ended first.
    QCOMPARE(text->object()->value(size).toInt(), 36);
    QCOMPARE(history->count(), done + 1);

    // Undo takes the size back and leaves the text.
    WidgetTest::click(barButton(m_program->page, "Отменить"));
    QTRY_COMPARE(text->object()->value(size), before);
    // The letters, the box in the scene and its row all have to outlast the undo: the size is a
    // step apart from the typing before it.
    QCOMPARE(text->text(), QStringLiteral("Hello"));
    QCOMPARE(text->scene(), document()->scene());
    QCOMPARE(LayerWidget::instance()->count(), rows);
    panel->textPanel()->setValue(size, before);

    WidgetTest::click(toolButton(m_program->page, HotKey::KI_Select));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
}

// Draws a rectangle, selects it and drags its opacity from 100 to 50. The drag passes many values
// but must leave one step in the history.
void RoadTest::opacityChangedFromTheSelectPanel()
{
    openSelectPanelRoadPicture("select-road.png");
    WorkplaceView *view = WorkplaceView::instance();
    QWidget *canvas = view->viewport();

    // A rectangle dragged out with the shapes tool.
    WidgetTest::click(toolButton(m_program->page, HotKey::KI_Draw_Tool));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Draw);
    // What the shapes panel sets when its rectangle is picked.
    document()->setDrawingType(Enums::RectangleDrawing);
    const QPoint from = view->mapFromScene(QPointF(300, 200));
    const QPoint to = view->mapFromScene(QPointF(550, 400));
    dragInSteps(canvas, from, to, 4);
    // A QPointer, so a shape destroyed along the way is noticed as null by the check below.
    QPointer<GraphicsItem> shape = document()->scene()->currentItem();
    QVERIFY(shape);
    QCOMPARE(shape->drawingType(), Enums::RectangleDrawing);

    // Picked with the select tool, it is named in the select panel.
    WidgetTest::click(toolButton(m_program->page, HotKey::KI_Select));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
    // The click goes to the middle of the shape's box on the scene, so it picks the shape wherever
    // the drag put it.
    WidgetTest::click(canvas, view->mapFromScene(shape->sceneBoundingRect().center()));
    QTRY_COMPARE(document()->selectedObject(), shape->object());
    auto *panel = qobject_cast<SelectItemTool *>(
        m_program->page->findChild<SideBar *>()->tools().value(int(Enums::Tool::Select)));
    QVERIFY(panel && panel->isVisible());
    QCOMPARE(panel->shownTitle(), QString("Настройки объекта \"%1\"").arg(shape->object()->name()));

    IntSelector *opacity = captioned<IntSelector>(panel, "Непрозрачность");
    QVERIFY(opacity);
    CSlider *bar = opacity->findChild<CSlider *>();
    // The side bar widens for the settings, and the handle settles.
    QWidget *settings = panel->provider()->currentPanel();
    QWidget *window = m_program->window;
    // The panel has to reach its full width and lie wholly inside the window. Until then the
    // slider is still moving, and a drag would miss the handle.
    QTRY_VERIFY(settings->width() >= settings->sizeHint().width()
                && settings->mapTo(window, QPoint(settings->width(), 0)).x() <= window->width());
    QTRY_VERIFY(!bar->sliderButton()->geometryAnimation()->isRunning());

    // One drag of the handle, from 100 down to 50: one undo step.
    const QLatin1String key("Opacity");
    QCOMPARE(shape->object()->value(key).toInt(), 100);
    QUndoStack *history = document()->commandManager()->mainStack();
    const int done = history->count();
    dragHandle(bar, 100, 50, -5);
    QCOMPARE(opacity->value(), 50);
    QCOMPARE(shape->object()->value(key).toInt(), 50);
    // The count grows by one however many values the handle went through, so the changes of a
    // single drag are gathered into one command.
    QCOMPARE(history->count(), done + 1);
    QVERIFY(Road::screenshot(m_program->window, "roadtest-selectpanel.png"));

    WidgetTest::click(barButton(m_program->page, "Отменить"));
    // Back to 100 with one undo. The shape itself is still there to be asked, as its drawing was
    // an earlier step.
    QTRY_COMPARE(shape->object()->value(key).toInt(), 100);
}

// The test class is declared in a source file and not in a header, so the code that moc generates
// for its Q_OBJECT has to be included below, after the class is complete.
ROAD_TEST_MAIN(RoadTest)

#include "tst_roadtest.moc"
