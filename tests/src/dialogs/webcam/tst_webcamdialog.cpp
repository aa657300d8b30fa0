/*
 * Runs the webcam dialog against the fake back end and checks which cameras it starts, stops and
 * unloads, in what order, and which picture it holds afterwards. The back end is made before the
 * dialog, which asks for the cameras in its constructor; as locals they go in reverse, so the
 * dialog can still reach its devices while it is destroyed. Tests of a modal run go through
 * execWebcamDialog(), the others only construct or show the dialog.
 */
#include "dialogs/webcam/webcamdialog.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/ccombobase.h"
#include "uilib/windows/ctitlebar.h"
#include "uilib/windows/cwindowmenu.h"
#include "uilib/widgets/cwidgettext.h"

#include "fakecamerabackend.h"
#include "../../widgettest.h"

#include <QPointer>

namespace {

// Runs the dialog modally; while it is up, act gets it once it is shown.
int execWebcamDialog(WebcamDialog &dialog, std::function<void(WebcamDialog *)> act)
{
    // The hook is shared by all dialogs, so it is set just before exec() and cleared right after.
    // It captures act by value because the action runs later, from a timer.
    CDialog::setExecAnswer([act](CDialog *shown) {
        auto *webcam = qobject_cast<WebcamDialog *>(shown);
        // Put off to the event loop, so that the hook returns first and the action meets a dialog
        // that is already running.
        QTimer::singleShot(0, webcam, [webcam, act] {
            if (QTest::qWaitForWindowExposed(webcam))
                act(webcam);
        });
        return -1;
    });
    const int result = dialog.exec();
    CDialog::setExecAnswer(nullptr);
    return result;
}

} // namespace

class TestWebcamDialog : public QObject
{
    Q_OBJECT

private slots:
    void lastCameraStartsAndSwitchingStopsThePrevious();
    void captureEndsTheRun();
    void closedWithoutCaptureGivesNothing();
    void withoutCameraNothingHappens();
    void screenshot();
};

void TestWebcamDialog::lastCameraStartsAndSwitchingStopsThePrevious()
{
    FakeCameraBackend backend(FakeCameraBackend::two());
    // Declared outside the block, so they can tell after the dialog's end whether the devices are
    // gone.
    QPointer<FakeCameraDevice> first, second;
    {
        WebcamDialog dialog;
        QCOMPARE(dialog.titleBar()->titleLabel()->text(), QString("Фото с веб-камеры"));
        QCOMPARE(dialog.windowTitle(), QString("Фото с веб-камеры"));
        QCOMPARE(dialog.applyButton()->text(), QString("Применить"));
        // Each camera gets its device at once, although only one is started.
        QCOMPARE(backend.devices.size(), 2);
        first = backend.device("usb-1");
        second = backend.device("usb-2");
        QVERIFY(first && second);

        // The choice lists the cameras by their descriptions, in the system's order.
        QStringList rows;
        for (CButton *row : dialog.cameraCombo()->menu()->findChildren<CButton *>())
            rows << row->text();
        QCOMPARE(rows, QStringList({"Front camera", "Desk camera"}));
        QCOMPARE(dialog.cameraCombo()->currentData().toString(), QString("usb-2"));
        QCOMPARE(dialog.cameraCombo()->currentText(), QString("Desk camera"));
        // The last camera runs as soon as the dialog is constructed, before it is shown.
        QCOMPARE(backend.log, QStringList{"start usb-2"});
        QCOMPARE(second->viewfinder.data(), dialog.viewfinder());
        QCOMPARE(dialog.viewfinder()->size(), QSize(672, 380));

        dialog.cameraCombo()->setCurrentData(QStringLiteral("usb-1"));
        // The old camera is stopped before the new one starts, so the two never run together.
        QCOMPARE(backend.log, QStringList({"start usb-2", "stop usb-2", "start usb-1"}));
        QVERIFY(first->running && !second->running);
        QCOMPARE(first->viewfinder.data(), dialog.viewfinder());

        // A name that is no camera changes nothing.
        dialog.cameraCombo()->setCurrentData(QStringLiteral("usb-9"));
        QCOMPARE(backend.log.size(), 3);
        QVERIFY(first->running);
        // Emptied so that the check after the block sees only what the destructor does.
        backend.log.clear();
    }
    // Only the running camera is unloaded; the dialog lets both go.
    QCOMPARE(backend.log, QStringList({"stop usb-1", "unload usb-1"}));
    QVERIFY(!first && !second);
}

void TestWebcamDialog::captureEndsTheRun()
{
    FakeCameraBackend backend(FakeCameraBackend::two());
    WebcamDialog dialog;
    QVERIFY(dialog.image().isNull());
    const int result = execWebcamDialog(dialog, [](WebcamDialog *shown) { WidgetTest::click(shown->applyButton()); });
    // The result is 0 here and also when the dialog is closed without a capture; callers tell the
    // two apart by image().
    QCOMPARE(result, 0);
    QVERIFY(!dialog.isVisible());
    // The dialog still exists at this point, so its camera has been neither stopped nor unloaded.
    QCOMPARE(backend.log, QStringList({"start usb-2", "capture usb-2"}));
    // The frame comes from the event loop after the click, so the run must last until it has
    // arrived.
    QCOMPARE(dialog.image(), FakeCameraBackend::testFrame());
}

void TestWebcamDialog::closedWithoutCaptureGivesNothing()
{
    FakeCameraBackend backend(FakeCameraBackend::two());
    WebcamDialog dialog;
    const int result = execWebcamDialog(dialog, [](WebcamDialog *shown) { shown->close(); });
    QCOMPARE(result, 0);
    QVERIFY(dialog.image().isNull());
    QVERIFY(!backend.log.contains("capture usb-2"));
}

void TestWebcamDialog::withoutCameraNothingHappens()
{
    FakeCameraBackend backend;
    WebcamDialog dialog;
    QVERIFY(dialog.cameraCombo()->menu()->findChildren<CButton *>().isEmpty());
    QVERIFY(!dialog.cameraCombo()->currentData().isValid());
    QVERIFY(WidgetTest::showAndActivate(&dialog));
    WidgetTest::click(dialog.applyButton());
    // Gives an answer to the click the chance to arrive before its absence is checked.
    QCoreApplication::processEvents();
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.image().isNull());
    QVERIFY(backend.log.isEmpty());
}

void TestWebcamDialog::screenshot()
{
    FakeCameraBackend backend(FakeCameraBackend::two());
    WebcamDialog dialog;
    QVERIFY(WidgetTest::showAndActivate(&dialog));
    const QImage shot = dialog.grab().toImage();
    const QString path = QStringLiteral(SCREENSHOT_DIR "/webcamdialog.png");
    QVERIFY(shot.save(path));
    qInfo("screenshot: %s", qPrintable(path));

    // Widget positions are in logical pixels, the image in device pixels: at a ratio of 2 the
    // point (2, 2) is read at (4, 4).
    const double ratio = shot.devicePixelRatio();
    const auto colourAt = [&](QWidget *widget, const QPoint &at) {
        return shot.pixelColor(widget->mapTo(&dialog, at) * ratio);
    };
    // The viewfinder, black while no frame has come, fills its place and no
    // more: the dialog around it is light.
    QWidget *viewfinder = dialog.viewfinder();
    QCOMPARE(colourAt(viewfinder, viewfinder->rect().center()), QColor(Qt::black));
    QCOMPARE(colourAt(viewfinder, QPoint(2, 2)), QColor(Qt::black));
    // Taken 8 pixels below the viewfinder's lower edge, at half its width.
    const QColor around = colourAt(viewfinder, QPoint(viewfinder->width() / 2, viewfinder->height() + 8));
    QVERIFY2(around.lightness() > 200, qPrintable(around.name()));
    // The apply button is the accent one; the caption of the window is drawn.
    CButton *apply = dialog.applyButton();
    const QColor accent = colourAt(apply, QPoint(6, apply->height() / 2));
    // In grey or white, red and blue are about equal; a lead of more than 100 needs a clearly blue
    // fill.
    QVERIFY2(accent.blue() > accent.red() + 100, qPrintable(accent.name()));
    QWidget *caption = dialog.titleBar()->titleLabel();
    int dark = 0;
    // Counts dark pixels over the whole label, each adding 1, so the check does not depend on
    // where the letters fall.
    for (int y = 0; y < caption->height(); ++y)
        for (int x = 0; x < caption->width(); ++x)
            dark += colourAt(caption, QPoint(x, y)).lightness() < 100;
    QVERIFY(dark > 20);
}

EDITOR_THEMED_TEST_MAIN(TestWebcamDialog)

#include "tst_webcamdialog.moc"
