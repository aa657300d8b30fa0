/*
 * Drives the cropping of one image object, and of the whole picture, through simulated drags,
 * slider moves and clicks, then compares the pixels, geometry and undo steps that result. Cropping
 * builds a scene with a patterned image and starts the crop as the object's own frame would. Tests
 * then move the frame by its dots or body, zoom the image under it and apply or cancel. Image and
 * object start at one pixel per scene unit, so expected cuts can be worked out directly from the
 * drags. Turned objects are dragged along their own axes, with offsets rotated into the scene
 * first.
 */
#include "../../widgettest.h"
#include "../../document/documentfixture.h"
#include "canvas/controls/controlcrop.h"
#include "canvas/controls/controlitem.h"
#include "canvas/controls/controlresize.h"
#include "canvas/controls/cropcontrolwidget.h"
#include "canvas/controls/dotitemhandle.h"
#include "canvas/renderengine.h"
#include "canvasinput.h"
#include "document/commandmanager.h"
#include "document/graphicsobject.h"
#include "document/graphicsrootitem.h"
#include "document/items/graphicsimageitem.h"
#include "uilib/animation/canimationgeom.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cslider.h"
#include "uilib/widgets/sliderbutton_p.h"

#include <QDir>
#include <QPainter>
#include <QSignalSpy>
#include <QUndoStack>

namespace {

// The key under which an object stores its picture; the tests use it to read an image's pixels and
// to replace the background.
const QLatin1String KeyImage("Image");

// No two pixels alike, so that a cut shows where it was taken.
QImage pattern(const QSize &size)
{
    // Red and green repeat after 256 pixels and blue tells the repeats apart: (44, 10) gets blue
    // 40, while (300, 10) has the same red and green but blue 100. qRgb makes the pixels opaque,
    // so a transparent one in a cut must come from outside the picture.
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 60 + (y / 256) * 20 + 40));
    return image;
}

// An image object cropped in place, as its frame's crop button starts it.
struct Cropping
{
    // By default the image lies at (400, 300) and measures 400 x 240 in a picture of 2000 x 1500,
    // which leaves room around it for zooming.
    explicit Cropping(double angle = 0, const QRectF &rect = QRectF(400, 300, 400, 240))
        : f(QSize(2000, 1500))
    {
        image = qobject_cast<GraphicsImageItem *>(
            f.document.addImageItem(pattern(rect.size().toSize()), Enums::Path, QString()));
        image->setRect(rect);
        image->setRotation(angle);
        // The order matters: the object must be current before its frame's crop signal is sent,
        // and the view is centred on it first so that the bar has room above the frame.
        f.scene()->setCurrentItem(image);
        itemControl = qobject_cast<ControlItem *>(f.scene()->control(AbstractControl::ControlItemId));
        crop = qobject_cast<ControlCrop *>(f.scene()->control(AbstractControl::ControlCropId));
        f.view.centerOn(image);
        emit itemControl->crop();
    }

    ControlResize *frame() const { return crop->resizeFrame(); }
    QUndoStack *stack() const { return f.document.commandManager()->mainStack(); }
    // The frame's corners in the image's own coordinates.
    QPolygonF frameOnImage() const
    {
        // Going through the scene keeps the four corners exact on a turned image, where a scene
        // bounding rectangle would be larger than the frame. Unturned, a frame corner at scene
        // (500, 360) on the image at (400, 300) becomes (100, 60).
        return image->mapFromScene(frame()->mapToScene(QPolygonF(frame()->rect())));
    }
    QPointF frameCentre() const { return frame()->mapToScene(frame()->rect().center()); }

    DocumentFixture f;
    // These pointers refer to things living in the fixture's document and scene; this struct does
    // not delete them.
    GraphicsImageItem *image = nullptr;
    ControlItem *itemControl = nullptr;
    ControlCrop *crop = nullptr;
};

// A user's drag of the bar's zoom handle, one value at a time.
void dragZoom(CropControlWidget *bar, int to)
{
    CSlider *slider = bar->zoomSlider();
    // The handle may still be gliding to its last value, and a press beside it would not start the
    // drag. A failed check in here ends this helper alone; the calling test goes on, marked as
    // failed.
    QTRY_VERIFY(!slider->sliderButton()->geometryAnimation()->isRunning());
    const int from = slider->value();
    const QPoint start = slider->positionFromValue(from);
    QVERIFY(slider->sliderButton()->geometry().contains(start));
    WidgetTest::moveTo(slider, start);
    WidgetTest::press(slider, start);
    const int step = to > from ? 1 : -1;
    // The end value is included: from 0 to 50 the moves are 1 to 50, and from 50 to 0 they are 49
    // to 0. When from equals to, the loop sends no move at all.
    for (int v = from + step; v != to + step; v += step)
        WidgetTest::sendMouse(slider, slider->positionFromValue(v), Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    WidgetTest::release(slider, slider->positionFromValue(to));
    QCOMPARE(slider->value(), to);
}

// The frame dragged by its body as far as it goes towards the top-left.
void dragFrameToTopLeft(Cropping &s)
{
    const QPointF from = s.frameCentre();
    QList<QPointF> path{from};
    // Ten steps of (90, 70) go much further than the frame has room for in these tests, so it ends
    // up against the edges.
    for (int i = 1; i <= 10; ++i)
        path << from - QPointF(900, 700) * i / 10;
    dragScene(&s.f.view, path);
}

// Points on the edge count as inside, and the tolerance absorbs the rounding of mapping to the
// scene and back.
bool inside(const QPolygonF &corners, const QSizeF &size, double tolerance = 1e-6)
{
    for (const QPointF &p : corners) {
        if (p.x() < -tolerance || p.y() < -tolerance || p.x() > size.width() + tolerance
            || p.y() > size.height() + tolerance)
            return false;
    }
    return true;
}

} // namespace

class TestControlCrop : public QObject
{
    Q_OBJECT
private slots:
    void cropsAnImageInPlace();
    void bodyDragStopsAtTheEdge_data();
    void bodyDragStopsAtTheEdge();
    void applyAfterZoom();
    void applyAfterZoomingBackOut_data();
    void applyAfterZoomingBackOut();
    void doubleClickAppliesOnlyWithTheBar();
    void applyOnATurnedImage();
    void wholePicture();
    void screenshotWithItsBar();
};

void TestControlCrop::cropsAnImageInPlace()
{
    Cropping s;
    QVERIFY(s.crop->isVisible());
    QVERIFY(!s.itemControl->isVisible());
    QCOMPARE(s.crop->target(), s.image);
    // The frame starts out covering the whole image.
    QCOMPARE(s.crop->cropRect(), s.image->rect());
    QVERIFY(s.frame()->dotsVisible());
    QVERIFY(!s.image->isShadowVisible());

    // The bar shows with it, 19 pixels above the frame.
    CropControlWidget *bar = s.crop->bar();
    QVERIFY(bar->isVisible());
    const QPoint top = s.f.view.mapFromScene(s.frame()->sceneBoundingRect().center().x(),
                                             s.frame()->sceneBoundingRect().top());
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge. A bar
    // at y 100 with height 40 has bottom() 139, and the frame's top is then expected at 159.
    QVERIFY(qAbs(bar->geometry().bottom() + 1 + 19 - top.y()) <= 1);
    QVERIFY(qAbs(bar->geometry().center().x() - top.x()) <= 1);

    // Centre brings a moved frame back to the middle of the picture.
    const QPointF corner = s.frame()->dot(6)->scenePos();
    dragScene(&s.f.view, {corner, corner - QPointF(100, 60), corner - QPointF(200, 120)});
    QCOMPARE(s.crop->cropRect().size(), QSizeF(200, 120));
    WidgetTest::click(bar->centerButton());
    QTRY_COMPARE(s.crop->cropRect(), QRectF(500, 360, 200, 120));

    // Cancel hands the object back to its frame, with its shadow.
    WidgetTest::click(bar->cancelButton());
    QTRY_VERIFY(!s.crop->isVisible());
    QVERIFY(!bar->isVisible());
    QVERIFY(s.itemControl->isVisible());
    QVERIFY(s.image->isShadowVisible());
}

void TestControlCrop::bodyDragStopsAtTheEdge_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPointF>("push");
    QTest::addRow("up-left") << 0.0 << QPointF(-900, -700);
    QTest::addRow("down-right") << 0.0 << QPointF(900, 700);
    QTest::addRow("turned 30 degrees, up-left") << 30.0 << QPointF(-900, -700);
    QTest::addRow("turned 30 degrees, right") << 30.0 << QPointF(900, 0);
}

void TestControlCrop::bodyDragStopsAtTheEdge()
{
    QFETCH(double, angle);
    QFETCH(QPointF, push);
    // The coming dot drag shrinks the frame from its bottom-right, so it stays in the image's
    // top-left corner. The up-left rows must therefore hold it there, while the others have 150 x
    // 90 of free room.
    Cropping s(angle);
    QSignalSpy changed(s.crop, &ControlCrop::changedRect);

    // A dot drag reports every move.
    const QPointF corner = s.frame()->dot(6)->scenePos();
    // The offset is given along the image's axes and turned into the scene, so the frame becomes
    // 400 - 150 by 240 - 90 at both angles.
    const QPointF in = QTransform().rotate(angle).map(QPointF(-150, -90));
    dragScene(&s.f.view, {corner, corner + in / 3, corner + in * 2 / 3, corner + in});
    // The first point of the path is the press; the other three are moves, and they give three
    // reports.
    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.last().first().toRectF().size(), QSizeF(250, 150));
    QVERIFY(inside(s.frameOnImage(), s.image->size()));

    // The body follows the pointer until it meets the edges; no reports.
    const QPointF from = s.frameCentre();
    QList<QPointF> path{from};
    for (int i = 1; i <= 10; ++i)
        path << from + push * i / 10;
    dragScene(&s.f.view, path);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(s.crop->cropRect().size(), QSizeF(250, 150));
    const QPolygonF corners = s.frameOnImage();
    QVERIFY(inside(corners, s.image->size()));
    // The box is taken in image coordinates, where the edges are upright even for a turned object.
    // For the push with y 0, the vertical resting place is left unchecked.
    const QRectF box = corners.boundingRect();
    if (push.x() < 0)
        QVERIFY(qAbs(box.left()) < 1e-6);
    else
        QVERIFY(qAbs(box.right() - s.image->size().width()) < 1e-6);
    if (push.y() < 0)
        QVERIFY(qAbs(box.top()) < 1e-6);
    else if (push.y() > 0)
        QVERIFY(qAbs(box.bottom() - s.image->size().height()) < 1e-6);
}

void TestControlCrop::applyAfterZoom()
{
    Cropping s;
    const QImage before = s.image->object()->valueAs<QImage>(KeyImage);
    const int steps = s.stack()->count();
    s.crop->bar()->zoomSlider()->setValue(50);
    // 50 enlarges the image by half about its centre (600, 420): 400 x 240 becomes 600 x 360,
    // starting at 600 - 300 and 420 - 180.
    QCOMPARE(s.crop->imageRect(), QRectF(300, 240, 600, 360));
    // The frame keeps its place inside the enlarged picture.
    QCOMPARE(s.crop->cropRect(), QRectF(400, 300, 400, 240));

    WidgetTest::click(s.crop->bar()->applyButton());
    QTRY_VERIFY(!s.crop->isVisible());
    // The region under the frame, scaled back to the picture's pixels.
    QCOMPARE(s.image->object()->valueAs<QImage>(KeyImage), before.copy(67, 40, 266, 160));
    QCOMPARE(s.image->rect(), QRectF(400, 300, 400, 240));
    QCOMPARE(s.stack()->count(), steps + 1);
    // Undo commands are indexed from 0, so the old count is the index of the new step. Undoing
    // this one step must restore both pixels and geometry.
    QCOMPARE(s.stack()->text(steps), QStringLiteral("Crop Image object"));
    QVERIFY(s.itemControl->isVisible());

    s.stack()->undo();
    QCOMPARE(s.image->object()->valueAs<QImage>(KeyImage), before);
    QCOMPARE(s.image->rect(), QRectF(400, 300, 400, 240));
}

void TestControlCrop::applyAfterZoomingBackOut_data()
{
    // In the first row the enlarged image starts at (300, 240), so the 400 x 240 frame ends at
    // (700, 480). Once zoomed back, the image starts at (400, 300), and the overlap is 300 x 180.
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPointF>("shrink");
    QTest::addColumn<QRectF>("kept");
    // The object lies at (400, 300), 400 x 240; zoomed in, the frame goes to
    // the enlarged picture's top-left, then the zoom goes back to 0.
    QTest::newRow("partly beside the picture") << 50 << QPointF() << QRectF(400, 300, 300, 180);
    // 99 enlarges the image to 796 x 477.6, starting at (202, 181.2). The frame, first shrunk to
    // 150 x 90, ends at (352, 271.2) and never reaches (400, 300). The null rectangle stands for
    // no cut.
    QTest::newRow("wholly beside the picture") << 99 << QPointF(250, 150) << QRectF();
}

void TestControlCrop::applyAfterZoomingBackOut()
{
    QFETCH(int, zoom);
    QFETCH(QPointF, shrink);
    QFETCH(QRectF, kept);
    Cropping s;
    const QImage before = s.image->image();
    const int steps = s.stack()->count();
    if (!shrink.isNull()) {
        const QPointF corner = s.frame()->dot(6)->scenePos();
        dragScene(&s.f.view, {corner, corner - shrink / 2, corner - shrink});
    }
    dragZoom(s.crop->bar(), zoom);
    dragFrameToTopLeft(s);
    QCOMPARE(s.crop->cropRect().topLeft(), s.crop->imageRect().topLeft());
    dragZoom(s.crop->bar(), 0);
    // The frame stays where it was, out over the picture's edges.
    QVERIFY(!s.crop->imageRect().contains(s.crop->cropRect()));

    // The button reports its click once the press and release are handled.
    QSignalSpy applied(s.crop->bar()->applyButton(), &CButton::clicked);
    WidgetTest::click(s.crop->bar()->applyButton());
    // The click itself is waited for, since in the row without overlap the crop stays visible and
    // nothing else changes that could be waited on.
    QTRY_COMPARE(applied.count(), 1);
    if (kept.isNull()) {
        // Nothing of the picture under the frame: nothing is cut.
        QVERIFY(s.crop->isVisible());
        QCOMPARE(s.stack()->count(), steps);
        QCOMPARE(s.image->image(), before);
        return;
    }
    QVERIFY(!s.crop->isVisible());
    QCOMPARE(s.stack()->count(), steps + 1);
    const QImage cropped = s.image->image();
    QCOMPARE(cropped, before.copy(0, 0, 300, 180));
    // QImage::copy fills whatever lies outside the source with transparent pixels, so full opacity
    // shows that the cut stopped at the picture's edge.
    for (int y = 0; y < cropped.height(); ++y) {
        for (int x = 0; x < cropped.width(); ++x)
            QCOMPARE(qAlpha(cropped.pixel(x, y)), 255);
    }
    QCOMPARE(s.image->rect(), kept);
}

void TestControlCrop::doubleClickAppliesOnlyWithTheBar()
{
    Cropping s;
    const int steps = s.stack()->count();
    // Dot 4 is the top-left one. Moving it by (100, 80) puts the frame at (500, 380) and leaves
    // 300 x 160, which both the pixels and the object must take on.
    const QPointF corner = s.frame()->dot(4)->scenePos();
    dragScene(&s.f.view, {corner, corner + QPointF(50, 40), corner + QPointF(100, 80)});
    emit s.f.scene()->doubleClicked();
    QCOMPARE(s.stack()->count(), steps + 1);
    QCOMPARE(s.image->object()->valueAs<QImage>(KeyImage).size(), QSize(300, 160));
    QCOMPARE(s.image->rect(), QRectF(500, 380, 300, 160));
    QVERIFY(!s.crop->isVisible());

    // Hidden, or on the whole picture, it does nothing.
    emit s.f.scene()->doubleClicked();
    // With the root item as target the control works on the whole picture and has no bar, so the
    // double click must leave the undo stack alone.
    s.crop->setTarget(s.f.scene()->rootItem());
    s.crop->setVisible(true);
    QVERIFY(!s.crop->bar()->isVisible());
    emit s.f.scene()->doubleClicked();
    QCOMPARE(s.stack()->count(), steps + 1);
}

void TestControlCrop::applyOnATurnedImage()
{
    Cropping s(30);
    const QImage before = s.image->image();
    const QPointF start = s.image->pos();
    const QPointF corner = s.frame()->dot(4)->scenePos();
    // Turned by 30 degrees, (100, 60) becomes about (56.6, 102.0) in the scene. The object's
    // position must shift by exactly that, while the pixels are cut at the unturned (100, 60).
    const QPointF in = QTransform().rotate(30).map(QPointF(100, 60));
    dragScene(&s.f.view, {corner, corner + in / 2, corner + in});
    WidgetTest::click(s.crop->bar()->applyButton());
    QTRY_VERIFY(!s.crop->isVisible());

    // The pixels under the frame, and the object laid where the frame was.
    QCOMPARE(s.image->image(), before.copy(100, 60, 300, 180));
    QCOMPARE(s.image->rotation(), 30.0);
    QCOMPARE(s.image->size(), QSizeF(300, 180));
    QVERIFY(samePoint(s.image->pos(), start + in, 1e-6));
}

void TestControlCrop::wholePicture()
{
    DocumentFixture f(QSize(2000, 1500));
    f.scene()->setTool(Enums::Tool::Crop);
    auto *crop = qobject_cast<ControlCrop *>(f.scene()->control(AbstractControl::ControlCropId));
    QCOMPARE(crop->target(), f.scene()->rootItem());
    crop->setVisible(true);
    QVERIFY(!crop->bar()->isVisible());
    QCOMPARE(crop->cropRect(), QRectF(0, 0, 2000, 1500));

    // Larger than the picture: cut to its size; outside it: moved in.
    crop->setCropRect(QRectF(-300, -200, 5000, 1000));
    // The width is cut from 5000 to 2000 and the height of 1000 kept, then the frame is moved to
    // the origin. In the next case the size fits, so the frame just moves: 2000 - 400 = 1600 and
    // 1500 - 300 = 1200.
    QCOMPARE(crop->cropRect(), QRectF(0, 0, 2000, 1000));
    crop->setCropRect(QRectF(1800, 1400, 400, 300));
    QCOMPARE(crop->cropRect(), QRectF(1600, 1200, 400, 300));

    // A fixed ratio shrinks the next frame to it.
    crop->setAspectRatio(1);
    crop->setCropRect(QRectF(100, 100, 800, 400));
    // Ratio 1 reduces the longer side, 800, to 400; the top-left corner stays put.
    QCOMPARE(crop->cropRect(), QRectF(100, 100, 400, 400));

    // The crop tool's apply: the picture is cut and the frame takes all of it.
    f.document.commandManager()->cropByControl();
    // The cut picture starts at (0, 0) again rather than at the frame's old (100, 100).
    QCOMPARE(f.scene()->rootItem()->rect(), QRectF(0, 0, 400, 400));
    QCOMPARE(crop->cropRect(), QRectF(0, 0, 400, 400));
}

void TestControlCrop::screenshotWithItsBar()
{
    Cropping s(0, QRectF(500, 400, 600, 400));
    QImage photo(2000, 1500, QImage::Format_ARGB32);
    photo.fill(QColor(225, 228, 220));
    s.f.document.rootObject()->setValue(KeyImage, photo);
    const QPointF corner = s.frame()->dot(4)->scenePos();
    // The frame now starts at (620, 480). Scene point (530, 420) is on the image but outside the
    // frame, and (800, 600) is inside it; less the image's corner (500, 400), they are pixels (30,
    // 20) and (300, 200).
    dragScene(&s.f.view, {corner, corner + QPointF(60, 40), corner + QPointF(120, 80)});
    s.f.view.centerOn(s.image);
    QImage shot;
    // The comma expression grabs the view afresh on every try and then tests the result. The
    // picture is saved beside the test program, and a failed save fails the test.
    QTRY_VERIFY((shot = s.f.view.grab().toImage(), !shot.isNull()));
    QVERIFY(shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("control-crop.png"))));

    // Outside the frame the picture is dimmed, inside it is not.
    const QPoint dimmed = s.f.view.mapFromScene(QPointF(530, 420));
    const QPoint clear = s.f.view.mapFromScene(QPointF(800, 600));
    const QImage plain = s.image->object()->valueAs<QImage>(KeyImage);
    // A shift in brightness of more than 10 either way counts as dimmed, while the point inside
    // the frame may differ by less than 30.
    QVERIFY(qGray(shot.pixel(dimmed)) < qGray(plain.pixel(30, 20)) - 10
            || qGray(shot.pixel(dimmed)) > qGray(plain.pixel(30, 20)) + 10);
    QVERIFY(qAbs(qGray(shot.pixel(clear)) - qGray(plain.pixel(300, 200))) < 30);
}

EDITOR_THEMED_TEST_MAIN(TestControlCrop)
#include "tst_controlcrop.moc"
