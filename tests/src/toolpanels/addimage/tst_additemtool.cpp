/*
 * Drives the add-image panel of a real editor window through its picture, webcam and sticker
 * buttons and checks what reaches the document. The window is made once, and the photo is opened
 * anew before each test, so objects and undo steps are counted against a state taken just before
 * the click. File dialogs and webcam dialogs are answered by callbacks that must be in place
 * before the click that opens them. Entering the tool is a step of its own, because the panel
 * looks for cameras and returns to its choice page at that moment.
 */
#include "dialogs/webcam/webcamdialog.h"
#include "document/graphicsitem.h"
#include "document/items/graphicstextitem.h"
#include "canvas/renderengine.h"
#include "toolpanels/addimage/additemtool.h"
#include "toolpanels/addimage/selectitemwidget.h"
#include "toolpanels/addimage/stickerstackedwidget.h"
#include "toolpanels/objectsettings/objectsettingsprovider.h"
#include "toolpanels/objectsettings/stickerobjectsettings.h"
#include "uilib/widgets/cbuttongroup.h"

#include "../../dialogs/webcam/fakecamerabackend.h"
#include "../../pages/editor/editorapptest.h"
#include "../../pages/editor/editorfixture.h"
#include "../../filedialogshown.h"
#include "../../widgettest.h"

#include <QFileDialog>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QUndoStack>

#include <memory>

using namespace EditorTest;

namespace {

// The objects of the scene's items that were not there before.
QList<GraphicsObject *> objectsAddedSince(const QList<GraphicsObject *> &before)
{
    QList<GraphicsObject *> added;
    for (QGraphicsItem *item : document()->scene()->items()) {
        auto *graphics = dynamic_cast<GraphicsItem *>(item);
        // Items that are no GraphicsItem or have no object are passed over, and an object met
        // through several items counts once.
        if (graphics && graphics->object() && !before.contains(graphics->object()) && !added.contains(graphics->object()))
            added << graphics->object();
    }
    return added;
}

// With nothing known from before, every object in the scene counts as added.
QList<GraphicsObject *> sceneObjects()
{
    return objectsAddedSince({});
}

QUndoStack *history()
{
    return document()->commandManager()->mainStack();
}

} // namespace

class TestAddItemTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void webcamButtonFollowsTheCameras();
    void pictureFile_data();
    void pictureFile();
    void webcamSnapshot();
    void stickerAddedAndBackToTheChoice();
    void settingsFollowTheSelection();
    void screenshot();

private:
    void enterTool();
    AddItemTool *panel() const
    {
        // Gives null when the side bar has no such tool or one of another type; initTestCase
        // checks this once for the tests that follow.
        return qobject_cast<AddItemTool *>(f->sideBar->tools().value(int(Enums::Tool::AddImage)));
    }

    std::unique_ptr<Fixture> f;
};

void TestAddItemTool::initTestCase()
{
    f.reset(new Fixture);
    QVERIFY(WidgetTest::showAndActivate(&f->window));
    QVERIFY(panel());
}

void TestAddItemTool::init()
{
    // Qt Test calls init before each data row too, so the second row of pictureFile doesn't see
    // the object added by the first.
    f->open(QStringLiteral("photo.png"), false);
    QVERIFY(document()->scene());
}

// In and out again, so that the panel is activated anew.
void TestAddItemTool::enterTool()
{
    document()->setTool(Enums::Tool::Select);
    document()->setTool(Enums::Tool::AddImage);
    QTRY_VERIFY(panel()->isVisible());
}

void TestAddItemTool::webcamButtonFollowsTheCameras()
{
    // The backend starts without cameras and has to exist before enterTool, since the button's
    // state is settled on entering.
    FakeCameraBackend backend;
    enterTool();
    CButton *webcam = panel()->choicePage()->webcamButton();
    QCOMPARE(webcam->text(), QString("Веб-камера"));
    QVERIFY(!webcam->isEnabled());
    QCOMPARE(webcam->toolTip(), QString("Веб-камера не найдена"));

    // A camera plugged in counts from the next time the tool is chosen.
    backend.cameras = FakeCameraBackend::two();
    // Changing the backend alone must not touch the button; it takes the next enterTool.
    QVERIFY(!webcam->isEnabled());
    enterTool();
    QVERIFY(webcam->isEnabled());
    QVERIFY(webcam->toolTip().isEmpty());
}

void TestAddItemTool::pictureFile_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::newRow("cancelled") << false;
    QTest::newRow("chosen") << true;
}

void TestAddItemTool::pictureFile()
{
    QFETCH(bool, chosen);
    enterTool();
    const QString path = f->picture(QStringLiteral("stamp.png"), QSize(120, 80));
    const QList<GraphicsObject *> before = sceneObjects();
    // Searches the scene anew at each call, so the QTRY checks can poll it. It holds before by
    // reference and must not outlive it.
    const auto added = [&before] { return objectsAddedSince(before); };
    QSignalSpy asked(panel()->choicePage(), &SelectItemWidget::addImage);
    const int steps = history()->count();
    QString caption;
    // The callback fills caption, which is empty until then, so the wait after the click can tell
    // that the dialog really came up. An empty path stands for the cancelled row.
    WidgetTest::WhenFileDialogShown answer([&](QFileDialog *dialog) {
        caption = dialog->windowTitle();
        WidgetTest::pickOrCancel(dialog, chosen ? path : QString());
    });
    WidgetTest::click(panel()->choicePage()->imageButton());
    QTRY_VERIFY(!caption.isEmpty());
    QCOMPARE(caption, QString("Open File"));
    // The counts are read only after the dialog has closed; before that, a cancelled and an
    // unfinished choice would look the same.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    if (!chosen) {
        QCOMPARE(asked.count(), 0);
        QCOMPARE(added().count(), 0);
        QCOMPARE(history()->count(), steps);
        return;
    }
    QCOMPARE(added().count(), 1);
    GraphicsObject *object = added().first();
    // QFileInfo compares the files meant, so another spelling of the same path passes.
    QCOMPARE(QFileInfo(object->value(QLatin1String("SourcePath")).toString()), QFileInfo(path));
    QCOMPARE(object->value(QLatin1String("ImageSource")).toInt(), int(Enums::ImageSource::Path));
    // The object keeps the picture in the size of the file, not scaled to the canvas.
    QCOMPARE(object->valueAs<QImage>(QLatin1String("Image")).size(), QSize(120, 80));
    QCOMPARE(history()->count(), steps + 1);
}

void TestAddItemTool::webcamSnapshot()
{
    FakeCameraBackend backend(FakeCameraBackend::two());
    enterTool();
    CButton *webcam = panel()->choicePage()->webcamButton();
    QVERIFY(webcam->isEnabled());
    const QList<GraphicsObject *> before = sceneObjects();
    const auto added = [&before] { return objectsAddedSince(before); };

    // Closed from its title bar: nothing is added.
    int runs = 0;
    CDialog::setExecAnswer([&](CDialog *dialog) {
        ++runs;
        auto *shown = qobject_cast<WebcamDialog *>(dialog);
        // The dialog isn't on screen yet when the callback runs, so closing is left to its event
        // loop. With shown as context, the timer is dropped if the dialog goes first.
        QTimer::singleShot(0, shown, [shown] {
            if (QTest::qWaitForWindowExposed(shown))
                shown->close();
        });
        // The test counts on -1 to let the dialog run on, as the timer needs it exposed.
        return -1;
    });
    WidgetTest::click(webcam);
    QTRY_COMPARE(runs, 1);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(added().count(), 0);

    // "Применить" captures from the camera shown, the last one.
    CDialog::setExecAnswer([&](CDialog *dialog) {
        ++runs;
        auto *shown = qobject_cast<WebcamDialog *>(dialog);
        QTimer::singleShot(0, shown, [shown] {
            if (QTest::qWaitForWindowExposed(shown))
                WidgetTest::click(shown->applyButton());
        });
        return -1;
    });
    WidgetTest::click(webcam);
    QTRY_COMPARE(added().count(), 1);
    // The callback refers to runs, a local of this function, so it is taken down before the
    // function ends.
    CDialog::setExecAnswer(nullptr);
    QCOMPARE(runs, 2);
    QVERIFY(backend.log.contains("capture usb-2"));
    // The first and the last device in the backend's list must be gone once the dialogs are over.
    QVERIFY(backend.devices.first().isNull() && backend.devices.last().isNull());
    GraphicsObject *object = added().first();
    // The number is still 1 after two dialogs: the one closed without a picture used none up.
    QCOMPARE(object->name(), QString("Web Image 1"));
    QCOMPARE(object->value(QLatin1String("ImageSource")).toInt(), int(Enums::ImageSource::WebCam));
    QCOMPARE(object->valueAs<QImage>(QLatin1String("Image")), FakeCameraBackend::testFrame());
}

void TestAddItemTool::stickerAddedAndBackToTheChoice()
{
    enterTool();
    QStackedWidget *pages = panel()->pages();
    QCOMPARE(pages->currentIndex(), 0);
    WidgetTest::click(panel()->choicePage()->stickerButton());
    QTRY_COMPARE(pages->currentWidget(), static_cast<QWidget *>(panel()->stickerPage()));

    const QList<GraphicsObject *> before = sceneObjects();
    const auto added = [&before] { return objectsAddedSince(before); };
    const int steps = history()->count();
    // The button is found by the resource path of its drawing, the same path that the new object
    // must give as its SourcePath.
    CButton *fire = panel()->stickerPage()->stickerGroup()->buttonByData(QStringLiteral(":/svg/stickers/fire.svg"));
    QTRY_VERIFY(fire->isVisible());
    WidgetTest::click(fire);
    QTRY_COMPARE(added().count(), 1);
    GraphicsObject *object = added().first();
    QCOMPARE(object->value(QLatin1String("SourcePath")).toString(), QString(":/svg/stickers/fire.svg"));
    QCOMPARE(object->value(QLatin1String("DrawingType")).toInt(), int(Enums::StickerDrawing));
    QVERIFY(object->name().startsWith("Sticker "));
    QCOMPARE(history()->count(), steps + 1);
    // Adding a sticker has to lead back to page 0, the choice page, whose sticker button is
    // clicked next.
    QCOMPARE(pages->currentIndex(), 0);

    // Left on the sticker page, the panel comes back on its choice page.
    WidgetTest::click(panel()->choicePage()->stickerButton());
    QTRY_COMPARE(pages->currentIndex(), 1);
    enterTool();
    QCOMPARE(pages->currentIndex(), 0);
}

void TestAddItemTool::settingsFollowTheSelection()
{
    enterTool();
    ObjectSettingsProvider *provider = panel()->settingsProvider();
    GraphicsItem *sticker = document()->addStickerItem(QStringLiteral(":/svg/stickers/heart.svg"));
    QVERIFY(sticker);
    // The settings widget is one shared instance and could be visible elsewhere, so the check also
    // asks whether it sits inside this panel.
    const auto stickerSettingsShown = [&] {
        return provider->type() == Enums::StickerSetting && panel()->isAncestorOf(StickerObjectSettings::instance())
               && StickerObjectSettings::instance()->isVisible();
    };
    // Clearing first makes the next line a real change of selection, even if adding the sticker
    // has already selected it.
    document()->scene()->clearSelection();
    sticker->setSelected(true);
    QCOMPARE(document()->selectedObject(), sticker->object());
    QTRY_VERIFY(stickerSettingsShown());

    // A text is no object of this panel.
    document()->scene()->clearSelection();
    GraphicsTextItem *text = document()->createTextItem(QPointF(40, 40));
    // createTextItem selects the new text itself, so the provider has to drop the sticker's
    // settings without a further call.
    QCOMPARE(document()->selectedObject(), text->object());
    QCOMPARE(provider->type(), Enums::NonSetting);
    QVERIFY(!StickerObjectSettings::instance()->isVisible());

    document()->scene()->clearSelection();
    sticker->setSelected(true);
    QTRY_VERIFY(stickerSettingsShown());

    // With another tool current the panel keeps what it shows.
    document()->setTool(Enums::Tool::Select);
    // Under the add-image tool a selection without a sticker emptied the provider, as with the
    // text above; here it must keep its type although nothing is selected.
    sticker->setSelected(false);
    QVERIFY(!document()->selectedObject());
    QCOMPARE(provider->type(), Enums::StickerSetting);
}

void TestAddItemTool::screenshot()
{
    enterTool();
    WidgetTest::click(panel()->choicePage()->stickerButton());
    QTRY_COMPARE(panel()->pages()->currentIndex(), 1);
    // A fixed pause gives the sticker page time to draw before the window is grabbed.
    QTest::qWait(300);
    // SCREENSHOT_DIR has to be a string literal, as it is joined to the file name at compile time.
    // The folder must exist, since save() doesn't create it and would fail.
    const QString path = QStringLiteral(SCREENSHOT_DIR "/additemtool-stickers.png");
    QVERIFY(f->window.grab().save(path));
    qInfo("screenshot: %s", qPrintable(path));
}

EDITOR_APP_TEST_MAIN(TestAddItemTool)

#include "tst_additemtool.moc"
