/*
 * Checks how slider changes, auto enhance and filters become steps on the undo stack. A test
 * drives the application's document through its command manager and reads the result from the
 * enhancement layer while the tool is open, or from the root picture once the tool has finished.
 * The tool must be entered before sliders are moved, and leaving it must finish the enhancement
 * before editing ends. All tests share one engine, whose error flag is raised to make rendering
 * fail and is cleared after each test.
 */
#include "canvas/layers/graphicsenhancementlayer.h"
#include "canvas/renderengine.h"
#include "document/commandhandler.h"
#include "document/commandid.h"
#include "document/commandmanager.h"
#include "document/graphicsobject.h"
#include "tools/opencv_tools.h"

#include "../engineapplication.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <QWidget>
#include <QtTest>

namespace {

const QLatin1String KeyImage("Image");

// The application's document on a fresh picture, as the enhancement tool has it.
struct Fixture
{
    // The source is read back from the document after opening, so later comparisons use the
    // picture as the document holds it. The default base makes slider values count from zero.
    Fixture()
    {
        document = openInApplication(gradientPicture(QSize(64, 48)));
        source = rootImage();
        layer = document->scene()->enhancementLayer();
        layer->setBaseSettings(ImageSettings());
    }
    // Runs even when a failed check returns from a test early, so the shared document never stays
    // in the tool. After leaveTool() it repeats endEditing() and the tool change, so both must
    // bear being called twice.
    ~Fixture()
    {
        layer->endEditing();
        document->setTool(Enums::Tool::Select);
    }
    // Choosing the tool is not enough: without beginEditing() a slider change renders nothing,
    // which nothingRenderedRecordsNothing relies on.
    void enterTool()
    {
        document->setTool(Enums::Tool::ImageEnhancement);
        QVERIFY(layer->beginEditing());
    }
    void leaveTool()
    {
        // Has to come before endEditing(), while the layer still holds the edit that the finish
        // writes to the root picture.
        manager()->finishEnhancement();
        layer->endEditing();
        document->setTool(Enums::Tool::Select);
    }
    CommandManager *manager() const { return document->commandManager(); }
    QUndoStack *stack() const { return manager()->mainStack(); }
    QImage rootImage() const { return document->rootObject()->valueAs<QImage>(KeyImage); }
    // Gives null when the index is outside the stack or the command is not a CommandHandler.
    // Callers check the step count first.
    const CommandHandler *step(int index) const { return dynamic_cast<const CommandHandler *>(stack()->command(index)); }

    Document *document = nullptr;
    GraphicsEnhancementLayer *layer = nullptr;
    QImage source;
};

} // namespace

class TestEnhancementCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void oneSliderIsOneStep();
    void alternatingSlidersAreSteps();
    void stepsInTheToolShowTheirPictures();
    void leavingAfterTwoSteps();
    void changeAfterPickingTheToolAgain();
    void valuesAreRelativeToTheBase();
    void autoEnhanceKeepsTheSequenceOpen();
    void filterTwiceIsTwoSteps();
    void nothingRenderedRecordsNothing_data();
    void nothingRenderedRecordsNothing();
};

void TestEnhancementCommands::initTestCase()
{
    QVERIFY(Application::instance()->init());
    QVERIFY(!engine()->hasError);
}

void TestEnhancementCommands::cleanup()
{
    // A flag left raised by one test would stop rendering in the tests after it.
    engine()->hasError = false;
}

void TestEnhancementCommands::oneSliderIsOneStep()
{
    Fixture f;
    f.enterTool();
    // Changes to the slider that made the newest step are merged into it. Three moves leave one
    // step ending at 0.6, and its undo goes straight to 0, not to 0.4.
    for (float value : {0.2f, 0.4f, 0.6f})
        f.manager()->changeEnhancement(Enums::Exposure, value);
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.layer->value(Enums::Exposure), 0.6f);
    // The tool shows the result on its layer; the picture waits for the finish.
    QCOMPARE(f.rootImage(), f.source);
    f.stack()->undo();
    QCOMPARE(f.layer->value(Enums::Exposure), 0.f);
    QCOMPARE(f.layer->image(), f.source);
}

void TestEnhancementCommands::alternatingSlidersAreSteps()
{
    Fixture f;
    f.enterTool();
    // A slider joins only the newest step. The contrast change lies between the two exposure
    // changes, so 0.4 becomes a third step, and undoing it returns exposure to 0.2 rather than 0
    // while contrast stays at 0.3.
    f.manager()->changeEnhancement(Enums::Exposure, 0.2f);
    f.manager()->changeEnhancement(Enums::Contrast, 0.3f);
    f.manager()->changeEnhancement(Enums::Exposure, 0.4f);
    QCOMPARE(f.stack()->count(), 3);
    QCOMPARE(f.layer->settings(), ImageSettings(0.4f, 0.3f, 0, 0, 0, 0, 0));
    f.stack()->undo();
    QCOMPARE(f.layer->settings(), ImageSettings(0.2f, 0.3f, 0, 0, 0, 0, 0));
}

// Undone and redone in the tool, a step shows the picture it showed, as it
// was: no pass renders it again.
void TestEnhancementCommands::stepsInTheToolShowTheirPictures()
{
    Fixture f;
    f.enterTool();
    f.manager()->changeEnhancement(Enums::Exposure, 0.2f);
    const QImage first = f.layer->image();
    f.manager()->changeEnhancement(Enums::Contrast, 0.3f);
    const QImage second = f.layer->image();
    f.stack()->undo();
    QCOMPARE(f.layer->settings(), ImageSettings(0.2f, 0, 0, 0, 0, 0, 0));
    // The cache key matches only when both images share the same data. A picture rendered again
    // would have equal pixels but another key.
    QCOMPARE(f.layer->image().cacheKey(), first.cacheKey());
    f.stack()->redo();
    QCOMPARE(f.layer->settings(), ImageSettings(0.2f, 0.3f, 0, 0, 0, 0, 0));
    QCOMPARE(f.layer->image().cacheKey(), second.cacheKey());
    // Both values are applied in one pass over the source, not contrast over an already exposed
    // picture.
    QCOMPARE(f.layer->image(), correctionPass(f.source, ImageSettings(0.2f, 0.3f, 0, 0, 0, 0, 0)));
}

void TestEnhancementCommands::leavingAfterTwoSteps()
{
    Fixture f;
    f.enterTool();
    f.manager()->changeEnhancement(Enums::Exposure, 0.3f);
    f.manager()->changeEnhancement(Enums::Contrast, 0.4f);
    f.leaveTool();
    QCOMPARE(f.stack()->count(), 2);
    // The finish is not a stack entry of its own: it hangs on the last step as its follow-up, so
    // the count stays at 2 and one undo takes back both.
    QVERIFY(f.step(1)->followUp());
    QCOMPARE(f.step(1)->followUp()->id(), int(CommandId::FinishEnhancement));
    QVERIFY(!f.step(0)->followUp());
    const QImage both = f.rootImage();

    // One undo takes the second adjustment and the finish.
    f.stack()->undo();
    QCOMPARE(f.stack()->index(), 1);
    // Outside the tool the undo must write the root picture itself, here the source with exposure
    // 0.3 alone.
    const QImage first = f.rootImage();
    QCOMPARE(both, correctionPass(f.source, ImageSettings(0.3f, 0.4f, 0, 0, 0, 0, 0)));
    QCOMPARE(first, correctionPass(f.source, ImageSettings(0.3f, 0, 0, 0, 0, 0, 0)));
    f.stack()->redo();
    QCOMPARE(f.rootImage(), both);
}

void TestEnhancementCommands::changeAfterPickingTheToolAgain()
{
    Fixture f;
    f.enterTool();
    f.manager()->changeEnhancement(Enums::Exposure, 0.2f);
    // Merges with the change before it into one step that ends at 0 but stays on the stack.
    f.manager()->changeEnhancement(Enums::Exposure, 0.f);
    f.leaveTool();
    const QImage before = f.rootImage();

    // The same slider over the same base, but the earlier step is finished.
    f.enterTool();
    f.manager()->changeEnhancement(Enums::Exposure, 0.5f);
    f.leaveTool();
    // One step for each visit to the tool: 0.5 must not merge into the finished step, although
    // slider and base are the same.
    QCOMPARE(f.stack()->count(), 2);
    QVERIFY(f.rootImage() != f.source);
    // The second visit starts from the picture the first one left behind.
    QCOMPARE(f.rootImage(), correctionPass(before, ImageSettings(0.5f, 0, 0, 0, 0, 0, 0)));

    f.stack()->undo();
    QCOMPARE(f.rootImage(), before);
}

void TestEnhancementCommands::valuesAreRelativeToTheBase()
{
    Fixture f;
    f.enterTool();
    f.layer->setBaseSettings(ImageSettings(0.5f, 0, 0, 0, 0, 0, 0));
    QSignalSpy spy(f.layer, &GraphicsEnhancementLayer::settingsChanged);
    // The manager takes the slider's absolute value and the layer keeps the difference to the
    // base: 0.7 over a base of 0.5 is stored as about 0.2, while settingsChanged reports 0.7.
    f.manager()->changeEnhancement(Enums::Exposure, 0.7f);
    QCOMPARE(f.layer->value(Enums::Exposure), 0.7f - 0.5f);
    QCOMPARE(spy.constLast().at(0).value<ImageSettings>().exposure, 0.7f);
    // Another base starts another step.
    f.layer->setBaseSettings(ImageSettings(0.6f, 0, 0, 0, 0, 0, 0));
    f.manager()->changeEnhancement(Enums::Exposure, 0.8f);
    QCOMPARE(f.stack()->count(), 2);
    QCOMPARE(f.layer->value(Enums::Exposure), 0.8f - 0.6f);
    f.stack()->undo();
    QCOMPARE(f.layer->value(Enums::Exposure), 0.7f - 0.5f);
}

void TestEnhancementCommands::autoEnhanceKeepsTheSequenceOpen()
{
    Fixture f;
    f.enterTool();
    // A plain widget is enough, as only its enabled state matters: auto enhance disables it and
    // the undo enables it again.
    QWidget button;
    f.manager()->changeEnhancement(Enums::Exposure, 0.2f);
    f.manager()->autoEnhance(&button);
    QCOMPARE(f.stack()->count(), 2);
    // Auto enhance adds its own step without finishing the slider step before it.
    QVERIFY(!f.step(0)->followUp());
    QVERIFY(!button.isEnabled());
    QCOMPARE(f.layer->settings(), ImageSettings());
    // The levels come from the untouched source, not from the picture with exposure 0.2, and go
    // straight to the root picture while the tool is still open.
    QCOMPARE(f.rootImage(), autoLevels(f.source));

    f.stack()->undo();
    QVERIFY(button.isEnabled());
    QCOMPARE(f.layer->settings(), ImageSettings(0.2f, 0, 0, 0, 0, 0, 0));
    QCOMPARE(f.rootImage(), f.source);
}

void TestEnhancementCommands::filterTwiceIsTwoSteps()
{
    Fixture f;
    // value() gives null when the list is too short, which the next check catches.
    GraphicsObject *preset = f.document->filters().value(1);
    QVERIFY(preset);
    f.manager()->addFilter(preset);
    const QImage once = f.rootImage();
    QVERIFY(once != f.source);
    f.manager()->addFilter(preset);
    QCOMPARE(f.stack()->count(), 2);
    // The second run works on the result of the first, so the same preset must change the picture
    // again and make a step of its own.
    QVERIFY(f.rootImage() != once);
    f.stack()->undo();
    QCOMPARE(f.rootImage(), once);
    f.stack()->undo();
    QCOMPARE(f.rootImage(), f.source);
}

void TestEnhancementCommands::nothingRenderedRecordsNothing_data()
{
    QTest::addColumn<QString>("edit");
    // The first two rows fail through the engine's error flag, the third because editing never
    // began on the layer.
    QTest::newRow("filter") << "filter";
    QTest::newRow("slider outside the tool") << "slider";
    QTest::newRow("slider in the tool without a run") << "slider in tool";
}

void TestEnhancementCommands::nothingRenderedRecordsNothing()
{
    QFETCH(QString, edit);
    Fixture f;
    // Leaves exactly one step on the stack, so both a wrongly added step and a wrongly removed one
    // show in the count. The error flag is raised only afterwards, or this step would meet it too.
    f.manager()->rotate(1);
    const QImage before = f.rootImage();
    if (edit == "slider in tool") {
        f.document->setTool(Enums::Tool::ImageEnhancement);
        f.manager()->changeEnhancement(Enums::Contrast, 0.5f);
    } else {
        engine()->hasError = true;
        if (edit == "filter")
            f.manager()->addFilter(f.document->filters().value(1));
        else
            f.manager()->changeEnhancement(Enums::Contrast, 0.5f);
    }
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->index(), 1);
    QCOMPARE(f.rootImage(), before);
    QCOMPARE(f.layer->value(Enums::Contrast), 0.f);
}

int main(int argc, char **argv)
{
    EngineApplication app(argc, argv);
    // Has to run before the tests: a signal spy can record ImageSettings arguments only once the
    // type is registered.
    ImageSettings::registerMetaType();
    TestEnhancementCommands test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_enhancementcommands.moc"
