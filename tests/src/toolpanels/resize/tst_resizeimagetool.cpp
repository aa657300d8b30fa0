/*
 * Drives the resize panel through the editor window: spin boxes, the keep-ratio switch, the preset
 * combo and the apply button, checked against the preview on the canvas, the resulting picture and
 * the undo history. The tests that resize first open a generated picture and then enter the tool,
 * in that order, because the preview belongs to the open document's scene. The panel's widgets are
 * looked up once in initTestCase and shared, so cleanup goes back to the select tool and the next
 * test enters the panel afresh. With the ratio free, a centred part of the picture is kept instead
 * of squeezing the whole.
 */
#include "../../busycursorseen.h"
#include "../../pages/editor/editorapptest.h"
#include "../../pages/editor/editorfixture.h"
#include "../../widgettest.h"

#include "app/resolution.h"
#include "canvas/controls/resizepreview.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "toolpanels/resize/resizeimagetool.h"
#include "toolpanels/widgets/pespinbox.h"
#include "uilib/widgets/ccombobase.h"
#include "uilib/windows/cwindowmenu.h"

#include <QUndoStack>

using namespace EditorTest;

namespace {

// Red bands of a quarter of the height over and under a blue middle: what
// is kept of a picture shows in its corners.
QImage bandedPicture(const QSize &size, int band)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 60, 200));
    for (int y = 0; y < band; ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y, qRgb(220, 30, 30));
            // Fills the bottom band from the last row upwards: with height 3000 and band 375, y =
            // 374 paints rows 374 and 2625. A band of 0 leaves the picture all blue.
            image.setPixel(x, size.height() - 1 - y, qRgb(220, 30, 30));
        }
    }
    return image;
}

QImage rootPicture()
{
    return document()->rootObject()->valueAs<QImage>(QLatin1String("Image"));
}

// The limits lie well between the two colours of bandedPicture, (30, 60, 200) and (220, 30, 30),
// so slight shifts from scaling do not change the answer.
bool isBlue(const QColor &c)
{
    return c.blue() > 150 && c.red() < 80;
}

} // namespace

class TestResizeImageTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void builtAsDocumented();
    void keptRatioWhileTyping_data();
    void keptRatioWhileTyping();
    void freeRatioKeepsTheCentredPart();
    void presetsSetTheSwitch();
    void presetPictureShowsItsPreset_data();
    void presetPictureShowsItsPreset();
    void pictureAboveTheSpinMaximum();
    void doubleClickAppliesOnlyWhenEnabled();
    void screenshot();

private:
    void openPicture(const QSize &size, int band = 0);
    void enterTool();
    CButton *button(const QString &text) const;
    void choosePreset(const QString &text);

    Fixture *f = nullptr;
    ResizeImageTool *panel = nullptr;
    PESpinBox *widthBox = nullptr;
    PESpinBox *heightBox = nullptr;
    CComboBase *combo = nullptr;
    CButton *keepRatio = nullptr;
    CButton *apply = nullptr;
    int pictures = 0;
};

void TestResizeImageTool::initTestCase()
{
    qRegisterMetaType<Resolution>();
    f = new Fixture;
    QVERIFY(WidgetTest::showAndActivate(&f->window));
    panel = qobject_cast<ResizeImageTool *>(f->sideBar->tools().value(int(Enums::Tool::Resize)));
    QVERIFY(panel);
    const QList<PESpinBox *> boxes = panel->findChildren<PESpinBox *>();
    QCOMPARE(boxes.size(), 2);
    // The two boxes are told apart only by the order findChildren returns them in, so the panel's
    // child order matters here.
    widthBox = boxes.at(0);
    heightBox = boxes.at(1);
    combo = panel->findChild<CComboBase *>();
    keepRatio = button("Сохранять соотношение сторон");
    apply = button("Применить");
    // A lookup that found nothing gives null; failing here makes Qt Test skip the test functions
    // that would use it.
    QVERIFY(combo && keepRatio && apply);
}

void TestResizeImageTool::cleanup()
{
    // Runs after each test and data row. builtAsDocumented opens no picture, so the document is
    // checked before use.
    if (document())
        document()->setTool(Enums::Tool::Select);
}

CButton *TestResizeImageTool::button(const QString &text) const
{
    for (CButton *candidate : panel->findChildren<CButton *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

void TestResizeImageTool::openPicture(const QSize &size, int band)
{
    // The counter gives each picture its own file, so no test opens a path that an earlier one has
    // used.
    const QString name = QStringLiteral("picture%1.png").arg(++pictures);
    QVERIFY(bandedPicture(size, band).save(f->dir.filePath(name)));
    f->open(name);
    QCOMPARE(rootPicture().size(), size);
}

// Needs an open picture. Waits until the switch is on, since the tests rely on starting with the
// ratio kept, even after one that turned it off.
void TestResizeImageTool::enterTool()
{
    click(f->toolButton(HotKey::KI_Resize));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Resize);
    QTRY_VERIFY(panel->isVisible());
    auto *preview = qobject_cast<ResizePreview *>(document()->scene()->control(AbstractControl::ResizePreviewId));
    QVERIFY(preview->isVisible());
    QTRY_VERIFY(keepRatio->isChecked());
}

// Through the combo's menu, as the user picks a row.
void TestResizeImageTool::choosePreset(const QString &text)
{
    CButton *row = nullptr;
    for (CButton *candidate : combo->menu()->findChildren<CButton *>()) {
        if (candidate->text() == text)
            row = candidate;
    }
    QVERIFY2(row, qPrintable(text));
    // A click while the last pick's menu is still fading out would close it.
    QTRY_VERIFY(!combo->menu()->isVisible());
    click(combo);
    QTRY_VERIFY(row->isVisible());
    WidgetTest::click(row);
    QTRY_COMPARE(combo->currentText(), text);
}

void TestResizeImageTool::builtAsDocumented()
{
    QCOMPARE(panel->title(), QString("Изменить размер"));
    QCOMPARE(widthBox->minimum(), 30);
    QCOMPARE(widthBox->maximum(), 10000);
    QCOMPARE(heightBox->minimum(), 30);
    QCOMPARE(heightBox->maximum(), 10000);
    QStringList rows;
    for (CButton *row : combo->menu()->findChildren<CButton *>())
        rows << row->text();
    QCOMPARE(rows, QStringList({"Произвольный", "3840x2160 px", "2880x1800 px", "2560x1600 px", "2560x1440 px",
                                "1920x1080 px", "1440x1024 px", "1440x900 px", "1366x768 px", "1280x800 px",
                                "1024x768 px"}));
    QVERIFY(!apply->isEnabled());
}

void TestResizeImageTool::keptRatioWhileTyping_data()
{
    QTest::addColumn<bool>("width");
    QTest::addColumn<int>("typed");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("width 2000") << true << 2000 << QSize(2000, 1500);
    // 35 would need a height of 26.25, under the minimum of 30. The height is held at 30 and the
    // width goes back up to 30 * 4 / 3 = 40.
    QTest::newRow("width 35: the height's minimum") << true << 35 << QSize(40, 30);
    QTest::newRow("height 1500") << false << 1500 << QSize(2000, 1500);
    // 31 * 4 / 3 is 41.33, shown as 41.
    QTest::newRow("height 31") << false << 31 << QSize(41, 31);
}

void TestResizeImageTool::keptRatioWhileTyping()
{
    QFETCH(bool, width);
    QFETCH(int, typed);
    QFETCH(QSize, shown);
    openPicture(QSize(4000, 3000));
    enterTool();
    QCOMPARE(widthBox->value(), 4000);
    QCOMPARE(heightBox->value(), 3000);
    QVERIFY(!apply->isEnabled());

    (width ? widthBox : heightBox)->setValue(typed);
    // Both boxes are compared, since the typed one may be changed as well: 35 typed into the width
    // ends as 40.
    QCOMPARE(QSize(widthBox->value(), heightBox->value()), shown);
    QVERIFY(apply->isEnabled());
    QCOMPARE(combo->currentText(), QString("Произвольный"));
}

void TestResizeImageTool::freeRatioKeepsTheCentredPart()
{
    // A 16:9 part of the full width is 4000 * 9 / 16 = 2250 high, which leaves (3000 - 2250) / 2 =
    // 375 over and under it. Bands of 375 are thus exactly what has to go.
    openPicture(QSize(4000, 3000), 375);
    enterTool();
    auto *preview = qobject_cast<ResizePreview *>(document()->scene()->control(AbstractControl::ResizePreviewId));
    QCOMPARE(preview->previewRect(), QRectF(0, 0, 4000, 3000));

    click(keepRatio);
    QTRY_VERIFY(!keepRatio->isChecked());
    widthBox->setValue(1920);
    heightBox->setValue(1080);
    QCOMPARE(QSize(widthBox->value(), heightBox->value()), QSize(1920, 1080));
    QCOMPARE(preview->previewRect(), QRectF(0, 375, 4000, 2250));

    QUndoStack *history = document()->commandManager()->mainStack();
    const int steps = history->count();
    BusyCursorSeen busy(document(), &Document::resized);
    click(apply);
    QTRY_COMPARE(rootPicture().size(), QSize(1920, 1080));
    QCOMPARE(history->count(), steps + 1);
    // The busy cursor shows while the picture is resized.
    QVERIFY(busy.alwaysBusy());
    QVERIFY(!QGuiApplication::overrideCursor());
    // The red bands were cut away, not squeezed in.
    const QImage result = rootPicture();
    for (const QPoint &corner : {QPoint(2, 2), QPoint(1917, 2), QPoint(2, 1077), QPoint(1917, 1077)})
        QVERIFY2(isBlue(result.pixelColor(corner)), qPrintable(result.pixelColor(corner).name()));
    // The spin boxes show the new size already.
    QVERIFY(!apply->isEnabled());
    QCOMPARE(preview->previewRect(), QRectF(0, 0, 1920, 1080));

    history->undo();
    QCOMPARE(rootPicture().size(), QSize(4000, 3000));
}

void TestResizeImageTool::presetsSetTheSwitch()
{
    openPicture(QSize(4000, 3000));
    enterTool();
    auto *preview = qobject_cast<ResizePreview *>(document()->scene()->control(AbstractControl::ResizePreviewId));

    // 16:9 does not fit the 4:3 picture, so the preset has to turn the switch off.
    choosePreset("1920x1080 px");
    QTRY_VERIFY(!keepRatio->isChecked());
    QCOMPARE(QSize(widthBox->value(), heightBox->value()), QSize(1920, 1080));
    QCOMPARE(preview->previewRect(), QRectF(0, 375, 4000, 2250));
    QVERIFY(apply->isEnabled());

    // The same ratio turns the switch on, whose handler makes the size custom.
    choosePreset("1024x768 px");
    // 1024 / 768 is 4 / 3, the picture's own ratio, so the preview covers the whole picture again.
    QTRY_VERIFY(keepRatio->isChecked());
    QTRY_COMPARE(combo->currentText(), QString("Произвольный"));
    QCOMPARE(QSize(widthBox->value(), heightBox->value()), QSize(1024, 768));
    QCOMPARE(preview->previewRect(), QRectF(0, 0, 4000, 3000));

    // With the switch on already the preset stays chosen; typing makes it custom.
    choosePreset("1024x768 px");
    // Gives a late switch handler time to run; it would have replaced the preset's text with the
    // custom row.
    QTest::qWait(50);
    QCOMPARE(combo->currentText(), QString("1024x768 px"));
    widthBox->setValue(2000);
    QCOMPARE(combo->currentText(), QString("Произвольный"));
    click(apply);
    QTRY_COMPARE(rootPicture().size(), QSize(2000, 1500));
}

void TestResizeImageTool::presetPictureShowsItsPreset_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a preset") << QSize(1920, 1080) << "1920x1080 px";
    QTest::newRow("any other size") << QSize(1000, 700) << "Произвольный";
}

void TestResizeImageTool::presetPictureShowsItsPreset()
{
    QFETCH(QSize, size);
    QFETCH(QString, shown);
    openPicture(size);
    enterTool();
    // The switch is on after entering the tool, so the combo is read only once a late handler of
    // it has had time to run.
    QTest::qWait(50);
    QCOMPARE(combo->currentText(), shown);
    QCOMPARE(QSize(widthBox->value(), heightBox->value()), size);
}

void TestResizeImageTool::pictureAboveTheSpinMaximum()
{
    // 40 to 1: the width is beyond what the spin box takes.
    openPicture(QSize(12000, 300));
    enterTool();
    // 12000 is shown as 10000 with the height still 300. That cut is not an edit by the user, so
    // nothing can be applied yet.
    QCOMPARE(QSize(widthBox->value(), heightBox->value()), QSize(10000, 300));
    QVERIFY(!apply->isEnabled());

    // The 40 to 1 ratio comes from the picture and not from the boxes: 8000 / 40 = 200, where
    // 10000 to 300 would give 240.
    widthBox->setValue(8000);
    QCOMPARE(QSize(widthBox->value(), heightBox->value()), QSize(8000, 200));
    // A height whose width would pass the maximum: the height gives way too.
    heightBox->setValue(290);
    // 290 * 40 = 11600 passes the maximum, so the width stops at 10000 and the height becomes
    // 10000 / 40 = 250.
    QCOMPARE(QSize(widthBox->value(), heightBox->value()), QSize(10000, 250));
    QVERIFY(apply->isEnabled());
    click(apply);
    QTRY_COMPARE(rootPicture().size(), QSize(10000, 250));
    QVERIFY(!apply->isEnabled());
}

void TestResizeImageTool::doubleClickAppliesOnlyWhenEnabled()
{
    openPicture(QSize(800, 600));
    enterTool();
    WorkplaceView *view = WorkplaceView::instance();
    const QPoint middle = view->mapFromScene(QPointF(400, 300));
    QUndoStack *history = document()->commandManager()->mainStack();

    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
    // A change that must not come cannot be waited for, so time is given for it to show up.
    QTest::qWait(50);
    QCOMPARE(history->count(), 0);

    widthBox->setValue(400);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
    QTRY_COMPARE(rootPicture().size(), QSize(400, 300));
    QCOMPARE(history->count(), 1);

    // Hidden, the panel leaves double clicks alone.
    widthBox->setValue(200);
    // Apply is enabled here, so the hidden panel is the only reason left for the double click to
    // do nothing.
    QVERIFY(apply->isEnabled());
    document()->setTool(Enums::Tool::Select);
    QTRY_VERIFY(!panel->isVisible());
    // The picture is 400x300 by now, so its middle is at (200, 150).
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(QPointF(200, 150)));
    QTest::qWait(50);
    QCOMPARE(rootPicture().size(), QSize(400, 300));
}

void TestResizeImageTool::screenshot()
{
    // The same 16:9 cut as in freeRatioKeepsTheCentredPart, with bands that mark the part left
    // out.
    openPicture(QSize(4000, 3000), 375);
    enterTool();
    click(keepRatio);
    QTRY_VERIFY(!keepRatio->isChecked());
    widthBox->setValue(1920);
    heightBox->setValue(1080);
    QTest::qWait(300);
    const QString path = QStringLiteral(SCREENSHOT_DIR "/resizepanel.png");
    QVERIFY(f->sideBar->grab().save(path));
    const QString whole = QStringLiteral(SCREENSHOT_DIR "/resizepanel-editor.png");
    QVERIFY(f->window.grab().save(whole));
    qInfo("screenshot: %s", qPrintable(path));
}

EDITOR_APP_TEST_MAIN(TestResizeImageTool)
#include "tst_resizeimagetool.moc"
