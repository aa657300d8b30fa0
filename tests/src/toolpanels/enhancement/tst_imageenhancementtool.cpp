/*
 * Runs the image enhancement panel inside a program window and checks the sliders, the enhancement
 * layer, the undo stack and the document's root image against one another. A slider drag changes
 * the layer's values and pushes one step, and the root image takes the correction when the tool is
 * left. Pixel tests therefore copy the layer's image first, leave the tool, and only then compute
 * the expected picture with correctionPass(). One program object built in initTestCase() serves
 * the whole run, while init() opens a new picture and cleanup() leaves the tool around each test.
 */
#include "app/application.h"
#include "canvas/gl/openglcontext.h"
#include "canvas/layers/graphicsenhancementlayer.h"
#include "canvas/layers/graphicsframelayer.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "document/graphicsrootitem.h"
#include "document/imagesettings.h"
#include "pages/editor/editorpage.h"
#include "pages/editor/sidebar.h"
#include "toolpanels/enhancement/imageenhancementtool.h"
#include "toolpanels/selectors/intselector.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/animation/canimationgeom.h"
#include "uilib/widgets/cslider.h"
#include "uilib/widgets/sliderbutton_p.h"
#include "uilib/widgets/cwidgettext.h"

#include "../../applicationtestmain.h"
#include "../../busycursorseen.h"
#include "../../dialoganswers.h"
#include "../../engineapplication.h"
#include "../../shownenhancement.h"
#include "../../widgettest.h"
#include "../editorpagepanel.h"
#include "../editorprogram.h"

#include <QScopeGuard>
#include <QUndoStack>
#include <QtTest>

#include <memory>

namespace {

// Looked up at each call, so no helper here keeps a document pointer across the opening of another
// picture. The result can be null, which leaveTool() allows for.
Document *document()
{
    return Application::instance()->document();
}

// Averages the grey value, 0 to 255, over all pixels: two pixels of grey 100 and 200 give 150.
// Tests compare two such means to tell that a picture became brighter without fixing exact
// colours.
double meanBrightness(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            sum += qGray(rgb.pixel(x, y));
    // A null image runs no loop and would divide by zero here, so it counts as 0.
    return rgb.isNull() ? 0 : sum / (rgb.width() * rgb.height());
}

} // namespace

// Qt Test runs init() and cleanup() around every test function and also around every data row, so
// the five rows of the nearest-step test each get their own picture.
class TestImageEnhancementTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startsAtZero();
    void layerValuesShownAtTheNearestStep_data();
    void layerValuesShownAtTheNearestStep();
    void oneDragIsOneStep();
    void heldSliderShowsTheViewsSize();
    void failedPassAfterADragShowsWhatTheStepWrites();
    void leavingKeepsTheCorrection();
    void comingBackAddsToTheApplied();
    void automaticCorrection();
    void resizedPictureRestartsTheLayer();
    void screenshot();

private:
    void openPicture();
    void enterTool();
    void leaveTool();
    // Finds a slider by its visible caption. startsAtZero() checks the result for every caption;
    // the other tests use it without a check.
    IntSelector *slider(const QString &caption) const;
    CButton *autoButton() const;
    GraphicsEnhancementLayer *layer() const { return document()->scene()->enhancementLayer(); }
    QUndoStack *stack() const { return document()->commandManager()->mainStack(); }
    // The picture stored in the document, as opposed to layer()->image(), which already carries a
    // dragged but unwritten correction. The automatic correction changes this one while the tool
    // is still active.
    QImage rootImage() const { return document()->rootObject()->valueAs<QImage>(QLatin1String("Image")); }

    std::unique_ptr<EditorPagePanel<ImageEnhancementTool>> m_program;
};

void TestImageEnhancementTool::initTestCase()
{
    ImageSettings::registerMetaType();
    QVERIFY(Application::instance()->init());
    // A failure in initTestCase() keeps Qt Test from running any test function, so a machine
    // without working OpenGL reports this one message instead of a row of pixel differences.
    QVERIFY2(!engine()->hasError, "the correction passes need OpenGL under the X server");
    m_program.reset(new EditorPagePanel<ImageEnhancementTool>(Enums::Tool::ImageEnhancement));
    QVERIFY(m_program->folder.isValid());
    QVERIFY(m_program->panel);
    // heldSliderShowsTheViewsSize() leans on this size: a picture 1200 high in a window 900 high
    // fits at 900 / 1200 = 0.75 at most, under the 0.9 it asks for.
    m_program->window->resize(1400, 900);
    QVERIFY(WidgetTest::showAndActivate(m_program->window));
}

void TestImageEnhancementTool::init()
{
    // Gives each test an empty undo stack and sliders at zero. oneDragIsOneStep() compares the
    // stack's count with 0 right after entering the tool.
    openPicture();
}

void TestImageEnhancementTool::cleanup()
{
    // Runs after a failed test too, so the next picture is never opened with the enhancement tool
    // still active.
    leaveTool();
}

void TestImageEnhancementTool::openPicture()
{
    QVERIFY(m_program->open(gradientPicture(QSize(160, 120))));
}

// A QVERIFY that fails in here returns from this helper only. The test that called it carries on,
// with the failure already recorded.
void TestImageEnhancementTool::enterTool()
{
    document()->setTool(Enums::Tool::ImageEnhancement);
    QVERIFY(m_program->panel->isVisible());
    QVERIFY(layer()->isEditing());
}

void TestImageEnhancementTool::leaveTool()
{
    // cleanup() calls this even when a test has already left the tool itself, or when no document
    // could be opened.
    if (document())
        document()->setTool(Enums::Tool::Select);
}

IntSelector *TestImageEnhancementTool::slider(const QString &caption) const
{
    return EditorProgram::selectorTitled(m_program->panel, caption);
}

CButton *TestImageEnhancementTool::autoButton() const
{
    for (CButton *button : m_program->panel->findChildren<CButton *>()) {
        if (button->text() == QString("Автоматическое улучшение"))
            return button;
    }
    return nullptr;
}

void TestImageEnhancementTool::startsAtZero()
{
    ImageEnhancementTool *panel = m_program->panel;
    QCOMPARE(panel->title(), QString("Улучшить изображение"));
    const QStringList captions = {"Экспозиция", "Контраст", "Света", "Тени", "Насыщенность", "Температура", "Оттенок"};
    const QList<IntSelector *> sliders = panel->findChildren<IntSelector *>();
    // The equal count rules out an extra slider, and the loop below rules out a missing or renamed
    // one.
    QCOMPARE(sliders.size(), captions.size());
    for (const QString &caption : captions) {
        IntSelector *selector = slider(caption);
        QVERIFY2(selector, qPrintable(caption));
        QCOMPARE(selector->value(), 0);
        CSlider *bar = selector->findChild<CSlider *>();
        // One slider step stands for 0.1 in the layer, so the range -10 to 10 covers -1.0 to 1.0.
        // A slider at 3 is the 0.3f that later tests expect.
        QCOMPARE(bar->minimum(), -10);
        QCOMPARE(bar->maximum(), 10);
    }
    QVERIFY(autoButton());
    // The picture stays shown while another tool is active.
    QVERIFY(!layer()->isVisible());
    QVERIFY(document()->scene()->rootItem()->isVisible());

    enterTool();
    QVERIFY(layer()->isVisible());
    // The layer takes the place of the root item: one is hidden while the other is shown, so the
    // corrected and the plain picture are never drawn over each other.
    QVERIFY(!document()->scene()->rootItem()->isVisible());
    QVERIFY(!document()->scene()->frameLayer()->isVisible());
}

void TestImageEnhancementTool::layerValuesShownAtTheNearestStep_data()
{
    QTest::addColumn<float>("base");
    QTest::addColumn<float>("current");
    QTest::addColumn<int>("shown");
    QTest::newRow("slider value") << 0.f << 0.3f << 3;
    QTest::newRow("automatic value between steps") << 0.f << -0.26f << -3;
    // 0.25 is exact in binary, so this is a true half: 2.5 has to become 3, where rounding to even
    // would give 2.
    QTest::newRow("half a step away from zero") << 0.f << 0.25f << 3;
    QTest::newRow("applied plus new") << 0.4f << 0.3f << 7;
    QTest::newRow("applied plus new below zero") << -0.7f << -0.2f << -9;
}

void TestImageEnhancementTool::layerValuesShownAtTheNearestStep()
{
    QFETCH(float, base);
    QFETCH(float, current);
    QFETCH(int, shown);
    enterTool();
    const int steps = stack()->count();
    // Set up before the layer is touched, so that a valueChanged sent while the slider merely
    // follows the layer is caught. Such a signal could come back as a user's change and push a
    // step.
    QSignalSpy changes(slider("Контраст"), &IntSelector::valueChanged);

    // The base holds what is already in the picture, the settings what is added now. The slider
    // has to show their sum.
    ImageSettings applied;
    applied.contrast = base;
    layer()->setBaseSettings(applied);
    ImageSettings now;
    now.contrast = current;
    layer()->setSettings(now);
    QCOMPARE(slider("Контраст")->value(), shown);
    QCOMPARE(slider("Экспозиция")->value(), 0);
    // Shown only: nothing recorded.
    QCOMPARE(changes.count(), 0);
    QCOMPARE(stack()->count(), steps);
    // Takes both parts back to zero before cleanup() leaves the tool, as the test's values were
    // never a user's correction.
    layer()->setBaseSettings(ImageSettings());
    layer()->setSettings(ImageSettings());
}

void TestImageEnhancementTool::oneDragIsOneStep()
{
    enterTool();
    const QImage source = rootImage();
    QCOMPARE(stack()->count(), 0);

    IntSelector *exposure = slider("Экспозиция");
    EditorProgram::dragHandle(exposure, 3);
    QCOMPARE(stack()->count(), 1);
    QCOMPARE(layer()->value(Enums::Exposure), 0.3f);
    // The canvas shows the brighter picture.
    const QImage shown = layer()->image();
    // A margin of 5 grey levels keeps rounding differences from passing as a brighter picture.
    QVERIFY2(meanBrightness(shown) > meanBrightness(source) + 5,
             qPrintable(QStringLiteral("%1 after, %2 before").arg(meanBrightness(shown)).arg(meanBrightness(source))));
    // Not yet the document's picture.
    QCOMPARE(rootImage(), source);

    // Undo shows zero again and records nothing.
    stack()->undo();
    QCOMPARE(exposure->value(), 0);
    QCOMPARE(stack()->count(), 1);
    // The step stays on the stack for redo, so the count is still 1 while the index goes back to
    // 0.
    QCOMPARE(stack()->index(), 0);
    QCOMPARE(layer()->image(), source);

    // A second slider is a step of its own.
    EditorProgram::dragHandle(exposure, 2);
    EditorProgram::dragHandle(slider("Тени"), -4);
    // The first drag's undone step is dropped when the next one is pushed, so the two new drags
    // leave 2 steps, not 3.
    QCOMPARE(stack()->count(), 2);
    QCOMPARE(layer()->value(Enums::Shadow), -0.4f);

    // What was shown is the pass of the drag's last value. Made last: the
    // engine's own pass ends the layer's run.
    leaveTool();
    // 0.3 and not the later 0.2, because the shown image was copied after the first drag. The
    // comparison is exact, pixel for pixel.
    ImageSettings expected;
    expected.exposure = 0.3f;
    QCOMPARE(shown, correctionPass(source, expected));
}

void TestImageEnhancementTool::heldSliderShowsTheViewsSize()
{
    // Replaces the small picture from init() with one larger than the view, as only then does a
    // reduced picture differ from the full one.
    QVERIFY(m_program->open(gradientPicture(QSize(1600, 1200))));
    enterTool();
    const QImage source = rootImage();
    const QSize full = source.size();
    // The picture at fit to window, smaller than it is.
    const double scale = WorkplaceView::instance()->transform().m11();
    QVERIFY2(scale < 0.9, qPrintable(QString::number(scale)));
    // Allows one pixel of rounding per side: at scale 0.5, widths 799 to 801 and heights 599 to
    // 601 pass. With the scale under 0.9 the full 1600 x 1200 can never pass.
    auto atViewSize = [&](const QImage &image) {
        const QSize shown = image.size();
        return qAbs(shown.width() - full.width() * scale) <= 1 && qAbs(shown.height() - full.height() * scale) <= 1;
    };

    IntSelector *exposure = slider("Экспозиция");
    EditorProgram::holdHandle(exposure);
    EditorProgram::moveHeldHandle(exposure, 3);
    QVERIFY(atViewSize(nextShown(*layer())));
    // Held still, the full picture.
    QTRY_COMPARE(layer()->shownImage().size(), full);
    // The handle is still held, so the full picture came from the pause and not from a release.
    QVERIFY(layer()->isDragging());
    const QImage paused = layer()->shownImage();

    // Moving again after the pause has to go back to the reduced picture. Both moves belong to one
    // hold and end as a single step.
    EditorProgram::moveHeldHandle(exposure, 4);
    QVERIFY(atViewSize(nextShown(*layer())));
    EditorProgram::releaseHandle(exposure);
    QVERIFY(!layer()->isDragging());
    QTRY_COMPARE(layer()->shownImage().size(), full);
    const QImage released = layer()->shownImage();
    QCOMPARE(stack()->count(), 1);
    leaveTool();
    const QImage dragged = rootImage();

    // The same value from the keys: never a smaller picture, the same step.
    stack()->undo();
    QCOMPARE(rootImage(), source);
    enterTool();
    QCOMPARE(exposure->value(), 0);
    CSlider *bar = exposure->findChild<CSlider *>();
    // Four presses of one step each reach 4, the value the drag ended on, so both ways must write
    // the same pixels.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(bar, Qt::Key_Right);
        QVERIFY(!layer()->isDragging());
        QCOMPARE(nextShown(*layer()).size(), full);
    }
    QCOMPARE(exposure->value(), 4);
    leaveTool();
    QCOMPARE(rootImage(), dragged);
    QCOMPARE(released, dragged);

    // The paused picture was taken at 3 and the written one at 4, hence 0.3 and then 0.4. Both
    // passes come last, after the layer's work is finished.
    ImageSettings expected;
    expected.exposure = 0.3f;
    QCOMPARE(paused, correctionPass(source, expected));
    expected.exposure = 0.4f;
    QCOMPARE(dragged, correctionPass(source, expected));
}

void TestImageEnhancementTool::failedPassAfterADragShowsWhatTheStepWrites()
{
    QVERIFY(m_program->open(gradientPicture(QSize(1600, 1200))));
    enterTool();
    const QSize full = rootImage().size();
    EditorTest::Answers boxes;
    // The engine is shared by the whole run. The guard clears the flag even when a check returns
    // early, so later tests don't inherit the failure.
    const auto restore = qScopeGuard([] { engine()->hasError = false; });

    IntSelector *exposure = slider("Экспозиция");
    EditorProgram::holdHandle(exposure);
    EditorProgram::moveHeldHandle(exposure, 3);
    // Makes sure the full picture of this value doesn't exist yet when the passes begin to fail.
    QVERIFY(nextShown(*layer()).size() != full);
    // From here on the engine's passes fail: the full picture of the drag's
    // value cannot be made, whether at its pause or at its end.
    engine()->hasError = true;
    EditorProgram::releaseHandle(exposure);
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().contains(QStringLiteral("Не удалось улучшить изображение.")),
             qPrintable(boxes.texts.first()));
    // The screen shows what the step will write, at full size.
    const QImage shown = layer()->shownImage();
    QCOMPARE(shown.size(), full);
    // With no full pass to show, the screen falls back on the layer's own image. Leaving then
    // writes that same image and raises no second box.
    QCOMPARE(shown, layer()->image());
    leaveTool();
    QCOMPARE(rootImage(), shown);
    QCOMPARE(boxes.texts.size(), 1);
}

void TestImageEnhancementTool::leavingKeepsTheCorrection()
{
    enterTool();
    const QImage source = rootImage();
    // Nothing moved yet, leaving would write nothing: no busy cursor.
    CommandManager *manager = document()->commandManager();
    QVERIFY(!manager->hasUnfinishedEnhancement());
    EditorProgram::dragHandle(slider("Экспозиция"), 3);
    QVERIFY(manager->hasUnfinishedEnhancement());
    // The correction goes into the picture under the busy cursor.
    BusyCursorSeen busy(document()->rootObject(), &DocObject::valueChanged);
    leaveTool();
    QVERIFY(busy.alwaysBusy());
    // The busy cursor must be taken off again once the correction is written.
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(!manager->hasUnfinishedEnhancement());
    QVERIFY(rootImage() != source);
    QVERIFY(meanBrightness(rootImage()) > meanBrightness(source) + 5);
    QVERIFY(!layer()->isVisible());
    QVERIFY(!layer()->isEditing());
    QVERIFY(document()->scene()->rootItem()->isVisible());
    QVERIFY(document()->scene()->frameLayer()->isVisible());
    // Still one step, undone as one.
    QCOMPARE(stack()->count(), 1);
    // The picture was written on leaving, after the drag had pushed its step, yet this one undo
    // has to bring back the original pixels.
    stack()->undo();
    QCOMPARE(rootImage(), source);
}

void TestImageEnhancementTool::comingBackAddsToTheApplied()
{
    enterTool();
    IntSelector *contrast = slider("Контраст");
    EditorProgram::dragHandle(contrast, 4);
    leaveTool();
    QCOMPARE(contrast->value(), 4);

    enterTool();
    EditorProgram::dragHandle(contrast, 7);
    QCOMPARE(contrast->value(), 7);
    // The slider stands at 7 with 4 already applied, so the layer holds only the new part, 0.7 -
    // 0.4 = 0.3. QCOMPARE compares floats with a tolerance, which absorbs the rounding of such a
    // difference.
    QCOMPARE(layer()->value(Enums::Contrast), 0.3f);
    QCOMPARE(stack()->count(), 2);

    // A new picture starts from zero, not from the last picture's values.
    leaveTool();
    openPicture();
    QCOMPARE(contrast->value(), 0);
    enterTool();
    EditorProgram::dragHandle(contrast, 2);
    // Exactly the dragged 2: had the applied contrast of the previous picture been kept, the new
    // part would come out lower.
    QCOMPARE(layer()->value(Enums::Contrast), 0.2f);
}

void TestImageEnhancementTool::automaticCorrection()
{
    enterTool();
    CButton *button = autoButton();
    QVERIFY(button->isEnabled());
    const QImage source = rootImage();
    WidgetTest::click(button);
    QTRY_VERIFY(!button->isEnabled());
    QCOMPARE(stack()->count(), 1);
    // Unlike a drag, the automatic correction is in the document's picture before the tool is
    // left. The button stays off while it is applied and follows undo and redo.
    QVERIFY(rootImage() != source);

    stack()->undo();
    QVERIFY(button->isEnabled());
    QCOMPARE(rootImage(), source);
    stack()->redo();
    QVERIFY(!button->isEnabled());

    // Another picture may be corrected again.
    leaveTool();
    openPicture();
    QVERIFY(button->isEnabled());
}

void TestImageEnhancementTool::resizedPictureRestartsTheLayer()
{
    enterTool();
    // As an undone resize does it.
    document()->resizeImage(QSize(80, 60), QRect(QPoint(0, 0), rootImage().size()), false);
    QCOMPARE(rootImage().size(), QSize(80, 60));
    // The layer has to take up the new picture without leaving and entering the tool, or it would
    // go on correcting the 160 x 120 one.
    QVERIFY(layer()->isEditing());
    QCOMPARE(layer()->image().size(), QSize(80, 60));
    EditorProgram::dragHandle(slider("Насыщенность"), 5);
    const QImage shown = layer()->image();
    // Copied before leaving writes the correction into the root, since the expected pass has to
    // start from the uncorrected picture.
    const QImage resized = rootImage();
    leaveTool();
    ImageSettings expected;
    expected.saturation = 0.5f;
    QCOMPARE(shown, correctionPass(resized, expected));
}

void TestImageEnhancementTool::screenshot()
{
    enterTool();
    EditorProgram::dragHandle(slider("Экспозиция"), 3);
    EditorProgram::dragHandle(slider("Температура"), -2);
    QTest::qWait(300);
    // The macro must be a string literal for the two parts to join, and its folder must exist, as
    // save() creates none.
    const QString path = QStringLiteral(SCREENSHOT_DIR "/imageenhancement.png");
    QVERIFY(m_program->window->grab().save(path));
    qInfo("screenshot: %s", qPrintable(path));
}

EDITOR_APPLICATION_TEST_MAIN_WHEN(TestImageEnhancementTool, true)

#include "tst_imageenhancementtool.moc"
