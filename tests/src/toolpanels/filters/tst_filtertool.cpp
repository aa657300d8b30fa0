/*
 * Checks the filter panel against one document that stays open for the whole run, while init()
 * builds a new panel for each test and resets the document's picture, undo stack and presets. Each
 * preset holds a small unfiltered preview of the root image under the Image key, and its tile
 * shows that preview with the filter applied. The tests follow this path from the root image
 * through presets to tiles: when previews are made, what a click on a tile or its button does, and
 * what happens when a pass fails. showPanel() has to come before checks on shown tiles, because
 * init() leaves the panel inactive.
 */
#include "../../dialoganswers.h"
#include "../../eventwatcher.h"
#include "../../openedpicture.h"
#include "../../widgettest.h"
#include "../panelparts.h"

#include "document/commandmanager.h"
#include "document/filterpresets.h"
#include "canvas/workplaceview.h"
#include "document/graphicsobject.h"
#include "toolpanels/filters/filtertool.h"
#include "toolpanels/filters/filterwidget.h"
#include "uilib/animation/canimationwidget.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cscrollarea.h"
#include "uilib/widgets/cslider.h"
#include "uilib/widgets/cwidgettext.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

namespace {

const QLatin1String KeyImage("Image");


// Style numbers are how these tests find a tile's parts. The result is used unchecked, so a tile
// without such a label would crash the test.
QString shownName(FilterWidget *tile)
{
    return childOfStyle<CWidgetText>(tile, 1087)->text();
}

// Reaches the bar as the parent of the button that applies the filter, so moving that button into
// another container changes what the tests take for the bar.
QWidget *bar(FilterWidget *tile)
{
    return childOfStyle<CButton>(tile, 1041)->parentWidget();
}

// Red, green and blue stripes: every filter leaves its mark.
QImage stripes(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    const QColor colours[] = {QColor(220, 40, 40), QColor(40, 180, 60), QColor(40, 80, 220)};
    for (int x = 0; x < size.width(); ++x) {
        // Whole-number division picks the stripe: at width 600, x 0 to 199 gives 0, 200 to 399
        // gives 1 and 400 to 599 gives 2. As x stays below the width, the index never reaches 3.
        const QColor c = colours[3 * x / size.width()];
        // Each stripe also brightens downwards, from factor 100, which is unchanged, to just under
        // 160. At height 400, row 200 gets 130, so a filter meets several brightnesses of each
        // colour.
        for (int y = 0; y < size.height(); ++y)
            image.setPixelColor(x, y, c.lighter(100 + 60 * y / size.height()));
    }
    return image;
}

// Looks at one point in each stripe of a 260 x 146 image, where the stripes meet near x 87 and
// 173. The image must reach at least 251 x 71, because pixelColor() outside it gives an invalid
// colour whose parts are all 0.
bool isGrey(const QImage &image)
{
    for (const QPoint &p : {QPoint(10, 70), QPoint(130, 70), QPoint(250, 70)}) {
        const QColor c = image.pixelColor(p);
        // Up to 8 levels between neighbouring channels still count as grey, which leaves room for
        // rounding in the passes and in scaling.
        if (qAbs(c.red() - c.green()) > 8 || qAbs(c.green() - c.blue()) > 8)
            return false;
    }
    return true;
}

QString buildFolder()
{
    return QStringLiteral(QT_TESTCASE_BUILDDIR);
}

} // namespace

class TestFilterTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void onlyPresetsMakeTiles();
    void tenTilesInOrder();
    void clickingATileOpensItsBar();
    void strengthRerenders();
    void previewsFollowThePictureOnlyWhileOpen();
    void canvasShowsANewPictureBeforeThePreviews();
    void applyChangesTheCanvasAndUndoRestores();
    void newPictureWhileOpen();
    void failingPresetHidesItsTile();
    void failedPassBoxWaitsUnderThePlainPointer();

private:
    void showPanel();

    QTemporaryDir m_dir;
    // Owns the panel as its child widget; m_panel is only a pointer into it and is valid from
    // init() to cleanup().
    QScopedPointer<QWidget> m_window;
    FilterTool *m_panel = nullptr;
};

void TestFilterTool::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Opening a file here gives OpenedPicture::document() its document and presets, which init()
    // uses before every test.
    QVERIFY(OpenedPicture::open(stripes(QSize(600, 400)), m_dir.filePath("stripes.png")));
}

void TestFilterTool::init()
{
    Document *document = OpenedPicture::document();
    document->setTool(Enums::Tool::Select);
    // Tests turn, resize or replace the picture, so each one starts again from 600 x 400. The
    // stack is cleared afterwards, leaving nothing to undo from this or the test before.
    document->setRootImage(stripes(QSize(600, 400)), false);
    document->commandManager()->clear();
    // The document outlives the panels: every test's panel starts from presets without a picture.
    for (GraphicsObject *preset : document->filters())
        preset->setValue(KeyImage, QVariant());

    // As the editor page builds it: the side bar's width, every preset, then the document.
    m_window.reset(new QWidget);
    m_window->resize(340, 1000);
    auto *column = new QVBoxLayout(m_window.data());
    column->setContentsMargins(0, 0, 0, 0);
    m_panel = new FilterTool(m_window.data());
    column->addWidget(m_panel);
    for (GraphicsObject *preset : document->filters())
        m_panel->addFilter(preset);
    // Set before the panel is shown or activated, so the previews are still to be made when a test
    // calls showPanel().
    m_panel->setDocument(document);
}

void TestFilterTool::cleanup()
{
    // Deleting the window deletes the panel too, so m_panel is cleared rather than deleted.
    m_window.reset();
    m_panel = nullptr;
}

// What the side bar does when the tool becomes current.
void TestFilterTool::showPanel()
{
    // The tool is made current first and the panel is activated last, once its window is up.
    // Afterwards every preset has been given its preview exactly once, which the render counts
    // below start from.
    OpenedPicture::document()->setTool(Enums::Tool::Filters);
    m_panel->show();
    QVERIFY(WidgetTest::showAndActivate(m_window.data()));
    m_panel->activate();
}

void TestFilterTool::onlyPresetsMakeTiles()
{
    // Without a document the panel can still take presets; it starts hidden until something shows
    // it.
    FilterTool panel;
    QVERIFY(!panel.isVisible());
    QCOMPARE(panel.toolType(), Enums::Tool::Filters);
    QCOMPARE(panel.title(), QString("Фильтры"));

    GraphicsObject image(GraphicsObject::Item, "Image 1");
    GraphicsObject layer(GraphicsObject::Layer, "Layer");
    GraphicsObject root(GraphicsObject::Root);
    panel.addFilter(&image);
    panel.addFilter(&layer);
    panel.addFilter(&root);
    // Null is skipped like the objects of other kinds, so the caller may hand over whatever it has
    // without sorting it first.
    panel.addFilter(nullptr);
    QCOMPARE(panel.tiles().size(), 0);

    // Adding the same preset twice gives two tiles, as the panel does not look for duplicates.
    // Declared after the panel, the preset is destroyed before it, so the panel's own teardown has
    // to manage without it.
    GraphicsObject preset(GraphicsObject::Filter, "Hot");
    panel.addFilter(&preset);
    panel.addFilter(&preset);
    QCOMPARE(panel.tiles().size(), 2);
    QCOMPARE(panel.tiles().at(0)->preset(), &preset);
    QCOMPARE(panel.tiles().at(1)->preset(), &preset);
}

void TestFilterTool::tenTilesInOrder()
{
    showPanel();
    QStringList names;
    for (FilterWidget *tile : m_panel->tiles()) {
        names << shownName(tile);
        QCOMPARE(tile->image().size(), QSize(260, 146));
        QVERIFY(tile->isVisible());
    }
    QCOMPARE(names, QStringList({"Чёрно-белый", "Состаренные цвета", "Насыщенность", "Низкий контраст",
                                 "Тёплые тона", "Холодные тона", "Рыбий глаз", "Акварель", "Старое кино",
                                 "Пикселизация"}));
    // The side bar takes the panel's width: every preview fits at its own size.
    QVERIFY(m_panel->sizeHint().width() >= 20 + 260 + 20);
    // Top to bottom, one under the other, at the picture's shape.
    int bottom = -1;
    for (FilterWidget *tile : m_panel->tiles()) {
        // Waits because the layout may need a few turns of the event loop after the window is
        // shown before each tile has its final height.
        QTRY_COMPARE(tile->height(), tile->heightForWidth(tile->width()));
        // The last bottom starts at -1, so the first tile may stand at y 0. Each further tile must
        // begin below the last row of the one before.
        QVERIFY(tile->y() > bottom);
        bottom = tile->geometry().bottom();
    }

    // The scrolled widget is grabbed as well because ten previews of 146 pixels need at least
    // 1460, more than the window's 1000, so the panel's own picture can't show them all.
    QWidget *content = m_panel->findChild<CScrollArea *>()->widget();
    QVERIFY(m_panel->grab().save(buildFolder() + "/filterpanel.png"));
    QVERIFY(content->grab().save(buildFolder() + "/filtertiles.png"));
}

void TestFilterTool::clickingATileOpensItsBar()
{
    showPanel();
    FilterWidget *first = m_panel->tiles().at(0);
    FilterWidget *second = m_panel->tiles().at(1);
    // The same spot, a third of the way down, is clicked for opening and for closing.
    WidgetTest::click(first, QPoint(first->width() / 2, first->height() / 3));
    QTRY_VERIFY(first->isChecked());
    QTRY_VERIFY(bar(first)->isVisible());
    QVERIFY(!bar(second)->isVisible());

    // One open tile at a time.
    WidgetTest::click(second, QPoint(second->width() / 2, second->height() / 3));
    QTRY_VERIFY(second->isChecked());
    QTRY_VERIFY(!first->isChecked());
    QTRY_VERIFY(bar(second)->isVisible());
    QTRY_VERIFY(!bar(first)->isVisible());
    // Waits for the opening animation to end, otherwise the saved picture would catch the tile
    // half open.
    QTRY_COMPARE(second->animation()->checkedProgress(), 1.0);
    QVERIFY(m_panel->grab().save(buildFolder() + "/filterpanel-open.png"));

    // The open tile closes again; then none is open.
    WidgetTest::click(second, QPoint(second->width() / 2, second->height() / 3));
    QTRY_VERIFY(!second->isChecked());
    QTRY_VERIFY(!bar(second)->isVisible());
    for (FilterWidget *tile : m_panel->tiles())
        QVERIFY(!tile->isChecked());
}

void TestFilterTool::strengthRerenders()
{
    showPanel();
    FilterWidget *rusty = m_panel->tiles().at(1);
    // The strengths used below belong to this preset, so a changed order of presets should fail
    // here and not in the image comparison.
    QCOMPARE(rusty->preset()->name(), QString("Rusty"));
    const QImage before = rusty->image();
    childOfStyle<CSlider>(rusty, 1066)->setValue(90);
    // Checked without waiting: the tile renders again within setValue().
    QVERIFY(rusty->image() != before);
    childOfStyle<CSlider>(rusty, 1066)->setValue(30);
    // Back at 30 the image must match the first one exactly. That holds only if 30 is the strength
    // the preset starts with and each render begins from the preview, not from the previous
    // result.
    QCOMPARE(rusty->image(), before);
}

void TestFilterTool::previewsFollowThePictureOnlyWhileOpen()
{
    Document *document = OpenedPicture::document();
    GraphicsObject *first = document->filters().first();
    int renders = 0;
    // The connection's context object. It is declared after the counter and so destroyed first,
    // which cuts the connection before the counter goes away, although the preset lives on.
    QObject counting;
    connect(first, &DocObject::valueChanged, &counting, [&](QLatin1String key) { renders += key == KeyImage; });

    showPanel();
    QCOMPARE(renders, 1);
    // Back without an edit: nothing is rendered.
    m_panel->deactivate();
    document->setTool(Enums::Tool::Crop);
    document->setTool(Enums::Tool::Filters);
    m_panel->activate();
    // Still 1 after the second activation: the panel renders on return only if the picture has
    // changed in the meantime.
    QCOMPARE(renders, 1);

    // An edit under another tool renders nothing until the panel is back.
    m_panel->deactivate();
    document->setTool(Enums::Tool::Resize);
    document->resizeImage(QSize(300, 200), QRect(0, 0, 600, 400), true);
    QCOMPARE(renders, 1);
    document->setTool(Enums::Tool::Filters);
    m_panel->activate();
    QCOMPARE(renders, 2);
    // The preset keeps the unfiltered preview, so it can be compared directly with one made from
    // the root image. The filtered picture is the tile's own image().
    QCOMPARE(first->value(KeyImage).value<QImage>(), FilterPresets::preview(OpenedPicture::rootImage()));

    // While open, every new picture of the root renders once, when the loop turns.
    document->rotateImage(90);
    // The wait is needed because an open panel puts the new previews off to the event loop instead
    // of making them inside rotateImage().
    QTRY_COMPARE(renders, 3);
    QCOMPARE(first->value(KeyImage).value<QImage>(), FilterPresets::preview(OpenedPicture::rootImage()));
}

// The canvas paints a new picture before the previews are made of it: each
// preview is a pass of its own. As the user makes one: a filter applied by
// its button, then the undo key.
void TestFilterTool::canvasShowsANewPictureBeforeThePreviews()
{
    // The canvas is the editor page's, in the program's window.
    QWidget *canvas = WorkplaceView::instance()->viewport();
    QWidget *window = WorkplaceView::instance()->window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // This window belongs to the whole program, not to this test, so it is hidden again even when
    // a check returns early.
    auto hideWindow = qScopeGuard([window] { window->hide(); });
    showPanel();
    Document *document = OpenedPicture::document();
    GraphicsObject *last = document->filters().last();

    bool painted = false;
    EventWatcher paints(canvas, QEvent::Paint, [&] { painted = true; });
    bool paintedBeforePreview = false;
    int renders = 0;
    QObject counting;
    // Connected after showPanel(), so the previews made on opening are not counted and the
    // filter's own render is number 1.
    connect(last, &DocObject::valueChanged, &counting, [&](QLatin1String key) {
        if (key == KeyImage && renders++ == 0)
            paintedBeforePreview = painted;
    });
    FilterWidget *bw = m_panel->tiles().at(0);
    WidgetTest::click(bw, QPoint(bw->width() / 2, bw->height() / 3));
    CButton *apply = childOfStyle<CButton>(bw, 1041);
    // Until the bar has opened far enough to give the button a width, a click on it would land
    // nowhere.
    QTRY_VERIFY(apply->isVisible() && apply->width() > 0);
    // Forgets the paints from opening the tile, so only a paint that follows the click on the
    // button can set it again.
    painted = false;
    WidgetTest::click(apply);
    QTRY_COMPARE(renders, 1);
    QVERIFY(paintedBeforePreview);

    painted = false;
    document->commandManager()->mainStack()->undo();
    QTRY_COMPARE(renders, 2);
    QVERIFY(paintedBeforePreview);
    QCOMPARE(last->value(KeyImage).value<QImage>(), FilterPresets::preview(OpenedPicture::rootImage()));
}

void TestFilterTool::applyChangesTheCanvasAndUndoRestores()
{
    showPanel();
    FilterWidget *bw = m_panel->tiles().at(0);
    QCOMPARE(shownName(bw), QString("Чёрно-белый"));
    const QImage before = OpenedPicture::rootImage();
    const QImage canvasBefore = OpenedPicture::document()->renderToPixmap(QRectF()).toImage();
    QList<QImage> shownBefore;
    for (FilterWidget *tile : m_panel->tiles())
        shownBefore << tile->image();

    WidgetTest::click(bw, QPoint(bw->width() / 2, bw->height() / 3));
    QTRY_VERIFY(bar(bw)->isVisible());
    CButton *apply = childOfStyle<CButton>(bw, 1041);
    QTRY_VERIFY(apply->isVisible() && apply->width() > 0);
    // Tells a click that missed the button from a filter that failed to run.
    QSignalSpy clicked(apply, &CButton::clicked);
    WidgetTest::click(apply);
    QTRY_COMPARE(clicked.count(), 1);
    QTRY_VERIFY(OpenedPicture::rootImage() != before);

    // The canvas shows the grey picture, and every preview is made from it.
    const QImage canvas = OpenedPicture::document()->renderToPixmap(QRectF()).toImage();
    QVERIFY(canvas != canvasBefore);
    // Scaled to the preview's size because the points isGrey() looks at are chosen for 260 x 146.
    QVERIFY(isGrey(canvas.scaled(260, 146)));
    // Checks the unfiltered previews, which turn grey for every preset, whatever its own filter
    // does, because they all start from the root image that has just become grey.
    for (FilterWidget *tile : m_panel->tiles())
        QTRY_VERIFY(isGrey(tile->preset()->value(KeyImage).value<QImage>()));
    // The tile stays open with its bar.
    QVERIFY(bw->isChecked());
    QVERIFY(bar(bw)->isVisible());
    QVERIFY(m_panel->grab().save(buildFolder() + "/filterpanel-applied.png"));

    OpenedPicture::document()->commandManager()->mainStack()->undo();
    // Root and canvas are compared right after the undo, with no wait and pixel for pixel. Only
    // the previews come later.
    QCOMPARE(OpenedPicture::rootImage(), before);
    QCOMPARE(OpenedPicture::document()->renderToPixmap(QRectF()).toImage(), canvasBefore);
    // The tiles follow the undo and show again what they showed before.
    QTRY_VERIFY(!isGrey(m_panel->tiles().at(0)->preset()->value(KeyImage).value<QImage>()));
    // Each tile may finish at a different turn of the event loop, so each is waited for on its
    // own.
    for (int i = 0; i < m_panel->tiles().size(); ++i)
        QTRY_COMPARE(m_panel->tiles().at(i)->image(), shownBefore.at(i));
}

void TestFilterTool::newPictureWhileOpen()
{
    showPanel();
    QVERIFY(OpenedPicture::open(stripes(QSize(300, 600)), m_dir.filePath("tall.png")));
    const QImage expected = FilterPresets::preview(OpenedPicture::rootImage());
    // Every preset must hold the same preview once the picture is open. No further wait is needed
    // here, unlike after the rotation below.
    for (FilterWidget *tile : m_panel->tiles())
        QCOMPARE(tile->preset()->value(KeyImage).value<QImage>(), expected);

    // And the panel follows the new root.
    OpenedPicture::document()->rotateImage(90);
    QTRY_COMPARE(m_panel->tiles().at(0)->preset()->value(KeyImage).value<QImage>(),
                 FilterPresets::preview(OpenedPicture::rootImage()));
    // Ends with the picture that initTestCase() opened, so the tall one doesn't stay behind for
    // the next test.
    QVERIFY(OpenedPicture::open(stripes(QSize(600, 400)), m_dir.filePath("stripes.png")));
}

void TestFilterTool::failingPresetHidesItsTile()
{
    // A preset whose program does not exist, third in the column.
    GraphicsObject broken(GraphicsObject::Filter, "Broken");
    // The name matches no program, so rendering this preset fails while those around it work.
    broken.setValue(QLatin1String("Shader_Name"), QStringLiteral("no_such_program"));
    // A separate window, because init() has already filled m_panel. Declared after the broken
    // preset, it is destroyed first, so its tile never outlives the preset.
    QScopedPointer<QWidget> window(new QWidget);
    window->resize(340, 1000);
    auto *column = new QVBoxLayout(window.data());
    auto *panel = new FilterTool(window.data());
    column->addWidget(panel);
    const QList<GraphicsObject *> presets = OpenedPicture::document()->filters();
    panel->addFilter(presets.at(0));
    panel->addFilter(presets.at(1));
    panel->addFilter(&broken);
    panel->addFilter(presets.at(2));
    panel->setDocument(OpenedPicture::document());
    panel->show();
    QVERIFY(WidgetTest::showAndActivate(window.data()));

    OpenedPicture::document()->setTool(Enums::Tool::Filters);
    panel->activate();
    // The broken preset is not among the document's filters, so the test hands it a preview itself
    // to bring on the failing render.
    broken.setValue(KeyImage, FilterPresets::preview(OpenedPicture::rootImage()));
    // A tile that hides keeps its index, so 2 is still the broken one and 3 the tile that should
    // move up to follow tile 1.
    FilterWidget *hidden = panel->tiles().at(2);
    QVERIFY(!hidden->isVisible());
    QCOMPARE(hidden->flags(), int(FilterWidget::Error));
    // The next tile takes its place, 8 pixels under the one before.
    QTRY_COMPARE(panel->tiles().at(3)->y(), panel->tiles().at(1)->geometry().bottom() + 1 + 8);
    QVERIFY(panel->tiles().at(3)->isVisible());
    QVERIFY(panel->grab().save(buildFolder() + "/filterpanel-failing.png"));
}

void TestFilterTool::failedPassBoxWaitsUnderThePlainPointer()
{
    // Wider than any texture the engine takes: the pass gives nothing.
    OpenedPicture::document()->setRootImage(stripes(QSize(16400, 6)), false);
    // Kept to show at the end that a failed pass leaves the document's picture exactly as it was.
    const QImage before = OpenedPicture::rootImage();
    showPanel();
    FilterWidget *bw = m_panel->tiles().at(0);
    WidgetTest::click(bw, QPoint(bw->width() / 2, bw->height() / 3));
    CButton *apply = childOfStyle<CButton>(bw, 1041);
    QTRY_VERIFY(apply->isVisible() && apply->width() > 0);

    // Starts as true so that the check below fails if the box never runs the answer function that
    // sets it.
    bool busyUnderBox = true;
    // The function runs while the box is up, the only moment at which the cursor under it can be
    // read. Its return value answers the box, so the test doesn't hang there.
    EditorTest::Answers boxes({[&](CDialog *) {
        busyUnderBox = QGuiApplication::overrideCursor() != nullptr;
        return 1;
    }});
    WidgetTest::click(apply);
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts.first().contains(QStringLiteral("Не удалось применить фильтр.")));
    QVERIFY(!busyUnderBox);
    // The work is over: nothing is left pointing as busy.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // The failed filter must not have written an empty or partly filtered picture into the
    // document.
    QCOMPARE(OpenedPicture::rootImage(), before);
}

EDITOR_PICTURE_TEST_MAIN(TestFilterTool)
#include "tst_filtertool.moc"
