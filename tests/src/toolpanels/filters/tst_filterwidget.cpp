/*
 * Checks the filter tile and its preview against a real opened picture and the presets of its
 * document. The picture is opened once; before each test it is put back, the undo history is
 * cleared and the strength of Rusty is reset, because tests change these shared objects. A test
 * then builds a preview or tile of its own, changes one side, such as a preset value, the slider
 * or the apply button, and compares what follows on the other: the preset, the preview image or
 * the picture itself.
 */
#include "../../busycursorseen.h"
#include "../../openedpicture.h"
#include "../../pages/gallery/testpictures.h"
#include "../panelparts.h"

#include "canvas/gl/openglcontext.h"
#include "document/commandmanager.h"
#include "document/graphicsobject.h"
#include "toolpanels/filters/filterwidget.h"
#include "toolpanels/filters/previewwidget.h"
#include "uilib/animation/canimationwidget.h"
#include "uilib/widgets/cslider.h"
#include "uilib/widgets/cwidgettext.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

const QLatin1String KeyImage("Image");
const QLatin1String KeyPercent("Percent");

// The tile's inner widgets are found by type and style number. The apply button and the star are
// both CButton, so only the number tells them apart.
CSlider *slider(FilterWidget *tile)
{
    return childOfStyle<CSlider>(tile, 1066);
}

CButton *applyButton(FilterWidget *tile)
{
    return childOfStyle<CButton>(tile, 1041);
}

CButton *star(FilterWidget *tile)
{
    return childOfStyle<CButton>(tile, 1040);
}

QWidget *bar(FilterWidget *tile)
{
    return applyButton(tile)->parentWidget();
}

// Gives nullptr when no filter of the document has exactly this name. The tests use the result
// without checking it, so the name must be one of the document's presets.
GraphicsObject *preset(const QString &name)
{
    for (GraphicsObject *filter : OpenedPicture::document()->filters()) {
        if (filter->name() == name)
            return filter;
    }
    return nullptr;
}

// Left half red, right half blue: a filter that changes colours shows.
QImage halves(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = size.width() / 2; x < size.width(); ++x)
            image.setPixelColor(x, y, Qt::blue);
    }
    return image;
}

// Neighbouring channels may differ by up to 7, which leaves room for small colour errors. Pure red
// or blue differs by 255, so an unfiltered half fails.
bool isGrey(const QColor &c)
{
    return qAbs(c.red() - c.green()) < 8 && qAbs(c.green() - c.blue()) < 8;
}

} // namespace

class TestFilterWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void previewHeightForWidth_data();
    void previewHeightForWidth();
    void maximumPreviewHeight_data();
    void maximumPreviewHeight();
    void unreadableFileLeavesNoPicture();
    void loadedPictureStandsUpright();
    void previewPaintsPictureInsideTheFrame();
    void checkerboardUnderTransparency();

    void displayNames_data();
    void displayNames();
    void firstPreviewWaitsForTheImage();
    void strengthSlider();
    void presetWithoutStrength();
    void favoriteStar();
    void barFollowsTheCheck();
    void applyIsUndoable();
    void failingPresetHidesForGood();

private:
    QTemporaryDir m_dir;
};

// A failed check here makes Qt Test skip the test functions, which all count on the opened
// document and the OpenGL context.
void TestFilterWidget::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(OpenedPicture::open(halves(QSize(400, 300)), m_dir.filePath("halves.png")));
    QVERIFY(!Application::instance()->openGLContext()->hasError);
}

void TestFilterWidget::init()
{
    // Every test starts from the opened picture, its previews and no history.
    Document *document = OpenedPicture::document();
    document->rootObject()->setValue(KeyImage, halves(QSize(400, 300)));
    document->commandManager()->clear();
    // The presets belong to the document and outlive a tile, so a strength left by one test would
    // reach the next. The slider test needs this 0.3 to find its slider at 30.
    preset("Rusty")->setValue(KeyPercent, 0.3);
}

void TestFilterWidget::previewHeightForWidth_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    QTest::newRow("none") << QSize() << 260 << QWidget().heightForWidth(260);
    QTest::newRow("preview size") << QSize(260, 146) << 260 << 146;
    // The height follows from the picture's own ratio: 100 * 146 / 260 is 56.15, which becomes 56.
    QTest::newRow("narrower, rounded down") << QSize(260, 146) << 100 << 56;
    QTest::newRow("tall") << QSize(100, 400) << 50 << 200;
}

void TestFilterWidget::previewHeightForWidth()
{
    QFETCH(QSize, picture);
    QFETCH(int, width);
    QFETCH(int, height);

    PreviewWidget preview(1037);
    if (picture.isValid())
        preview.setImage(halves(picture));
    QCOMPARE(preview.hasHeightForWidth(), picture.isValid());
    QCOMPARE(preview.heightForWidth(width), height);
}

void TestFilterWidget::maximumPreviewHeight_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("maximumWidth");

    // At the 800 pixels the parent asks for, the picture would be 600 high. With a limit of 150
    // the width is cut to 150 * 400 / 300 = 200; a limit of 700 leaves it free.
    QTest::newRow("too tall: narrowed") << QSize(400, 300) << 150 << 200;
    QTest::newRow("fits: width free") << QSize(400, 300) << 700 << QWIDGETSIZE_MAX;
}

void TestFilterWidget::maximumPreviewHeight()
{
    QFETCH(QSize, picture);
    QFETCH(int, limit);
    QFETCH(int, maximumWidth);

    // A parent that asks for 800 pixels of width.
    QWidget parent;
    auto *column = new QVBoxLayout(&parent);
    column->setContentsMargins(0, 0, 0, 0);
    auto *wide = new QWidget(&parent);
    wide->setFixedWidth(800);
    column->addWidget(wide);
    auto *preview = new PreviewWidget(1037, &parent);
    preview->setImage(halves(picture));
    column->addWidget(preview);
    QCOMPARE(parent.sizeHint().width(), 800);

    preview->setMaximumPreviewHeight(limit);
    QCOMPARE(preview->maximumHeight(), limit);
    QCOMPARE(preview->maximumWidth(), maximumWidth);
}

void TestFilterWidget::unreadableFileLeavesNoPicture()
{
    PreviewWidget preview(1037);
    preview.setImage(halves(QSize(20, 10)));
    // A failed load also drops the picture shown before, and the same widget can still load a good
    // file afterwards.
    preview.loadImage(m_dir.filePath("missing.png"));
    QVERIFY(preview.image().isNull());
    preview.loadImage(m_dir.filePath("halves.png"));
    QCOMPARE(preview.image().size(), QSize(400, 300));
    preview.clearImage();
    QVERIFY(preview.image().isNull());
}

void TestFilterWidget::loadedPictureStandsUpright()
{
    // Stored lying on its side, as cameras store a picture taken upright.
    const QString path = m_dir.filePath("sideways.jpg");
    QVERIFY(TestPictures::writeOrientedJpeg(path, halves(QSize(400, 300)), 6));
    PreviewWidget preview(1037);
    preview.loadImage(path);
    // The file was written from 400 by 300 pixels, so swapped sides prove that loading applied the
    // stored orientation.
    QCOMPARE(preview.image().size(), QSize(300, 400));
}

void TestFilterWidget::previewPaintsPictureInsideTheFrame()
{
    PreviewWidget preview(1037);
    // Without padding and borders the picture has the whole widget, and 40 by 20 has the same 2:1
    // shape as 200 by 100, so it reaches each edge.
    preview.setPadding(QMargins(0, 0, 0, 0));
    preview.setBorderWidths(QMargins(0, 0, 0, 0));
    preview.setBorderRadius(CornerRadii(20));
    preview.setFixedSize(200, 100);
    QImage red(40, 20, QImage::Format_ARGB32);
    red.fill(Qt::red);
    preview.setImage(red);

    const QImage shot = preview.grab().toImage();
    // Scaled over the whole widget, cut round at the corners.
    QCOMPARE(shot.pixelColor(100, 50), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(100, 1), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(1, 50), QColor(Qt::red));
    // With a radius of 20 the top left arc has its centre at (20, 20). Pixel (1, 1) lies about 27
    // away, outside the arc, while (100, 1) and (1, 50) are on straight edges.
    QVERIFY(shot.pixelColor(1, 1) != QColor(Qt::red));
    QVERIFY(shot.pixelColor(198, 98) != QColor(Qt::red));
}

void TestFilterWidget::checkerboardUnderTransparency()
{
    QImage clear(50, 25, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    for (bool on : {true, false}) {
        PreviewWidget preview(1037);
        preview.setPadding(QMargins(0, 0, 0, 0));
        preview.setBorderWidths(QMargins(0, 0, 0, 0));
        preview.setFixedSize(400, 200);
        preview.setImage(clear);
        preview.setCheckerboard(on);
        const QImage shot = preview.grab().toImage();
        // Cells of 400 / 100 = 4 pixels, white and grey.
        const QColor grey(0xB3, 0xB3, 0xB3);
        // Columns 201 and 205 fall in neighbouring cells, 50 and 51, so one of them is grey
        // whichever colour the pattern starts with. With the checkerboard off neither may be.
        QCOMPARE(shot.pixelColor(201, 101) == grey || shot.pixelColor(205, 101) == grey, on);
    }
}

void TestFilterWidget::displayNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");

    QTest::newRow("Saturation") << "Saturation" << "Насыщенность";
    QTest::newRow("Black and white") << "Black and white" << "Чёрно-белый";
    QTest::newRow("Low contrast") << "Low contrast" << "Низкий контраст";
    QTest::newRow("Frosty") << "Frosty" << "Холодные тона";
    QTest::newRow("Hot") << "Hot" << "Тёплые тона";
    QTest::newRow("Rusty") << "Rusty" << "Состаренные цвета";
    QTest::newRow("Pixelate") << "Pixelate" << "Пикселизация";
    QTest::newRow("Water color") << "Water color" << "Акварель";
    QTest::newRow("Old Movies") << "Old Movies" << "Старое кино";
    QTest::newRow("Fish Eye") << "Fish Eye" << "Рыбий глаз";
    QTest::newRow("unknown") << "Sepia" << "Sepia";
}

void TestFilterWidget::displayNames()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);

    // This filter belongs to no document. It is declared before the tile so that it is destroyed
    // after the tile built on it.
    GraphicsObject filter(GraphicsObject::Filter, name);
    FilterWidget tile(&filter);
    QCOMPARE(childOfStyle<CWidgetText>(&tile, 1087)->text(), shown);
    QCOMPARE(applyButton(&tile)->text(), QString("Применить фильтр"));
}

void TestFilterWidget::firstPreviewWaitsForTheImage()
{
    GraphicsObject *bw = preset("Black and white");
    FilterWidget tile(bw);
    QCOMPARE(tile.flags(), bw->value(QLatin1String("Category")).toInt());
    // Building a tile makes no preview yet; the image stays null until the document updates its
    // previews. The bar is asked with isHidden() because the tile itself is not shown here.
    QVERIFY(tile.image().isNull());
    QVERIFY(!tile.isChecked());
    QVERIFY(bar(&tile)->isHidden());

    OpenedPicture::document()->updateFilterPreviews();
    QCOMPARE(tile.image().size(), QSize(260, 146));
    // Both halves come out grey.
    QVERIFY(isGrey(tile.image().pixelColor(10, 70)));
    QVERIFY(isGrey(tile.image().pixelColor(250, 70)));
    QCOMPARE(tile.heightForWidth(260), 146);
    QCOMPARE(tile.heightForWidth(100), 56);
}

void TestFilterWidget::strengthSlider()
{
    GraphicsObject *rusty = preset("Rusty");
    FilterWidget tile(rusty);
    OpenedPicture::document()->updateFilterPreviews();
    CSlider *strength = slider(&tile);
    QVERIFY(!strength->isHidden());
    QCOMPARE(strength->value(), 30);
    const QImage at30 = tile.image();

    strength->setValue(80);
    QCOMPARE(rusty->value(KeyPercent).toDouble(), 0.8);
    QVERIFY(tile.image() != at30);
    // Truncation would break this value: 0.29 * 100 is 28.999999999999996 as a double, so the
    // slider stays at 29 only if the way back from the preset rounds.
    strength->setValue(29);
    QCOMPARE(rusty->value(KeyPercent).toDouble(), 0.29);
    QCOMPARE(strength->value(), 29);

    // The slider stops at 99.
    strength->setValue(100);
    QCOMPARE(strength->value(), 99);
    QCOMPARE(rusty->value(KeyPercent).toDouble(), 0.99);

    // A strength set on the preset moves the slider without writing back.
    QSignalSpy changes(rusty, &DocObject::valueChanged);
    rusty->setValue(KeyPercent, 0.456);
    QCOMPARE(strength->value(), 46);
    QCOMPARE(changes.count(), 1);

    // Applying uses the strength of the slider.
    strength->setValue(80);
    // The copy is taken once the slider has put 0.8 into the preset, and the expected picture is
    // made before the click, while the root image is still unfiltered.
    GraphicsObject copy(*rusty);
    const QImage expected = Application::instance()->openGLContext()->applyFilterObject(OpenedPicture::rootImage(), &copy);
    BusyCursorSeen busy(OpenedPicture::document()->rootObject(), &DocObject::valueChanged);
    emit applyButton(&tile)->clicked();
    QCOMPARE(OpenedPicture::rootImage(), expected);
    // The busy cursor shows while the filter goes into the picture.
    QVERIFY(busy.alwaysBusy());
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestFilterWidget::presetWithoutStrength()
{
    FilterWidget tile(preset("Hot"));
    // A preset without Percent hides the slider, which then stands at 99. Building the tile must
    // not write that value into the preset and so give it a strength.
    QVERIFY(slider(&tile)->isHidden());
    QCOMPARE(slider(&tile)->value(), 99);
    QVERIFY(!preset("Hot")->contains(KeyPercent));

    // The apply button stands at the right end of the bar.
    QLayout *row = bar(&tile)->layout();
    // The spacer at index 1 takes the room that the hidden slider gives up. Rusty shows its slider
    // and has only two items.
    QCOMPARE(row->count(), 3);
    QVERIFY(row->itemAt(1)->spacerItem());
    QCOMPARE(row->itemAt(2)->widget(), applyButton(&tile));

    FilterWidget rusty(preset("Rusty"));
    QCOMPARE(bar(&rusty)->layout()->count(), 2);
}

void TestFilterWidget::favoriteStar()
{
    FilterWidget tile(preset("Hot"));
    const int category = tile.flags();
    QVERIFY(!(category & FilterWidget::Favorite));
    CButton *favorite = star(&tile);
    QVERIFY(favorite->isCheckable());

    QSignalSpy toggled(favorite, &CButton::toggled);
    favorite->setChecked(true);
    // wait() counts only signals that arrive after it begins, so toggled has to come later from
    // the event loop, not from inside setChecked(). The flags and colour are read after it.
    QVERIFY(toggled.wait());
    QCOMPARE(tile.flags(), category | FilterWidget::Favorite);
    QCOMPARE(favorite->textColors()[0], QColor(Qt::green));
    favorite->setChecked(false);
    QVERIFY(toggled.wait());
    QCOMPARE(tile.flags(), category);
    QCOMPARE(favorite->textColors()[0], QColor(Qt::black));
}

void TestFilterWidget::barFollowsTheCheck()
{
    // isVisible() is true only when the parents are shown too, so the tile needs a window on
    // screen.
    QWidget window;
    auto *column = new QHBoxLayout(&window);
    auto *tile = new FilterWidget(preset("Black and white"), &window);
    column->addWidget(tile);
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    OpenedPicture::document()->updateFilterPreviews();

    tile->setCheckable(true);
    tile->setChecked(true);
    // The bar fades in with the check and goes once it is undone.
    QTRY_VERIFY(bar(tile)->isVisible());
    QTRY_COMPARE(tile->animation()->checkedProgress(), 1.0);
    tile->setChecked(false);
    QTRY_VERIFY(!bar(tile)->isVisible());
}

void TestFilterWidget::applyIsUndoable()
{
    Document *document = OpenedPicture::document();
    FilterWidget tile(preset("Black and white"));
    const QImage before = OpenedPicture::rootImage();

    emit applyButton(&tile)->clicked();
    const QImage filtered = OpenedPicture::rootImage();
    QVERIFY(isGrey(filtered.pixelColor(10, 150)));
    QVERIFY(isGrey(filtered.pixelColor(390, 150)));
    // The preset keeps the unfiltered picture under Original. The stack was cleared in init(), so
    // its one command is this apply.
    QCOMPARE(preset("Black and white")->value(QLatin1String("Original")).value<QImage>(), before);
    QUndoStack *stack = document->commandManager()->mainStack();
    QCOMPARE(stack->count(), 1);

    stack->undo();
    QCOMPARE(OpenedPicture::rootImage(), before);
    stack->redo();
    QCOMPARE(OpenedPicture::rootImage(), filtered);
}

void TestFilterWidget::failingPresetHidesForGood()
{
    // Declared before the window, so it outlives the tile that the window owns.
    GraphicsObject broken(GraphicsObject::Filter, QStringLiteral("Broken"));
    broken.setValue(QLatin1String("Shader_Name"), QStringLiteral("no_such_program"));
    QWidget window;
    auto *column = new QHBoxLayout(&window);
    auto *tile = new FilterWidget(&broken, &window);
    column->addWidget(tile);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(tile->isVisible());

    // Setting Image makes the tile run the filter at once. No program has this name, so the run
    // fails: the flags become Error alone and no image is kept.
    broken.setValue(KeyImage, halves(QSize(260, 146)));
    QCOMPARE(tile->flags(), int(FilterWidget::Error));
    QVERIFY(!tile->isVisible());
    QVERIFY(tile->image().isNull());

    // A later change does not bring it back.
    broken.setValue(KeyImage, halves(QSize(130, 73)));
    QVERIFY(!tile->isVisible());
}

EDITOR_PICTURE_TEST_MAIN(TestFilterWidget)
#include "tst_filterwidget.moc"
