/*
 * Runs the blur brush inside the whole program, from the tool button and the panel's selectors to
 * the stroke, the undo history and the saved file. One BlurProgram serves the whole run, and
 * init() opens a striped picture with an empty history before each test. A stroke is first an
 * element of the blur layer and gets into the root picture when the tool is left, so the tests
 * compare that picture before and after. Window, panel and brush are shared, so a test that moves
 * the selectors puts them back.
 */
#include "app/mainwindow.h"
#include "app/settingsprovider.h"
#include "canvas/controls/controlcrop.h"
#include "canvas/gl/openglcontext.h"
#include "canvas/layers/graphicsblurlayer.h"
#include "canvas/layers/graphicspenlayer.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/commandmanager.h"
#include "pages/layers/layerwidget.h"
#include "toolpanels/blur/blurtool.h"
#include "dialogs/save/savedialog.h"
#include "toolpanels/selectors/intselector.h"
#include "uilib/widgets/ccombobase.h"
#include "uilib/widgets/clinedit.h"

#include "../../applicationtestmain.h"
#include "../../busycursorseen.h"
#include "../../pages/editor/editorfixture.h"
#include "../../widgettest.h"
#include "../editorprogram.h"

#include <QClipboard>
#include <QSpinBox>
#include <QUndoStack>

#include <memory>

using namespace EditorTest;
using EditorProgram::selectorTitled;

namespace {

// Returned by value, so a picture taken before an edit keeps its pixels and can be compared with
// one taken after it.
QImage blurRootPicture()
{
    return document()->rootObject()->valueAs<QImage>(QLatin1String("Image"));
}

// Merging the layers, adding an object and drawing a stroke each count as one step here.
QUndoStack *blurHistory()
{
    return document()->commandManager()->mainStack();
}

GraphicsObject *brush()
{
    return document()->scene()->blurLayer()->object();
}

// The flag sits on the blur layer's object and follows the current tool: on while Blur is current,
// off after it is left.
bool brushOn()
{
    return brush()->value(QLatin1String("BlurAllowed")).toBool();
}

// Sharp stripes, which a blur visibly softens.
QImage stripes(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    // Each stripe is 4 pixels wide: x from 0 to 3 is dark, 4 to 7 light, 200 to 203 dark again.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x / 4) % 2 ? qRgb(250, 250, 250) : qRgb(20, 20, 120));
    return image;
}

// Fine detail in every pixel, which any resampling changes.
QImage detailed(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    // One step to the right moves red by 7, so even a shift by one pixel shows: (0, 0) is 0, 0, 0
    // and (1, 0) is 7, 1, 0.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x ^ y) % 256, (x * y) % 256));
    return image;
}

// The first pixel where the two differ, or an empty text.
QString firstDifference(const QImage &a, const QImage &b)
{
    // Clipboard and file images may come in other pixel formats; with both in one format only the
    // colours count.
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    // Sizes go first, as pixel() may not be asked for a point outside the image. The returned text
    // goes straight into the failure message.
    if (left.size() != right.size())
        return QStringLiteral("%1x%2 against %3x%4").arg(left.width()).arg(left.height()).arg(right.width()).arg(right.height());
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            if (left.pixel(x, y) != right.pixel(x, y))
                return QStringLiteral("at (%1, %2): %3 against %4")
                    .arg(x).arg(y).arg(QColor(left.pixel(x, y)).name(), QColor(right.pixel(x, y)).name());
        }
    }
    return QString();
}

// The program's main window with its editor page: the brush blurs through
// the filter engine, which the full start-up makes.
struct BlurProgram
{
    // The members are set in the order of their declaration, each from the one before. A missing
    // window or page therefore ends as a null sideBar, and one check of sideBar covers all three.
    BlurProgram()
        : window(qobject_cast<MainWindow *>(CSystemTools::instance()->mainWindow()))
        , page(window ? window->editorPage() : nullptr)
        , sideBar(page ? page->findChild<SideBar *>() : nullptr)
    {
    }

    CButton *toolButton(int shortcut) const
    {
        for (CButton *button : page->findChild<MainToolBar *>()->findChildren<CButton *>()) {
            // isValid() is needed because a button without the property would read as 0 and could
            // match a shortcut of 0. Null comes back when no button matches.
            if (button->property("Shortcut").isValid() && button->property("Shortcut").toInt() == shortcut)
                return button;
        }
        return nullptr;
    }

    // A clean document with that picture and the Select tool.
    void open(const QString &name)
    {
        // There is no document before the first picture is opened. Later on, the old one is left
        // with the Select tool, so no brush is current when the new picture comes in.
        if (document())
            document()->setTool(Enums::Tool::Select);
        app()->openImage(dir.filePath(name), false);
        // The tests count history steps from zero: after one stroke the count has to be exactly 1.
        document()->commandManager()->clear();
    }

    MainWindow *window = nullptr;
    EditorPage *page = nullptr;
    SideBar *sideBar = nullptr;
    QTemporaryDir dir;
};

} // namespace

class TestBlurTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void brushMaximum_data();
    void brushMaximum();
    void firstRunValues();
    void valuesKeptBetweenRuns_data();
    void valuesKeptBetweenRuns();
    void selectorsReachTheBrush();
    void pictureWithoutObjectsAsksNothing();
    void question_data();
    void question();
    void closedQuestionGoesBackToThePreviousPanel();
    void strokeBlursThePicture();
    void copiedAndSavedAsThePictureIs_data();
    void copiedAndSavedAsThePictureIs();
    void screenshot();

private:
    void pickBlur();
    void addObject();
    // Null when the side bar has no such tool or it is of another type; initTestCase checks this
    // once for all tests.
    BlurTool *panel() const { return qobject_cast<BlurTool *>(f->sideBar->tools().value(int(Enums::Tool::Blur))); }
    // Selectors are found by their visible title, so these lookups depend on the Russian texts.
    IntSelector *sizeSelector() const { return selectorTitled(panel(), QStringLiteral("Размер кисти")); }
    IntSelector *strengthSelector() const { return selectorTitled(panel(), QStringLiteral("Интенсивность размытия")); }

    // Made in initTestCase and kept to the end of the run. Its temporary folder holds the test
    // pictures and goes with it.
    std::unique_ptr<BlurProgram> f;
};

// A failed check here stops the run before the first test, so the tests can take the window, the
// panel and a working OpenGL context for granted.
void TestBlurTool::initTestCase()
{
    // A first run: nothing stored yet.
    QVERIFY(!settingsProvider()->contains(QStringLiteral("BlurSettings")));
    f.reset(new BlurProgram);
    QVERIFY(f->sideBar);
    QVERIFY2(!app()->openGLContext()->hasError, "the brush blurs through OpenGL under the X server");
    f->window->resize(1500, 900);
    QVERIFY(WidgetTest::showAndActivate(f->window));
    // init() opens this file before each test, so it has to be written here first.
    QVERIFY(stripes(QSize(400, 300)).save(f->dir.filePath(QStringLiteral("stripes.png"))));
    QVERIFY(panel());
    QCOMPARE(panel()->title(), QString("Инструмент «Размытие»"));
}

void TestBlurTool::init()
{
    f->open(QStringLiteral("stripes.png"));
    QVERIFY(!document()->hasObjects());
}

// Runs after a failed test too, so neither its dialog answer nor its tool is carried into the next
// one.
void TestBlurTool::cleanup()
{
    CDialog::setExecAnswer(nullptr);
    if (document())
        document()->setTool(Enums::Tool::Select);
}

// Blur becomes current even when the question is then closed, and the way back comes later, so
// callers that close it wait once more for the other tool. A failed check in here leaves only this
// helper, not the calling test.
void TestBlurTool::pickBlur()
{
    WidgetTest::click(f->toolButton(HotKey::KI_Blur));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Blur);
}

void TestBlurTool::addObject()
{
    QVERIFY(stripes(QSize(60, 60)).save(f->dir.filePath(QStringLiteral("object.png"))));
    document()->addImageFromFile(f->dir.filePath(QStringLiteral("object.png")));
    // The background picture has no row of its own, so one added object gives a count of 1.
    QCOMPARE(LayerWidget::instance()->count(), 1);
    QVERIFY(document()->hasObjects());
}

// The rows fit 200 times the smaller of width / 1920 and height / 1080. For 2560 x 1440 that is
// 200 x 1.333 = 266.7, so 267; for 1366 x 768 it is about 142.2, so 142.
void TestBlurTool::brushMaximum_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("maximum");
    QTest::newRow("full HD") << QSize(1920, 1080) << 200;
    QTest::newRow("1440p") << QSize(2560, 1440) << 267;
    QTest::newRow("small laptop") << QSize(1366, 768) << 142;
    // The height alone would give 200 x 1200 / 1080 = 222; the width's ratio of 1 holds it at 200.
    QTest::newRow("the shorter side decides") << QSize(1920, 1200) << 200;
    QTest::newRow("4K") << QSize(3840, 2160) << 400;
    // 200 x 0.5025 is 100.5: halves round up.
    QTest::newRow("half rounds up") << QSize(1920, 543) << 101;
}

void TestBlurTool::brushMaximum()
{
    QFETCH(QSize, screen);
    QFETCH(int, maximum);
    QCOMPARE(BlurTool::brushMaximum(screen), maximum);
}

// Reads the program's own panel, so it has to run before a test that leaves other values in the
// selectors or the settings. Test functions run in the order they are declared.
void TestBlurTool::firstRunValues()
{
    QCOMPARE(sizeSelector()->value(), 25);
    QCOMPARE(strengthSelector()->value(), 100);
    // The test's screen is 1920 x 1080.
    QCOMPARE(sizeSelector()->findChild<QSpinBox *>()->maximum(), 200);
    QCOMPARE(sizeSelector()->findChild<QSpinBox *>()->minimum(), 1);
    QCOMPARE(strengthSelector()->findChild<QSpinBox *>()->suffix(), QString("%"));
    // The bound brush has them, and is off while another tool is current.
    QCOMPARE(brush()->value(QLatin1String("Size")).toInt(), 25);
    QCOMPARE(brush()->value(QLatin1String("Strength")).toInt(), 100);
    QVERIFY(!brushOn());
}

void TestBlurTool::valuesKeptBetweenRuns_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("strength");
    // An invalid QVariant stands for no entry at all: the test removes the key instead of storing
    // something.
    QTest::newRow("defaults") << QVariant() << 25 << 100;
    QTest::newRow("no table") << QVariant(QStringLiteral("broken")) << 25 << 100;
    // A stored size above the screen's maximum is cut to it, 250 to 200, while the strength beside
    // it is taken as it is.
    QTest::newRow("beyond the maximum") << QVariant::fromValue(Properties{{QLatin1String("Size"), 250}, {QLatin1String("Strength"), 30}})
                                        << 200 << 30;
    // A table without the keys leaves the selectors where they start.
    QTest::newRow("empty table") << QVariant::fromValue(Properties()) << 1 << 100;
}

// Plays two runs of the program with two panels of its own: the first reads the stored row, is
// changed and deleted, and the second has to start with what the first one wrote.
void TestBlurTool::valuesKeptBetweenRuns()
{
    QFETCH(QVariant, stored);
    QFETCH(int, size);
    QFETCH(int, strength);
    SettingsProvider *settings = settingsProvider();
    const QString key = QStringLiteral("BlurSettings");
    if (stored.isValid())
        settings->setValue(key, stored);
    else
        settings->remove(key);

    auto *run = new BlurTool;
    // The lookups below go by title, so the titles have to be set first.
    run->retranslate();
    QCOMPARE(selectorTitled(run, QStringLiteral("Размер кисти"))->value(), size);
    QCOMPARE(selectorTitled(run, QStringLiteral("Интенсивность размытия"))->value(), strength);

    // Moved by the user, written once at the end of the run.
    selectorTitled(run, QStringLiteral("Размер кисти"))->setIntValue(60);
    selectorTitled(run, QStringLiteral("Интенсивность размытия"))->setIntValue(40);
    // Made after both selectors were moved, so it counts what the deletion writes: one write for
    // the two values together.
    QSignalSpy written(settings, &SettingsProvider::BlurSettingsChanged);
    // The destructor stores the values, so this panel has to be gone before the next one is built.
    delete run;
    QCOMPARE(written.count(), 1);

    BlurTool next;
    next.retranslate();
    QCOMPARE(selectorTitled(&next, QStringLiteral("Размер кисти"))->value(), 60);
    QCOMPARE(selectorTitled(&next, QStringLiteral("Интенсивность размытия"))->value(), 40);
    settings->remove(key);
}

void TestBlurTool::selectorsReachTheBrush()
{
    pickBlur();
    sizeSelector()->setIntValue(60);
    strengthSelector()->setIntValue(40);
    QCOMPARE(brush()->value(QLatin1String("Size")).toInt(), 60);
    QCOMPARE(brush()->value(QLatin1String("Strength")).toInt(), 40);
    // The brush circle is the canvas cursor.
    QCOMPARE(WorkplaceView::instance()->viewport()->cursor().shape(), Qt::BitmapCursor);
    // The panel outlives this test, so the first-run values are put back for the tests after it.
    sizeSelector()->setIntValue(25);
    strengthSelector()->setIntValue(100);
}

void TestBlurTool::pictureWithoutObjectsAsksNothing()
{
    // Made before the click, so that a dialog opened by the tool switch would be recorded.
    Answers answers;
    pickBlur();
    QVERIFY(answers.seen.isEmpty());
    QVERIFY(brushOn());
    QVERIFY(panel()->isVisible());

    // Leaving turns the brush and its cursor off.
    WidgetTest::click(f->toolButton(HotKey::KI_Select));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
    QVERIFY(!brushOn());
    // Qt sets this attribute with a widget's own cursor and clears it when that is unset, so the
    // brush circle is removed rather than replaced by another shape.
    QVERIFY(!WorkplaceView::instance()->viewport()->testAttribute(Qt::WA_SetCursor));
}

// "steps" is the length of the history and "rows" the number of layers afterwards. Adding the
// object is already one step; merging adds a second and leaves no row.
void TestBlurTool::question_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("rows");
    QTest::newRow("closed") << 0 << false << 1 << 1;
    QTest::newRow("background only") << 1 << true << 1 << 1;
    QTest::newRow("merge the layers") << 2 << true << 2 << 0;
}

// Each answer is judged by four things together: the current tool, the brush flag, the history and
// the root picture. Only the merge may change the picture; the other two answers leave the object
// as a layer.
void TestBlurTool::question()
{
    QFETCH(int, answer);
    QFETCH(bool, stays);
    QFETCH(int, steps);
    QFETCH(int, rows);
    addObject();
    // Taken after the object was added, as the object is a layer of its own and not yet part of
    // this picture.
    const QImage before = blurRootPicture();
    Answers answers({press(answer)});
    pickBlur();
    QCOMPARE(answers.seen, QStringList{"CDialogMessage"});
    QVERIFY(answers.texts.value(0).contains(QStringLiteral("которые не сглаживаются")));

    if (!stays) {
        QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
        QVERIFY(!panel()->isVisible());
    } else {
        // The way back to the old tool comes with a delay, so Blur has to be still current after a
        // pause, not just at once.
        QTest::qWait(50);
        QCOMPARE(document()->tool(), Enums::Tool::Blur);
        QVERIFY(panel()->isVisible());
    }
    QCOMPARE(brushOn(), stays);
    QCOMPARE(blurHistory()->count(), steps);
    QCOMPARE(LayerWidget::instance()->count(), rows);
    if (rows == 0) {
        // The object is in the picture now, and one undo takes it out again.
        QVERIFY(blurRootPicture() != before);
        // The merge is a single step: one undo brings back both the layer's row and the old
        // pixels.
        blurHistory()->undo();
        QCOMPARE(LayerWidget::instance()->count(), 1);
        QCOMPARE(blurRootPicture(), before);
    } else {
        QCOMPARE(blurRootPicture(), before);
    }
}

// Starts from Pen rather than Select, to tell a return to the previous panel from a fall back to
// the default tool. Tool, side bar, panel and both buttons have to agree on Pen afterwards.
void TestBlurTool::closedQuestionGoesBackToThePreviousPanel()
{
    addObject();
    WidgetTest::click(f->toolButton(HotKey::KI_Pen_Tool));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Pen);
    AbstractTool *pen = f->sideBar->tools().value(int(Enums::Tool::Pen));

    Answers answers({press(0)});
    pickBlur();
    QCOMPARE(answers.seen.size(), 1);
    QTRY_COMPARE(document()->tool(), Enums::Tool::Pen);
    QCOMPARE(f->sideBar->currentTool(), int(Enums::Tool::Pen));
    QVERIFY(pen->isVisible());
    QVERIFY(f->toolButton(HotKey::KI_Pen_Tool)->isChecked());
    QVERIFY(!f->toolButton(HotKey::KI_Blur)->isChecked());
    QVERIFY(!brushOn());
    // Still one dialog: going back to Pen did not ask again.
    QCOMPARE(answers.seen.size(), 1);

    // The pen's panel is the one the next switch leaves.
    WidgetTest::click(f->toolButton(HotKey::KI_Select));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
    // The pen is switched off by this change, which shows that the side bar took Pen, not Blur,
    // for the panel being left.
    QVERIFY(!document()->scene()->penLayer()->object()->value(QLatin1String("PenAllowed")).toBool());
    QVERIFY(!brushOn());
    QCOMPARE(answers.seen.size(), 1);
}

// Follows one stroke through its two states. After the drag it is an element of the layer and one
// history step, reported as unfinished; after the tool is left it is in the root picture and
// nothing is pending.
void TestBlurTool::strokeBlursThePicture()
{
    const QImage before = blurRootPicture();
    pickBlur();
    // Picked and left without a stroke, there is nothing to write: no busy cursor.
    CommandManager *manager = document()->commandManager();
    QVERIFY(!manager->hasUnfinishedBlur());
    sizeSelector()->setIntValue(40);
    WorkplaceView *view = WorkplaceView::instance();
    GraphicsBlurLayer *layer = document()->scene()->blurLayer();
    // The points are chosen in the layer's coordinates and mapped through the scene to the
    // viewport, where the mouse events go, so the view's zoom and offset do not matter.
    const QPoint from = view->mapFromScene(layer->mapToScene(QPointF(100, 150)));
    const QPoint to = view->mapFromScene(layer->mapToScene(QPointF(300, 150)));
    WidgetTest::drag(view->viewport(), from, to);
    QCOMPARE(layer->elements().size(), 1);
    QCOMPARE(blurHistory()->count(), 1);
    QVERIFY(manager->hasUnfinishedBlur());

    // Leaving finishes the stroke into the picture, under the busy cursor;
    // the far corner stays sharp.
    BusyCursorSeen busy(document()->rootObject(), &DocObject::valueChanged);
    WidgetTest::click(f->toolButton(HotKey::KI_Select));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
    QVERIFY(busy.alwaysBusy());
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(!manager->hasUnfinishedBlur());
    const QImage after = blurRootPicture();
    QCOMPARE(after.size(), before.size());
    // x = 200 is the middle of the stroke. 200 is the edge of a dark stripe and 202 lies inside
    // it; a change in either one is enough.
    QVERIFY(after.pixel(200, 150) != before.pixel(200, 150) || after.pixel(202, 150) != before.pixel(202, 150));
    // 145 rows above the stroke, out of reach of a brush of size 40.
    QCOMPARE(after.pixel(5, 5), before.pixel(5, 5));
    sizeSelector()->setIntValue(25);
}

void TestBlurTool::copiedAndSavedAsThePictureIs_data()
{
    // A list of steps parted by a comma and a space, carried out from left to right.
    QTest::addColumn<QString>("steps");
    QTest::newRow("cropped") << "crop";
    QTest::newRow("turned") << "turn";
    QTest::newRow("resized") << "resize";
    QTest::newRow("resized after a crop") << "crop, resize";
    QTest::newRow("turned after a resize") << "resize, turn";
}

// Copied, saved and saved under a new name while the brush is current: the
// picture at its own pixels, the stroke in it, as leaving the tool bakes it.
void TestBlurTool::copiedAndSavedAsThePictureIs()
{
    QFETCH(QString, steps);
    QVERIFY(detailed(QSize(1200, 800)).save(f->dir.filePath(QStringLiteral("detailed.png"))));
    f->open(QStringLiteral("detailed.png"));
    CommandManager *manager = document()->commandManager();
    for (const QString &step : steps.split(QStringLiteral(", "))) {
        if (step == "crop") {
            document()->setTool(Enums::Tool::Crop);
            auto *crop = qobject_cast<ControlCrop *>(document()->scene()->control(AbstractControl::ControlCropId));
            QVERIFY(crop);
            // The rectangle ends at 1138 x 754, inside the 1200 x 800 picture, with odd sides that
            // leave no round scale to hide a resampling.
            crop->setCropRect(QRectF(37, 21, 1101, 733));
            manager->cropByControl();
        } else if (step == "turn") {
            document()->setTool(Enums::Tool::Flip);
            manager->rotate(1);
        } else {
            document()->setTool(Enums::Tool::Resize);
            const QSize size = blurRootPicture().size();
            // Whole-number division: 1200 x 800 becomes 1000 x 666, and the cropped 1101 x 733
            // becomes 917 x 610.
            manager->resize(QSize(size.width() * 5 / 6, size.height() * 5 / 6), QRect());
        }
    }

    // Taken after the steps and before the stroke: it gives the size expected at the end and the
    // pixels the stroke has to change.
    const QImage before = blurRootPicture();
    pickBlur();
    WorkplaceView *view = WorkplaceView::instance();
    GraphicsBlurLayer *layer = document()->scene()->blurLayer();
    const QSize size = before.size();
    // Placed by shares of the picture's size, so the stroke falls inside it after any of the
    // steps: from 240 to 480 at a width of 1200.
    const QPoint from = view->mapFromScene(QPointF(size.width() * 0.2, size.height() * 0.5));
    const QPoint to = view->mapFromScene(QPointF(size.width() * 0.4, size.height() * 0.5));
    WidgetTest::drag(view->viewport(), from, to);
    QCOMPARE(layer->elements().size(), 1);

    // Emptied first, so an image found there later comes from this copy.
    QGuiApplication::clipboard()->clear();
    CButton *copy = nullptr;
    for (ShrinkableButton *button : f->page->findChild<MainToolBar *>()->findChildren<ShrinkableButton *>()) {
        // The name is looked for in both the text and the tool tip, as a ShrinkableButton may show
        // it in either.
        if (button->text() == QStringLiteral("Копировать") || button->toolTip() == QStringLiteral("Копировать"))
            copy = button;
    }
    QVERIFY(copy);
    WidgetTest::click(copy);
    QTRY_VERIFY(!QGuiApplication::clipboard()->image().isNull());
    const QImage copied = QGuiApplication::clipboard()->image();

    {
        // Into its own file, the question answered yes.
        Answers answers({press(2)});
        QTest::keyClick(f->page, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(answers.seen, QStringList{"CDialogMessage"});
    }
    const QImage saved(f->dir.filePath(QStringLiteral("detailed.png")));

    const QString other = f->dir.filePath(QStringLiteral("other.png"));
    // The rows share one folder, so a file left by the row before could pass for this row's
    // result.
    QFile::remove(other);
    {
        Answers answers({[this](CDialog *dialog) {
            auto *save = qobject_cast<SaveDialog *>(dialog);
            if (!save)
                return 0;
            // The fields are filled from the event loop, once the dialog is running, and done(2)
            // then closes it. With the dialog as context the call is dropped if the dialog is gone
            // by then.
            QTimer::singleShot(0, save, [this, save] {
                save->setFolder(f->dir.path());
                save->nameEdit()->setText(QStringLiteral("other"));
                save->formatCombo()->setCurrentData(QByteArray("png"));
                save->done(2);
            });
            return -1;
        }});
        QTest::keyClick(f->page, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(answers.seen.value(0), QString("SaveDialog"));
    }
    const QImage savedAs(other);

    // Only now is the stroke put into the root picture. The copy and both files were made earlier,
    // with the brush current, and have to match this result pixel for pixel.
    WidgetTest::click(f->toolButton(HotKey::KI_Select));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
    const QImage picture = blurRootPicture();
    QCOMPARE(picture.size(), size);
    // Guards the comparisons below: if the stroke were lost everywhere, the four pictures would
    // still be equal.
    QVERIFY(!firstDifference(picture, before).isEmpty());
    QString difference = firstDifference(copied, picture);
    QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("copied ") + difference));
    difference = firstDifference(saved, picture);
    QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("saved ") + difference));
    difference = firstDifference(savedAs, picture);
    QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("saved as ") + difference));
}

// Checks no more than that the file could be written; the picture is there to be looked at. The
// pause lets the panel finish painting.
void TestBlurTool::screenshot()
{
    pickBlur();
    QTest::qWait(300);
    const QString path = QStringLiteral(SCREENSHOT_DIR "/blurpanel.png");
    QVERIFY(f->window->grab().save(path));
    qInfo("screenshot: %s", qPrintable(path));
}

EDITOR_APPLICATION_TEST_MAIN_WHEN(TestBlurTool, app.init())

#include "tst_blurtool.moc"
