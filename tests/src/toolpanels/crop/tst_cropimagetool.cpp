/*
 * Drives the crop panel inside a real editor window and checks that its number fields, ratio list,
 * lock, buttons and the frame on the canvas agree with each other and with the picture. One
 * fixture window and one panel pointer are shared by the whole run, while a 4000 x 3000 picture is
 * reopened before each test, so expected numbers start from that size. Tests change the frame
 * through the list, the fields, the mouse or setCropRect, then read the result back from the other
 * places. Picture and undo stack show whether a crop was really applied.
 */
#include "canvas/controls/controlcrop.h"
#include "canvas/controls/controlresize.h"
#include "canvas/controls/dotitemhandle.h"
#include "canvas/graphicsviewzoom.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/graphicsrootitem.h"
#include "toolpanels/crop/aspectratio.h"
#include "toolpanels/crop/cropimagetool.h"
#include "toolpanels/widgets/pespinbox.h"
#include "uilib/widgets/ccombobase.h"
#include "uilib/windows/cwindowmenu.h"

#include "../../pages/editor/editorapptest.h"
#include "../../pages/editor/editorfixture.h"
#include "../../widgettest.h"

#include <QSpinBox>
#include <QUndoStack>

#include <memory>

using namespace EditorTest;

namespace {

// QImage shares its pixels until one copy is written to, so a picture kept from here stays as it
// was even after a crop replaces the document's image.
QImage rootPicture()
{
    return document()->rootObject()->valueAs<QImage>(QLatin1String("Image"));
}

QUndoStack *history()
{
    return document()->commandManager()->mainStack();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data feeds
// rows to the slot of the same name. Q_OBJECT in a .cpp file is why the generated .moc is included
// at the end.
class TestCropImageTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before each test and again before each data row, so a row never starts from the frame
    // left by the row before it.
    void init();
    void boundToTheOpenedPicture();
    void presetCentresTheFrame_data();
    void presetCentresTheFrame();
    void lockedFieldsKeepTheRatio_data();
    void lockedFieldsKeepTheRatio();
    void typedWidthPushedInsideAtTheRightEdge();
    void draggedFrameRewritesTheFields();
    void originalLocksThePictureRatio();
    void cancelCoversTheWholePicture();
    void applyCropsThePicture();
    void applyOverTheWholePicturePushesNothing();
    void pickedAgainShowsTheFrameAsItIs_data();
    void pickedAgainShowsTheFrameAsItIs();
    void frameOnTheCropAreaAtHighZoom();
    void dotsWholeAtFit();
    void doubleClickApplies_data();
    void doubleClickApplies();
    void screenshot();

private:
    // The data is either an AspectRatio or a plain int: 0 selects "Исходный" and 1 selects
    // "Произвольное".
    void choose(const QVariant &data);
    void chooseRatio(int w, int h) { choose(QVariant::fromValue(AspectRatio(w, h))); }
    CButton *button(const QString &text) const;
    QSize values() const { return QSize(width()->value(), height()->value()); }
    QSize maxima() const { return QSize(width()->maximum(), height()->maximum()); }
    // The two fields are told apart only by their order among the panel's spin boxes: the first is
    // the width, the second the height. A spin box added ahead of them would shift both without a
    // compile error. A missing one gives a null pointer, which values() and maxima() do not check.
    PESpinBox *width() const { return m_panel->findChildren<PESpinBox *>().value(0); }
    PESpinBox *height() const { return m_panel->findChildren<PESpinBox *>().value(1); }
    CButton *lock() const;
    CComboBase *combo() const { return m_panel->findChild<CComboBase *>(); }
    ControlCrop *frame() const
    {
        // Looked up afresh on every call, because init() opens the picture again and a pointer
        // kept from an earlier scene could dangle. The result is null if the control under that id
        // is not a ControlCrop.
        return qobject_cast<ControlCrop *>(document()->scene()->control(AbstractControl::ControlCropId));
    }

    std::unique_ptr<Fixture> f;
    // Found in the fixture's side bar and not owned here; it is valid only while the fixture
    // lives.
    CropImageTool *m_panel = nullptr;
};

void TestCropImageTool::initTestCase()
{
    f.reset(new Fixture);
    QVERIFY(QTest::qWaitForWindowExposed(&f->window));
    f->picture(QStringLiteral("photo.png"), QSize(4000, 3000));
    // The tools are keyed by the integer value of Enums::Tool. A missing entry or a panel of
    // another type gives null, and the check below then stops the run before any test uses it.
    m_panel = qobject_cast<CropImageTool *>(f->sideBar->tools().value(int(Enums::Tool::Crop)));
    QVERIFY(m_panel);
    QCOMPARE(m_panel->title(), QString("Обрезка"));
}

// A 4000 x 3000 picture, opened afresh, with the crop tool picked.
void TestCropImageTool::init()
{
    f->open(QStringLiteral("photo.png"));
    QCOMPARE(rootPicture().size(), QSize(4000, 3000));
    WidgetTest::click(f->toolButton(HotKey::KI_Crop));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Crop);
    QVERIFY(m_panel->isVisible());
    // The previous test's choice goes, as a user would drop it.
    choose(1);
    QTRY_VERIFY(!lock()->isChecked());
    // The signal is emitted directly because the button may be disabled, and a disabled button
    // ignores a mouse click. Cancelling brings the frame back to the whole picture whatever the
    // panel had kept.
    emit button("Отмена")->clicked();
    QCOMPARE(values(), QSize(4000, 3000));
}

void TestCropImageTool::choose(const QVariant &data)
{
    combo()->setCurrentData(data);
    // The lock's report comes from the event loop.
    QTest::qWait(0);
    QCoreApplication::processEvents();
}

// Matches the visible label exactly, so the tests depend on the Russian texts of the interface.
// Gives null when no button carries the text, and the callers use the result without a check.
CButton *TestCropImageTool::button(const QString &text) const
{
    for (CButton *candidate : m_panel->findChildren<CButton *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

CButton *TestCropImageTool::lock() const
{
    // The lock has no text to search by, so it is found as a button placed directly beside the
    // width field. Searching direct children only keeps a button nested deeper from being taken
    // for it.
    return width()->parentWidget()->findChild<CButton *>(QString(), Qt::FindDirectChildrenOnly);
}

void TestCropImageTool::boundToTheOpenedPicture()
{
    QCOMPARE(values(), QSize(4000, 3000));
    QCOMPARE(maxima(), QSize(4000, 3000));
    // This lower limit of 2 is what the "at the minimum" rows of lockedFieldsKeepTheRatio rely on.
    QCOMPARE(width()->minimum(), 2);
    QCOMPARE(height()->minimum(), 2);
    QVERIFY(frame()->isVisible());
    // The cast gives both sides of the comparison the same pointer type, which QCOMPARE needs.
    QCOMPARE(frame()->target(), static_cast<QObject *>(document()->scene()->rootItem()));
    QCOMPARE(frame()->cropRect(), QRectF(0, 0, 4000, 3000));
    QVERIFY(!button("Отмена")->isEnabled());
    QVERIFY(!button("Применить")->isEnabled());
    QCOMPARE(combo()->currentText(), QString("Произвольное"));
    QVERIFY(QFile::exists(":/svg/lock.svg") && QFile::exists(":/svg/unlock.svg"));
    QVERIFY(lock()->isVisible() && lock()->width() > 0);

    QStringList items;
    for (CButton *row : combo()->menu()->findChildren<CButton *>())
        items << row->text();
    // The order is checked as well as the texts, so a new or moved ratio must be entered here too.
    QCOMPARE(items, (QStringList{"Исходный", "Произвольное", "1:1", "3:2", "4:3", "5:4", "16:9", "16:10", "2:3",
                                 "3:4", "4:5", "9:16", "10:16"}));
}

void TestCropImageTool::presetCentresTheFrame_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QRectF>("rect");
    // The largest frame of the ratio that fits is expected, centred. For 16:9 the full width gives
    // 4000 * 9 / 16 = 2250, leaving (3000 - 2250) / 2 = 375 above. For 9:16 the full height gives
    // 3000 * 9 / 16 = 1687.5, shown as 1688, with (4000 - 1688) / 2 = 1156 at the left.
    QTest::newRow("16:9 fills the width") << 16 << 9 << QSize(4000, 2250) << QRectF(0, 375, 4000, 2250);
    QTest::newRow("1:1 fills the height") << 1 << 1 << QSize(3000, 3000) << QRectF(500, 0, 3000, 3000);
    QTest::newRow("9:16 rounds the width") << 9 << 16 << QSize(1688, 3000) << QRectF(1156, 0, 1688, 3000);
}

void TestCropImageTool::presetCentresTheFrame()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QSize, shown);
    QFETCH(QRectF, rect);
    chooseRatio(w, h);
    QCOMPARE(values(), shown);
    // With a ratio chosen, the limits shrink to the largest frame of that ratio. At 16:9 the
    // height stops at 2250, since a taller frame would need more width than the picture has.
    QCOMPARE(maxima(), shown);
    QCOMPARE(frame()->cropRect(), rect);
    QTRY_VERIFY(lock()->isChecked());
    QVERIFY(button("Применить")->isEnabled());
    QVERIFY(button("Отмена")->isEnabled());
    QCOMPARE(combo()->currentText(), QStringLiteral("%1:%2").arg(w).arg(h));
}

void TestCropImageTool::lockedFieldsKeepTheRatio_data()
{
    QTest::addColumn<bool>("typedWidth");
    QTest::addColumn<int>("typed");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("width") << true << 1600 << QSize(1600, 900);
    QTest::newRow("height") << false << 900 << QSize(1600, 900);
    // 2 / 1.78 rounds to 1, below the smallest frame: the height stays 2.
    QTest::newRow("width at the minimum") << true << 2 << QSize(4, 2);
    // The spin box raises 1 to its minimum of 2, so this row must end like the one before: height
    // 2, and 2 * 16 / 9 = 3.56 shown as width 4.
    QTest::newRow("below the minimum") << true << 1 << QSize(4, 2);
    QTest::newRow("height at the minimum") << false << 2 << QSize(4, 2);
}

void TestCropImageTool::lockedFieldsKeepTheRatio()
{
    QFETCH(bool, typedWidth);
    QFETCH(int, typed);
    QFETCH(QSize, shown);
    chooseRatio(16, 9);
    QTRY_VERIFY(lock()->isChecked());
    (typedWidth ? width() : height())->setValue(typed);
    QCOMPARE(values(), shown);
    // The frame takes the size about its centre, at the frame's own ratio.
    const QRectF rect = frame()->cropRect();
    // Only the height is compared exactly. The width at the frame's ratio can be fractional, such
    // as 3.56 for a height of 2, where the field shows 4.
    QCOMPARE(rect.height(), double(shown.height()));
    QVERIFY(QLineF(rect.center(), QPointF(2000, 1500)).length() < 1);
}

void TestCropImageTool::typedWidthPushedInsideAtTheRightEdge()
{
    // The frame against the picture's right edge.
    frame()->setCropRect(QRectF(3000, 0, 1000, 3000));
    width()->setValue(1500);
    // Grown about its centre at 3500, the frame would span 2750 to 4250, which is 250 past the
    // edge. It is shifted left by that much and keeps the typed width, instead of being cut to
    // fit.
    QCOMPARE(frame()->cropRect(), QRectF(2500, 0, 1500, 3000));
    QCOMPARE(values(), QSize(1500, 3000));
    // Unlocked: the height is left alone.
    QVERIFY(!lock()->isChecked());
}

void TestCropImageTool::draggedFrameRewritesTheFields()
{
    chooseRatio(16, 9);
    QTRY_VERIFY(lock()->isChecked());
    // The top-left corner pulled in on the canvas.
    WorkplaceView *view = WorkplaceView::instance();
    QWidget *viewport = view->viewport();
    // Dot 4 is the top-left corner; dots 4 to 7 go clockwise from there. Scene positions are
    // mapped to the viewport because the mouse events are sent in its coordinates.
    const QPoint from = view->mapFromScene(frame()->resizeFrame()->dot(4)->scenePos());
    const QPoint to = view->mapFromScene(QPointF(1000, 1000));
    WidgetTest::moveTo(viewport, from);
    WidgetTest::press(viewport, from);
    for (int i = 1; i <= 5; ++i)
        WidgetTest::sendMouse(viewport, from + (to - from) * i / 5, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    WidgetTest::release(viewport, to);
    const QRectF rect = frame()->cropRect();
    // Shows that the drag took hold, as the frame began 4000 wide. The limit is loose because view
    // pixels are coarser than picture pixels at this zoom and the ratio also shapes the result.
    QVERIFY2(rect.width() < 3500, qPrintable(QString::number(rect.width())));
    // The fields show the frame as it is; the lock's rules did not move it.
    QCOMPARE(values(), rect.toRect().size());
    QCOMPARE(frame()->cropRect(), rect);
    QVERIFY(button("Применить")->isEnabled());
}

void TestCropImageTool::originalLocksThePictureRatio()
{
    frame()->setCropRect(QRectF(100, 100, 800, 800));
    QVERIFY(!lock()->isChecked());
    choose(0);
    // The square frame set above is dropped: this choice spreads the frame over the whole picture
    // as well as fixing the ratio.
    QCOMPARE(frame()->cropRect(), QRectF(0, 0, 4000, 3000));
    QCOMPARE(values(), QSize(4000, 3000));
    QTRY_VERIFY(lock()->isChecked());
    QCOMPARE(combo()->currentText(), QString("Исходный"));
    // The lock keeps 4:3 from now on.
    width()->setValue(2000);
    QCOMPARE(values(), QSize(2000, 1500));

    // Chosen again while locked, it stays chosen and locked.
    choose(QVariant::fromValue(AspectRatio(1, 1)));
    choose(0);
    QTRY_VERIFY(lock()->isChecked());
    QCOMPARE(combo()->currentText(), QString("Исходный"));
    QCOMPARE(frame()->cropRect(), QRectF(0, 0, 4000, 3000));
    // The lock alone gives nothing to apply. What counts is the frame, and it covers the whole
    // picture again.
    QVERIFY(!button("Применить")->isEnabled());

    // A proportion chosen while the lock is on opens the way to apply it.
    chooseRatio(16, 9);
    QCOMPARE(frame()->cropRect(), QRectF(0, 375, 4000, 2250));
    QVERIFY(button("Применить")->isEnabled());
    QVERIFY(button("Отмена")->isEnabled());
}

void TestCropImageTool::cancelCoversTheWholePicture()
{
    // The picture is itself 4:3, so this choice leaves the frame whole. The width typed next makes
    // the real change, with 1000 * 3 / 4 = 750 for the height.
    chooseRatio(4, 3);
    width()->setValue(1000);
    QCOMPARE(values(), QSize(1000, 750));
    WidgetTest::click(button("Отмена"));
    QTRY_COMPARE(frame()->cropRect(), QRectF(0, 0, 4000, 3000));
    QCOMPARE(values(), QSize(4000, 3000));
    QTRY_VERIFY(!lock()->isChecked());
    QCOMPARE(combo()->currentText(), QString("Произвольное"));
    QVERIFY(!button("Применить")->isEnabled());
    QVERIFY(!button("Отмена")->isEnabled());
    QCOMPARE(history()->count(), 0);
}

void TestCropImageTool::applyCropsThePicture()
{
    const QImage whole = rootPicture();
    chooseRatio(16, 9);
    WidgetTest::click(button("Применить"));
    QTRY_COMPARE(rootPicture().size(), QSize(4000, 2250));
    // Compares the pixels too, so a crop of the right size taken from the wrong place fails. The
    // offset 375 is the top margin of the centred 16:9 frame.
    QCOMPARE(rootPicture(), whole.copy(0, 375, 4000, 2250));
    QCOMPARE(history()->count(), 1);
    QCOMPARE(values(), QSize(4000, 2250));
    QCOMPARE(maxima(), QSize(4000, 2250));
    QCOMPARE(frame()->cropRect(), QRectF(0, 0, 4000, 2250));
    QVERIFY(!button("Применить")->isEnabled());
    QVERIFY(!button("Отмена")->isEnabled());

    // Undone, the fields follow the picture back.
    history()->undo();
    QCOMPARE(rootPicture().size(), QSize(4000, 3000));
    QCOMPARE(values(), QSize(4000, 3000));
    QCOMPARE(maxima(), QSize(4000, 3000));
    QCOMPARE(combo()->currentText(), QString("Произвольное"));
}

void TestCropImageTool::applyOverTheWholePicturePushesNothing()
{
    QCOMPARE(frame()->cropRect(), QRectF(0, 0, 4000, 3000));
    // The button is off here; its report is sent as a click would.
    emit button("Применить")->clicked();
    QCOMPARE(history()->count(), 0);
    QCOMPARE(rootPicture().size(), QSize(4000, 3000));

    // A frame a fraction of a pixel smaller is still the whole picture.
    frame()->setCropRect(QRectF(0.2, 0.2, 3999.6, 2999.6));
    emit button("Применить")->clicked();
    // The frame's edges lie 0.2 inside the picture's, so to the nearest whole pixel they are still
    // 0, 4000 and 3000, and no undo step may appear.
    QCOMPARE(history()->count(), 0);
}

void TestCropImageTool::pickedAgainShowsTheFrameAsItIs_data()
{
    QTest::addColumn<int>("other");
    QTest::newRow("hand") << int(HotKey::KI_Hand);
    QTest::newRow("select") << int(HotKey::KI_Select);
    QTest::newRow("resize") << int(HotKey::KI_Resize);
}

// Another tool hides the frame; picked again, the frame covers the whole
// picture, and the fields, the lock and the buttons say so.
void TestCropImageTool::pickedAgainShowsTheFrameAsItIs()
{
    // Rows hold tool button ids as int, the type toolButton() is called with here.
    QFETCH(int, other);
    chooseRatio(16, 9);
    QTRY_VERIFY(lock()->isChecked());
    width()->setValue(1600);
    QCOMPARE(values(), QSize(1600, 900));

    WidgetTest::click(f->toolButton(other));
    QTRY_VERIFY(document()->tool() != Enums::Tool::Crop);
    QVERIFY(!frame()->isVisible());
    WidgetTest::click(f->toolButton(HotKey::KI_Crop));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Crop);
    QVERIFY(frame()->isVisible());

    QCOMPARE(frame()->cropRect(), QRectF(0, 0, 4000, 3000));
    QCOMPARE(values(), QSize(4000, 3000));
    QCOMPARE(maxima(), QSize(4000, 3000));
    QVERIFY(!lock()->isChecked());
    QCOMPARE(combo()->currentText(), QString("Произвольное"));
    QVERIFY(!button("Применить")->isEnabled());
    QVERIFY(!button("Отмена")->isEnabled());

    // A width typed now is free of the old ratio and applies as shown.
    width()->setValue(3000);
    // Under the old 16:9 lock the height would have become 1688. Staying at 3000 shows that the
    // ratio is really gone and not just hidden from the list.
    QCOMPARE(values(), QSize(3000, 3000));
    QVERIFY(button("Применить")->isEnabled());
    WidgetTest::click(button("Применить"));
    QTRY_COMPARE(rootPicture().size(), QSize(3000, 3000));
    QCOMPARE(history()->count(), 1);
}

// Zoomed in far, the dashed frame and its corner dots stay on the edge of
// the kept area, within a view pixel, not a picture pixel outside it.
void TestCropImageTool::frameOnTheCropAreaAtHighZoom()
{
    frame()->setCropRect(QRectF(1000, 1000, 400, 300));
    WorkplaceView *view = WorkplaceView::instance();
    auto *zoom = view->findChild<GraphicsViewZoom *>();
    QVERIFY(zoom);
    zoom->setScale(8);
    QTRY_COMPARE(view->transform().m11(), 8.0);
    // Brings the top-left corner to the middle of the view. At scale 8 the other corners are 3200
    // view pixels across and 2400 down from it; mapping works for points outside the viewport too.
    view->centerOn(QPointF(1000, 1000));
    const QRectF kept = frame()->cropRect();
    // The order must follow the dot numbers 4 to 7, since the loop pairs corners[dot - 4] with
    // each dot.
    const QPointF corners[] = {kept.topLeft(), kept.topRight(), kept.bottomRight(), kept.bottomLeft()};
    for (int dot = 4; dot < 8; ++dot) {
        const QPointF shown = view->mapFromScene(frame()->resizeFrame()->dot(dot)->scenePos());
        const QPointF edge = view->mapFromScene(corners[dot - 4]);
        // One picture pixel is 8 view pixels here, so a frame drawn a picture pixel out would miss
        // by at least 8. The allowance of 2 covers rounding to whole view pixels.
        QVERIFY2(QLineF(shown, edge).length() <= 2, qPrintable(QStringLiteral("dot %1 at %2,%3, edge at %4,%5")
                                                                  .arg(dot).arg(shown.x()).arg(shown.y())
                                                                  .arg(edge.x()).arg(edge.y())));
    }
    QTest::qWait(100);
    QVERIFY(view->viewport()->grab().save(QStringLiteral(SCREENSHOT_DIR "/crop-zoomed.png")));
    // Fitted again, the dots are a view pixel out as well.
    emit button("Отмена")->clicked();
    zoom->fitToView();
    const QPointF shown = view->mapFromScene(frame()->resizeFrame()->dot(4)->scenePos());
    QVERIFY(QLineF(shown, view->mapFromScene(QPointF(0, 0))).length() <= 2);
}

// Fitted, the picture leaves room for the frame's dots: every dot lies whole
// on the canvas, none half under the tool bar or the footer, and the top
// middle one, pressed where it is drawn, drags the top edge.
void TestCropImageTool::dotsWholeAtFit()
{
    WorkplaceView *view = WorkplaceView::instance();
    QTRY_VERIFY(view->viewport()->isVisible());
    ControlResize *resize = frame()->resizeFrame();
    const QRect canvas = view->viewport()->rect();
    for (int index = 0; index < 8; ++index) {
        const QPoint centre = view->mapFromScene(resize->dot(index)->scenePos());
        // A square of 13 pixels reaching 6 to each side of the centre stands for the whole dot, so
        // its outer edge must fit on the canvas and not just its middle.
        const QRect dot(centre - QPoint(6, 6), QSize(13, 13));
        QVERIFY2(canvas.contains(dot), qPrintable(QStringLiteral("dot %1 at %2,%3 on a canvas of %4x%5")
                                                      .arg(index).arg(centre.x()).arg(centre.y())
                                                      .arg(canvas.width()).arg(canvas.height())));
    }
    // Painted whole: white from the dot's top to its bottom.
    QTest::qWait(100);
    const QImage shot = view->viewport()->grab().toImage();
    QVERIFY(shot.save(QStringLiteral(SCREENSHOT_DIR "/crop-fitted.png")));
    const double dpr = shot.devicePixelRatio();
    for (int index : {0, 1}) {
        const QPoint centre = view->mapFromScene(resize->dot(index)->scenePos());
        for (int dy : {-5, 0, 5}) {
            // The grabbed image is measured in device pixels, while the dot centres are in widget
            // coordinates. Without the factor the samples would land in the wrong place on a
            // scaled display.
            const QColor pixel = shot.pixelColor(QPointF(QPointF(centre + QPoint(0, dy)) * dpr).toPoint());
            QVERIFY2(pixel.lightness() > 240, qPrintable(QStringLiteral("dot %1, %2 px from its centre: %3")
                                                             .arg(index).arg(dy).arg(pixel.name())));
        }
    }

    const QPoint top = view->mapFromScene(resize->dot(0)->scenePos());
    QWidget *viewport = view->viewport();
    WidgetTest::moveTo(viewport, top);
    WidgetTest::press(viewport, top);
    for (int i = 1; i <= 5; ++i)
        WidgetTest::sendMouse(viewport, top + QPoint(0, 10 * i), Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    WidgetTest::release(viewport, top + QPoint(0, 50));
    QTRY_VERIFY(values().height() < 3000);
    // An edge dot moves one side only, and with no ratio locked the width must keep its full 4000.
    QCOMPARE(values().width(), 4000);
}

void TestCropImageTool::doubleClickApplies_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QSize>("result");
    QTest::newRow("panel shown, frame changed") << true << true << QSize(4000, 2250);
    QTest::newRow("panel shown, whole frame") << true << false << QSize(4000, 3000);
    // The frame is changed before the other tool is chosen, so this row shows that a double click
    // does not crop once the panel is hidden.
    QTest::newRow("another tool") << false << true << QSize(4000, 3000);
}

void TestCropImageTool::doubleClickApplies()
{
    QFETCH(bool, visible);
    QFETCH(bool, changed);
    QFETCH(QSize, result);
    if (changed)
        chooseRatio(16, 9);
    if (!visible) {
        document()->setTool(Enums::Tool::Hand);
        QVERIFY(!m_panel->isVisible());
    }
    WorkplaceView *view = WorkplaceView::instance();
    const QPoint middle = view->viewport()->rect().center();
    // A click followed at once by a second press and release at the same point makes the double
    // click. Waiting between them could turn it into two single clicks.
    WidgetTest::click(view->viewport(), middle);
    WidgetTest::press(view->viewport(), middle);
    WidgetTest::release(view->viewport(), middle);
    QTRY_COMPARE(rootPicture().size(), result);
    // The undo count follows from the result: an uncropped picture must leave no step, a cropped
    // one exactly one.
    QCOMPARE(history()->count(), result == QSize(4000, 3000) ? 0 : 1);
}

// Checks only that the image could be saved; how the panel looks is left for a person to judge.
// The 16:9 choice shows the panel with the lock on and the buttons enabled.
void TestCropImageTool::screenshot()
{
    chooseRatio(16, 9);
    QTRY_VERIFY(lock()->isChecked());
    QTest::qWait(300);
    const QString path = QStringLiteral(SCREENSHOT_DIR "/croppanel.png");
    QVERIFY(f->window.grab().save(path));
    qInfo("screenshot: %s", qPrintable(path));
}

EDITOR_APP_TEST_MAIN(TestCropImageTool)

#include "tst_cropimagetool.moc"
