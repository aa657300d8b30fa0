// The whole road, as a user walks it over one folder of pictures: open a
// photo from the start page, filter it, correct its light, draw and write on
// it, crop it, save it under a new name, find it in the gallery, turn and
// delete pictures there, come back, and try to close with an unsaved edit.
// Each step leaves a screenshot in the build folder.

#include "roadsupport.h"

#include "app/application.h"
#include "app/hotkey.h"
#include "app/mainwindow.h"
#include "app/recentsmodel.h"
#include "canvas/layers/graphicsenhancementlayer.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "dialogs/save/savedialog.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "document/items/graphicstextitem.h"
#include "pages/editor/editorpage.h"
#include "pages/editor/mainfooter.h"
#include "pages/editor/maintoolbar.h"
#include "pages/editor/sidebar.h"
#include "pages/gallery/grid/listview.h"
#include "pages/gallery/grid/selectimagewidget.h"
#include "pages/gallery/librarypage.h"
#include "pages/gallery/viewer/viewimagebar.h"
#include "pages/gallery/viewer/viewimagewidget.h"
#include "pages/home/homepage.h"
#include "pages/home/mainhomewidget.h"
#include "pages/layers/layerwidget.h"
#include "toolpanels/abstracttool.h"
#include "toolpanels/filters/filtertool.h"
#include "toolpanels/filters/filterwidget.h"
#include "toolpanels/selectors/colorselector.h"
#include "toolpanels/selectors/intselector.h"
#include "dialogs/color/colordialog.h"
#include "canvas/controls/abstractcontrol.h"
#include "canvas/controls/controlcrop.h"
#include "document/graphicsitem.h"
#include "document/graphicsrootitem.h"
#include "pages/layers/layeritemwidget.h"
#include "uilib/widgets/cbuttongroup.h"
#include "toolpanels/widgets/shrinkablebutton.h"
#include "uilib/animation/canimationgeom.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttonmenuitem.h"
#include "uilib/widgets/ccombobase.h"
#include "uilib/widgets/clinedit.h"
#include "uilib/widgets/cslider.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/widgets/sliderbutton_p.h"
#include "uilib/windows/cdialog.h"
#include "uilib/windows/ctitlebar.h"
#include "uilib/windows/cwindowmenu.h"
#include "uilib/widgets/cscrollarea.h"

#include "../src/pages/gallery/testpictures.h"
#include "../src/widgettest.h"

#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUndoStack>

#include <memory>

using namespace Road;

// Drives one running program through the nine steps in the order their slots are declared, which
// is the order Qt Test runs them, and each step starts from what the one before it left. The
// document carries the state: the picture goes grey, gains a rectangle and a text as layers 1 and
// 2, shrinks from 4000x3000 to 4000x2250 and is saved, so a step moved, removed or run alone finds
// the wrong picture, undo history or layer count. The gallery steps rely in the same way on the
// files written at the start plus the saved one. Widgets are found by their Russian captions, so
// the interface has to run in Russian.
class RoadWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void photoOpenedFromTheStartPage();
    void blackAndWhiteApplied();
    void exposureCorrectedAndUndone();
    void rectangleDrawnAndFilled();
    void textTypedSizedAndUndone();
    void croppedToSixteenByNine();
    void savedAsJpegUnderANewName();
    void galleryShowsTurnsAndDeletes();
    void closingAsksAndEscapeKeepsTheEdit();

private:
    QString file(const QString &name) const { return m_dir->filePath(name); }
    SideBar *sideBar() const { return m_program->page->findChild<SideBar *>(); }
    // A tool without a panel gives a null pointer, so callers pass tools that the side bar really
    // has.
    AbstractTool *panel(Enums::Tool tool) const { return sideBar()->tools().value(int(tool)); }
    // Searched for by its caption ("Undo") at each call, so no pointer is kept between steps.
    CButton *undoButton() const { return buttonNamed(m_program->page->findChild<MainToolBar *>(), "Отменить"); }
    // The picture as the document holds it, not what the canvas shows. Light corrections are read
    // from the enhancement layer instead, and the canvas may lag behind.
    QImage rootImage() const { return document()->rootObject()->valueAs<QImage>(QLatin1String("Image")); }
    void pickTool(int shortcut, Enums::Tool tool);
    void dragOnCanvas(const QPointF &from, const QPointF &to);
    CButton *pickFromCombo(CComboBase *combo, const QString &row);

    // The pictures folder the gallery lists; the trash is the desktop's, under
    // the test's own home.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir, so it is destroyed first: the program is gone before the temporary
    // folder is removed from under it.
    std::unique_ptr<ProgramWindow> m_program;
};

// Writes the pictures before the program starts, then starts it once for all steps. Four files are
// made here; with the one saved later the gallery counts five, so a picture added here changes the
// counts in galleryShowsTurnsAndDeletes().
void RoadWalk::initTestCase()
{
    // QTemporaryDir does not create missing parent folders, so Pictures has to exist first.
    QVERIFY(QDir::home().mkpath(QStringLiteral("Pictures")));
    m_dir.reset(new QTemporaryDir(QDir::homePath() + QStringLiteral("/Pictures/walk-XXXXXX")));
    QVERIFY(m_dir->isValid());
    // The photo, a portrait the camera stored lying on its side, a picture
    // with see-through pixels and a small animation.
    QVERIFY(TestPictures::write(file("harbour.jpg"), TestPictures::gradient(QSize(4000, 3000), 30), 92));
    // Stored as 1200x800 with orientation tag 6, so a reader that obeys the tag shows it as
    // 800x1200.
    QVERIFY(TestPictures::writeOrientedJpeg(file("portrait.jpg"), TestPictures::halves(QSize(1200, 800)), 6));
    // Format_ARGB32 keeps colours unmultiplied by alpha, which is the form qRgba() gives to
    // setPixel() below.
    QImage glass(640, 480, QImage::Format_ARGB32);
    glass.fill(Qt::transparent);
    // A block of 320x240 in the middle, x 160 to 479 and y 120 to 359, with alpha 200 of 255;
    // around it the picture stays fully transparent.
    for (int y = 120; y < 360; ++y)
        for (int x = 160; x < 480; ++x)
            glass.setPixel(x, y, qRgba(30, 160, 90, 200));
    QVERIFY(glass.save(file("glass.png")));
    QVERIFY(TestPictures::writeGif(file("wave.gif"), QSize(64, 48), {Qt::red, Qt::blue, Qt::green}, {10, 10, 10}));

    QVERIFY(app()->init());
    m_program.reset(new ProgramWindow);
    QVERIFY(m_program->window && m_program->page);
    QVERIFY(showProgram(m_program->window));
}

// Runs after each step, failed ones too. A failing QVERIFY leaves its step at once and skips the
// reset at its end, and the answers set there hold references to that step's local variables,
// which must not be called once the step is over.
void RoadWalk::cleanup()
{
    CDialog::setExecAnswer(nullptr);
}

// Clicks the tool's button, found by its shortcut, and waits until both the document and the side
// bar have changed over. A failed check in here returns only from this helper: the failure is
// recorded, but the calling step goes on.
void RoadWalk::pickTool(int shortcut, Enums::Tool tool)
{
    CButton *button = toolButton(m_program->page, shortcut);
    QVERIFY(button);
    WidgetTest::click(button);
    QTRY_COMPARE(document()->tool(), tool);
    QTRY_VERIFY(panel(tool)->isVisible());
}

// A drag between two points of the picture, in its own pixels.
void RoadWalk::dragOnCanvas(const QPointF &from, const QPointF &to)
{
    // The points go from the root item to the scene and from there to the viewport, so a caller's
    // coordinates hold at any zoom or scroll position. Both ends are worked out before the drag
    // begins. Viewport positions are whole pixels, so on a picture shown smaller than its size the
    // ends land only near the points asked for.
    WorkplaceView *view = WorkplaceView::instance();
    GraphicsItem *root = document()->scene()->rootItem();
    const QPoint start = view->mapFromScene(root->mapToScene(from));
    const QPoint end = view->mapFromScene(root->mapToScene(to));
    QWidget *canvas = view->viewport();
    dragInSteps(canvas, start, end, 5);
}

// Opens the combo's list and clicks the row.
CButton *RoadWalk::pickFromCombo(CComboBase *combo, const QString &row)
{
    // The combo may lie below the visible part of its panel, where a click would miss it. The
    // nearest scroll area above it is moved to show it; a combo outside a scroll area is clicked
    // where it is.
    for (QWidget *up = combo->parentWidget(); up; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(up)) {
            area->ensureWidgetVisible(combo);
            break;
        }
    }
    QTest::qWait(50);
    WidgetTest::click(combo);
    // qWaitFor() is used because the QTRY macros return without a value, which a function
    // returning a pointer cannot do. A list that does not open in time gives null, and the
    // callers' QVERIFY fails on it.
    if (!QTest::qWaitFor([combo] { return combo->menu()->isVisible(); }))
        return nullptr;
    // The row's text has to match in full. With two equal rows the later one is taken, as the loop
    // does not stop at a match.
    CButton *found = nullptr;
    for (CButton *button : combo->menu()->findChildren<CButton *>()) {
        if (button->text() == row)
            found = button;
    }
    if (!found || !QTest::qWaitFor([found] { return found->isVisible(); }))
        return nullptr;
    // A long list scrolls by itself, so the row is brought into view as well before it is clicked.
    if (auto *area = combo->menu()->scrollArea())
        area->ensureWidgetVisible(found);
    QTest::qWait(50);
    WidgetTest::click(found);
    // Callers use the result only as a sign of success.
    return found;
}

void RoadWalk::photoOpenedFromTheStartPage()
{
    // Both sides are cast to QWidget * because QCOMPARE needs the same type on each side.
    QCOMPARE(m_program->currentPage(), static_cast<QWidget *>(m_program->window->homePage()));
    QVERIFY(screenshot(m_program->window, "roadwalk-1-start.png"));

    // Set when the file dialog has really been shown, so the wait below tells an answered dialog
    // from a click that did nothing.
    bool asked = false;
    // Has to be in place before the click, as the dialog opens in answer to it.
    WhenFileDialogShown choose(pickFile(file("harbour.jpg"), &asked));
    CButton *open = m_program->window->homePage()->dropArea()->buttons().value(0);
    QVERIFY(open);
    WidgetTest::click(open);
    QTRY_VERIFY(asked);
    QTRY_COMPARE(m_program->currentPage(), static_cast<QWidget *>(m_program->page.data()));
    QCOMPARE(rootImage().size(), QSize(4000, 3000));
    backToTheWindow(m_program->window);

    auto *footer = m_program->page->findChild<MainFooter *>();
    // The footer shows the name without its suffix, and the size as a text of its own.
    QTRY_VERIFY(texts(footer).contains("harbour"));
    QVERIFY(texts(footer).contains("4000x3000"));

    // The file menu's recent list names it first.
    CButtonMenuItem *menuButton = m_program->page->findChild<MainToolBar *>()->findChild<CButtonMenuItem *>();
    QVERIFY(menuButton);
    WidgetTest::click(menuButton);
    QTRY_VERIFY(menuButton->menu()->isVisible());
    // "Recent files" is a submenu of the file menu. Its rows are read without opening it.
    CButtonMenuItem *recent = nullptr;
    for (CButtonMenuItem *item : menuButton->menu()->findChildren<CButtonMenuItem *>()) {
        if (item->text() == QStringLiteral("Последние файлы"))
            recent = item;
    }
    QVERIFY(recent && recent->isEnabled());
    const QList<CButton *> rows = recent->menu()->findChildren<CButton *>();
    QVERIFY(!rows.isEmpty());
    QCOMPARE(rows.first()->text(), QStringLiteral("harbour.jpg"));
    QVERIFY(screenshot(m_program->window, "roadwalk-1-menu.png"));
    // The menu has to be gone before the next screenshot, which would otherwise show it over the
    // picture.
    QTest::keyClick(menuButton->menu(), Qt::Key_Escape);
    QTRY_VERIFY(!menuButton->menu()->isVisible());
    // value(0) gives an empty QFileInfo when the list is empty, so the comparison fails instead of
    // reading past the end. The paths are cleaned so that two spellings of one path compare equal.
    QCOMPARE(QDir::cleanPath(app()->recentsModel()->files().value(0).absoluteFilePath()),
             QDir::cleanPath(file("harbour.jpg")));
    QVERIFY(screenshot(m_program->window, "roadwalk-1-opened.png"));
}

void RoadWalk::blackAndWhiteApplied()
{
    // The starting point: a coloured picture with nothing to undo. Without it the grey picture and
    // the enabled undo button further down would prove nothing about the filter.
    QVERIFY(!greyEdges(rootImage()));
    QVERIFY(!undoButton()->isEnabled());
    pickTool(HotKey::KI_Filters, Enums::Tool::Filters);
    auto *filters = qobject_cast<FilterTool *>(panel(Enums::Tool::Filters));
    FilterWidget *tile = nullptr;
    for (FilterWidget *candidate : filters->tiles()) {
        // Compared by the name shown to the user ("Black and white"), which displayName() makes
        // from the preset's own name.
        if (FilterWidget::displayName(candidate->preset()->name()) == QStringLiteral("Чёрно-белый"))
            tile = candidate;
    }
    QVERIFY(tile);
    // The tile's preview arrives after the panel is shown.
    QTRY_VERIFY(!tile->image().isNull());
    WidgetTest::click(tile, QPoint(tile->width() / 2, tile->height() / 3));
    QTRY_VERIFY(tile->isChecked());
    CButton *apply = buttonNamed(tile, QStringLiteral("Применить фильтр"));
    QVERIFY(apply);
    // Being visible is not enough: a button still without width has no area to click.
    QTRY_VERIFY(apply->isVisible() && apply->width() > 0);
    WidgetTest::click(apply);
    // The filter works on twelve million pixels, hence 20 seconds instead of the usual five.
    QTRY_VERIFY_WITH_TIMEOUT(greyEdges(rootImage()), 20000);
    QTRY_VERIFY(undoButton()->isEnabled());

    // What the canvas shows is grey too, once it has caught up.
    const auto shownMiddle = [] {
        // Takes the middle half of the canvas in each direction and leaves out what surrounds the
        // picture. A viewport of 1000x800 gives the 500x400 pixels that start at 250,200.
        const QImage shown = WorkplaceView::instance()->viewport()->grab().toImage();
        return shown.copy(shown.rect().adjusted(shown.width() / 4, shown.height() / 4, -shown.width() / 4,
                                                -shown.height() / 4));
    };
    QTRY_VERIFY(greyEdges(shownMiddle()));
    QVERIFY(screenshot(m_program->window, "roadwalk-2-black-and-white.png"));
}

void RoadWalk::exposureCorrectedAndUndone()
{
    // The correction is looked for in this layer's image, while the document's root image is
    // expected to be the same at the end as at the start.
    GraphicsEnhancementLayer *layer = document()->scene()->enhancementLayer();
    const QImage before = rootImage();
    pickTool(HotKey::KI_Image_Enhancement, Enums::Tool::ImageEnhancement);
    auto *exposure = captioned<IntSelector>(panel(Enums::Tool::ImageEnhancement), QStringLiteral("Экспозиция"));
    QVERIFY(exposure);
    CSlider *bar = exposure->findChild<CSlider *>();
    // The handle slides into place when the panel opens. A drag begun during that animation would
    // aim at a place the handle has already left.
    QTRY_VERIFY(bar->isVisible() && !bar->sliderButton()->geometryAnimation()->isRunning());

    QUndoStack *history = document()->commandManager()->mainStack();
    // The index counts the steps done, so comparing it shows how many undo steps an action made,
    // whatever came before it.
    const int done = history->index();
    dragHandle(bar, 0, 3, 1);
    QCOMPARE(exposure->value(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(meanGray(layer->image()) > meanGray(before) + 5, 20000);
    // The whole drag from 0 to 3 makes one step, so a single undo takes it back.
    QCOMPARE(history->index(), done + 1);
    QVERIFY(screenshot(m_program->window, "roadwalk-3-exposure.png"));

    WidgetTest::click(undoButton());
    QTRY_COMPARE(exposure->value(), 0);
    QCOMPARE(history->index(), done);
    // QImage's comparison fails on different formats even when the pixels agree, so the layer's
    // image is converted to the root image's format first.
    QTRY_COMPARE(layer->image().convertToFormat(before.format()), before);

    // Leaves the tool through the Select shortcut, and the root image must not have taken on the
    // undone correction.
    QTest::keyClick(m_program->page, Qt::Key_S);
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
    QCOMPARE(rootImage(), before);
}

void RoadWalk::rectangleDrawnAndFilled()
{
    pickTool(HotKey::KI_Draw_Tool, Enums::Tool::Draw);
    AbstractTool *shapes = panel(Enums::Tool::Draw);
    // The button is found by the drawing type attached to it, which does not depend on its place
    // in the group.
    WidgetTest::click(shapes->findChild<CButtonGroup *>()->buttonByData(QVariant::fromValue(Enums::RectangleDrawing)));
    QTRY_COMPARE(document()->drawingType(), Enums::RectangleDrawing);

    QUndoStack *history = document()->commandManager()->mainStack();
    const int steps = history->index();
    // A shape of 1200x600 picture pixels. It lies between rows 1000 and 1600, well inside rows 375
    // to 2625 that the later crop keeps.
    dragOnCanvas(QPointF(600, 1000), QPointF(1800, 1600));
    // The photo itself is not counted as a layer: the first shape makes the count 1.
    QTRY_COMPARE(LayerWidget::instance()->count(), 1);
    GraphicsItem *shape = document()->scene()->currentItem();
    QVERIFY(shape);
    QCOMPARE(shape->drawingType(), Enums::RectangleDrawing);
    QCOMPARE(history->index(), steps + 1);

    // The fill colour chosen in the panel's colour pop-up: a step of its own.
    auto *fill = captioned<ColorSelector>(shapes, QStringLiteral("Цвет заливки"));
    QVERIFY(fill && fill->isVisible());
    const QColor before = shape->object()->value(QLatin1String("FillColor")).value<QColor>();
    // The selector's own dialog object gives the signal, as if a colour had been chosen, so no
    // window has to be opened. The new colour is checked at once, without waiting.
    emit fill->findChild<ColorDialog *>()->colorSelected(QColor(200, 30, 30));
    QCOMPARE(shape->object()->value(QLatin1String("FillColor")).value<QColor>(), QColor(200, 30, 30));
    QCOMPARE(history->index(), steps + 2);
    // Only the fill is undone. The drawing stays, at steps + 1, so the shape pointer may still be
    // used.
    WidgetTest::click(undoButton());
    QTRY_COMPARE(shape->object()->value(QLatin1String("FillColor")).value<QColor>(), before);
    QCOMPARE(history->index(), steps + 1);
    // "Redo" brings the fill back, and the picture goes on to the next steps with the red
    // rectangle as its one layer.
    WidgetTest::click(buttonNamed(m_program->page->findChild<MainToolBar *>(), "Повторить"));
    QTRY_COMPARE(shape->object()->value(QLatin1String("FillColor")).value<QColor>(), QColor(200, 30, 30));
    QCOMPARE(LayerWidget::instance()->count(), 1);
    QVERIFY(screenshot(m_program->window, "roadwalk-4-rectangle.png"));
}

void RoadWalk::textTypedSizedAndUndone()
{
    pickTool(HotKey::KI_Text, Enums::Tool::Text);
    WorkplaceView *view = WorkplaceView::instance();
    GraphicsItem *root = document()->scene()->rootItem();
    // A click at this point adds a text item and makes it the current one; the point is also
    // inside the later crop.
    WidgetTest::click(view->viewport(), view->mapFromScene(root->mapToScene(QPointF(2400, 1800))));
    auto *text = qobject_cast<GraphicsTextItem *>(document()->scene()->currentItem());
    QVERIFY(text);
    // The keys below go to whichever widget has the focus, so there has to be one before typing
    // starts.
    QTRY_VERIFY(text->isEditing() && QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Harbour"));
    QCOMPARE(text->text(), QStringLiteral("Harbour"));
    QTRY_COMPARE(LayerWidget::instance()->count(), 2);
    // Gathers the texts of all the layer rows; the new layer is expected to be labelled with what
    // was typed.
    QStringList labels;
    for (LayerItemWidget *row : LayerWidget::instance()->findChildren<LayerItemWidget *>())
        labels << texts(row);
    QVERIFY2(labels.contains(QStringLiteral("Harbour")), qPrintable(labels.join(", ")));

    // A bigger size from the panel's size list, then undone.
    const QLatin1String size("Size");
    // The panel has several combos, and the size list is told from the others by what it shows: a
    // size of 24 is looked for as "24 пт" (points).
    const int before = text->object()->value(size).toInt();
    CComboBase *sizes = nullptr;
    for (CComboBase *combo : panel(Enums::Tool::Text)->findChildren<CComboBase *>()) {
        if (combo->currentText() == QStringLiteral("%1 пт").arg(before))
            sizes = combo;
    }
    QVERIFY(sizes);
    QUndoStack *history = document()->commandManager()->mainStack();
    const int done = history->index();
    QVERIFY(pickFromCombo(sizes, QStringLiteral("72 пт")));
    QTRY_COMPARE(text->object()->value(size).toInt(), 72);
    QCOMPARE(history->index(), done + 1);
    QVERIFY(screenshot(m_program->window, "roadwalk-5-text.png"));
    // One undo takes back the size alone: the typed text and both layers stay.
    WidgetTest::click(undoButton());
    QTRY_COMPARE(text->object()->value(size).toInt(), before);
    QCOMPARE(text->text(), QStringLiteral("Harbour"));
    QCOMPARE(LayerWidget::instance()->count(), 2);
    QTest::keyClick(m_program->page, Qt::Key_S);
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
}

void RoadWalk::croppedToSixteenByNine()
{
    pickTool(HotKey::KI_Crop, Enums::Tool::Crop);
    AbstractTool *crop = panel(Enums::Tool::Crop);
    auto *combo = crop->findChild<CComboBase *>();
    QVERIFY(combo);
    QVERIFY(pickFromCombo(combo, QStringLiteral("16:9")));
    QTRY_COMPARE(combo->currentText(), QStringLiteral("16:9"));
    auto *frame = qobject_cast<ControlCrop *>(document()->scene()->control(AbstractControl::ControlCropId));
    // The full width is kept and the height becomes 4000 * 9 / 16 = 2250. The remaining 750 rows
    // are shared between top and bottom, so the frame starts at 375.
    QTRY_COMPARE(frame->cropRect(), QRectF(0, 375, 4000, 2250));
    CButton *apply = buttonNamed(crop, QStringLiteral("Применить"));
    QVERIFY(apply);
    QTRY_VERIFY(apply->isEnabled());
    WidgetTest::click(apply);
    QTRY_COMPARE_WITH_TIMEOUT(rootImage().size(), QSize(4000, 2250), 20000);
    QTRY_VERIFY(texts(m_program->page->findChild<MainFooter *>()).contains("4000x2250"));
    // Cropping changes the picture's size but keeps the rectangle and the text as separate layers.
    QCOMPARE(LayerWidget::instance()->count(), 2);
    QTest::qWait(300);
    QVERIFY(screenshot(m_program->window, "roadwalk-6-cropped.png"));
    QTest::keyClick(m_program->page, Qt::Key_S);
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
}

void RoadWalk::savedAsJpegUnderANewName()
{
    const QSize size(4000, 2250);
    QCOMPARE(rootImage().size(), size);
    const QString target = file("harbour-road.jpg");
    QStringList shown;
    // Called when a dialog is about to run. Returning -1 lets the save dialog really run, so that
    // it can be filled in; for another kind of dialog 0 is the answer, and its class name in the
    // list makes the check below fail.
    CDialog::setExecAnswer([&](CDialog *dialog) {
        shown << QString::fromLatin1(dialog->metaObject()->className());
        auto *save = qobject_cast<SaveDialog *>(dialog);
        if (!save)
            return 0;
        // Queued now and run by the dialog's own event loop, once it is up. With the dialog as
        // context object, the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, save, [save, this] {
            save->setFolder(m_dir->path());
            save->nameEdit()->setText("harbour-road");
            save->formatCombo()->setCurrentData(QByteArray("JPEG"));
            // The expected file size appears some time after the format is chosen.
            QTRY_VERIFY(!save->sizeLabel()->text().isEmpty());
            QVERIFY(screenshot(save, "roadwalk-7-save-dialog.png"));
            save->done(2);
            // If the first call leaves the dialog open, the second ends it; until it closes, the
            // key press that opened it does not return.
            if (save->isVisible())
                save->done(1);
        });
        return -1;
    });
    backToTheWindow(m_program->window);
    // The dialog opens and closes within this call, so the local variables captured by reference
    // are still there, and the results can be checked right after it.
    QTest::keyClick(m_program->page, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    CDialog::setExecAnswer(nullptr);
    // Exactly one dialog: the new name must not raise a further question.
    QCOMPARE(shown, QStringList{"SaveDialog"});

    QVERIFY(QFile::exists(target));
    const QImage saved(target);
    QCOMPARE(saved.size(), size);
    QVERIFY(greyEdges(saved));
    // The document now belongs to the new file, which also moves to the head of the recent list.
    QCOMPARE(QDir::cleanPath(document()->filePath()), QDir::cleanPath(target));
    QCOMPARE(QDir::cleanPath(app()->recentsModel()->files().value(0).absoluteFilePath()), QDir::cleanPath(target));
    QVERIFY(!document()->isModified());
    ShrinkableButton *save = nullptr;
    for (ShrinkableButton *button : m_program->page->findChild<MainToolBar *>()->findChildren<ShrinkableButton *>()) {
        // The button can shrink and drop its caption, so "Save" is looked for in the tooltip as
        // well.
        if (button->text() == QStringLiteral("Сохранить") || button->toolTip() == QStringLiteral("Сохранить"))
            save = button;
    }
    QVERIFY(save);
    QTRY_VERIFY(!save->isEnabled());
    QTRY_VERIFY(texts(m_program->page->findChild<MainFooter *>()).contains("harbour-road"));
    backToTheWindow(m_program->window);
    QVERIFY(screenshot(m_program->window, "roadwalk-7-saved.png"));
}

void RoadWalk::galleryShowsTurnsAndDeletes()
{
    LibraryPage *library = m_program->window->libraryPage();
    WidgetTest::click(buttonNamed(m_program->page->findChild<MainFooter *>(), "Библиотека"));
    QTRY_VERIFY(library->isVisible());
    ListView *grid = library->grid()->listView();
    QAbstractItemModel *cells = grid->model();
    // Finds a cell by file name among the paths the model gives, or returns an invalid index. It
    // is asked again each time, because rows move when a picture is deleted.
    const auto cellOf = [cells](const QString &name) {
        for (int row = 0; row < cells->rowCount(); ++row) {
            if (QFileInfo(cells->index(row, 0).data().toString()).fileName() == name)
                return cells->index(row, 0);
        }
        return QModelIndex();
    };
    // The four pictures written at the start and harbour-road.jpg.
    QTRY_COMPARE(cells->rowCount(), 5);
    QVERIFY(cellOf("harbour-road.jpg").isValid());
    QTest::qWait(300);
    QVERIFY(screenshot(m_program->window, "roadwalk-8-gallery.png"));

    // The portrait opens in the viewer standing up; a right turn lays it down.
    const QPoint cell = grid->visualRect(cellOf("portrait.jpg")).center();
    // A click and then a second press and release at the same spot, after which the viewer is
    // expected to open.
    WidgetTest::click(grid->viewport(), cell);
    WidgetTest::press(grid->viewport(), cell);
    WidgetTest::release(grid->viewport(), cell);
    QTRY_VERIFY(library->isViewerOpen());
    ViewImageWidget *viewer = library->viewer();
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->currentImage().isNull(), 10000);
    // Reads the viewer's image at each call, so the wait after the turn sees the new one.
    const auto standing = [viewer] { return viewer->currentImage().height() > viewer->currentImage().width(); };
    QVERIFY(standing());
    ViewImageBar *bar = library->viewerBar();
    QTRY_VERIFY(bar->button(ViewImageBar::RotateRight)->isEnabled());
    WidgetTest::click(bar->button(ViewImageBar::RotateRight));
    QTRY_VERIFY_WITH_TIMEOUT(!standing(), 10000);
    // QImageReader::size() gives the size as stored, without applying the orientation tag, so it
    // can differ from the way up the viewer shows.
    QTRY_COMPARE_WITH_TIMEOUT(QImageReader(file("portrait.jpg")).size(), QSize(1200, 800), 10000);
    QVERIFY(screenshot(m_program->window, "roadwalk-8-turned.png"));

    // Deleted, confirmed: it is in the desktop's trash and the grid drops it.
    CDialog::setExecAnswer([](CDialog *) { return 2; });
    WidgetTest::click(bar->button(ViewImageBar::Delete));
    QTRY_VERIFY(!QFile::exists(file("portrait.jpg")));
    // Reset at once, so that a later dialog is not confirmed by the same answer.
    CDialog::setExecAnswer(nullptr);
    // A trash can add something to the name when it already holds a file of that name, hence the
    // pattern instead of the exact name.
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
    QVERIFY(!QDir(trash).entryList({"portrait*.jpg"}).isEmpty());
    QTRY_COMPARE(cells->rowCount(), 4);
    QVERIFY(!cellOf("portrait.jpg").isValid());

    // The viewer went on to another picture; editing it returns to the editor.
    QTRY_VERIFY(library->isViewerOpen());
    QTRY_VERIFY(!viewer->currentPath().isEmpty());
    // Which picture follows is left open. Its path is noted before the click, to be compared with
    // the file the editor then opens.
    const QString next = viewer->currentPath();
    QTRY_VERIFY(bar->button(ViewImageBar::Edit)->isEnabled());
    WidgetTest::click(bar->button(ViewImageBar::Edit));
    QTRY_COMPARE(m_program->currentPage(), static_cast<QWidget *>(m_program->page.data()));
    QCOMPARE(QDir::cleanPath(document()->filePath()), QDir::cleanPath(next));
    QVERIFY(screenshot(m_program->window, "roadwalk-8-back.png"));
}

void RoadWalk::closingAsksAndEscapeKeepsTheEdit()
{
    // An edit: a text typed on the picture.
    pickTool(HotKey::KI_Text, Enums::Tool::Text);
    // The picture now open is whichever the viewer went on to, so its size is not known here and
    // the text goes to the middle of the scene.
    WorkplaceView *view = WorkplaceView::instance();
    const QRectF picture = document()->scene()->sceneRect();
    WidgetTest::click(view->viewport(), view->mapFromScene(picture.center()));
    auto *text = qobject_cast<GraphicsTextItem *>(document()->scene()->currentItem());
    QVERIFY(text);
    QTRY_VERIFY(text->isEditing());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Road"));
    QVERIFY(document()->isModified());
    // Counted with the new text included, to be compared once the question has been closed.
    const int rows = LayerWidget::instance()->count();

    // The window's close button asks; Escape closes the question only.
    QStringList buttons;
    CDialog::setExecAnswer([&](CDialog *dialog) {
        // Runs inside the dialog's event loop, as in the save step. The captions are collected
        // before Escape, while the buttons still exist.
        QTimer::singleShot(0, dialog, [dialog, &buttons] {
            QTRY_VERIFY(dialog->isVisible());
            for (CButton *button : dialog->findChildren<CButton *>()) {
                // Buttons without a caption are left out of the list.
                if (!button->text().isEmpty())
                    buttons << button->text();
            }
            QVERIFY(screenshot(dialog, "roadwalk-9-question.png"));
            QTest::keyClick(dialog, Qt::Key_Escape);
            // Ends the run should the key not close it; the checks below tell.
            QTimer::singleShot(5000, dialog, [dialog] { dialog->done(9); });
        });
        // The dialog runs for real, so Escape goes through its own key handling.
        return -1;
    });
    // The button answers after its press animation, from the event loop.
    WidgetTest::click(m_program->window->titleBar()->button(4));
    // A filled list shows that the question came up. Only then may the answer function be taken
    // away.
    QTRY_VERIFY(!buttons.isEmpty());
    CDialog::setExecAnswer(nullptr);
    // "Close without saving" and "Save and exit". On failure the captions that were found are
    // printed.
    QVERIFY2(buttons.contains("Закрыть без сохранения") && buttons.contains("Сохранить и выйти"),
             qPrintable(buttons.join(", ")));
    // Closing could follow a little later, so the window gets 200 ms in which it could go; checked
    // at once, it might still be visible although it was about to close.
    QTest::qWait(200);
    QVERIFY(m_program->window->isVisible());
    QVERIFY(document()->isModified());
    QCOMPARE(LayerWidget::instance()->count(), rows);
    QCOMPARE(text->text(), QStringLiteral("Road"));
    backToTheWindow(m_program->window);
    QVERIFY(screenshot(m_program->window, "roadwalk-9-kept.png"));
}

ROAD_TEST_MAIN(RoadWalk)

#include "tst_roadwalk.moc"
