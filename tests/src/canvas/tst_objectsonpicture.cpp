/*
 * Builds a document in code from a background picture, five shapes, a sticker and an inserted
 * photo, shows it in the shared workplace view, and checks the undo steps, the item states and the
 * painted result. The document first creates its scene on the view and opens the background; the
 * view is then fitted, and the objects are added one after another. At the end the view is grabbed
 * into an image that is saved beside the test program and sampled at two points.
 */
#include "../editorthemedtest.h"
#include "canvas/effects/shadowobject.h"
#include "canvas/graphicsviewzoom.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsitem.h"
#include "document/graphicsobject.h"
#include "document/shadow.h"
#include "pages/layers/layerwidget.h"

#include <QDir>
#include <QPainter>
#include <QUndoStack>

namespace {

QImage landscape(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(120, 180, 235));
    sky.setColorAt(0.65, QColor(215, 235, 250));
    // Two stops only 0.01 apart make a horizon: at a height of 1000 the sky turns into ground
    // between y 650 and 660.
    sky.setColorAt(0.66, QColor(120, 170, 90));
    sky.setColorAt(1, QColor(70, 120, 60));
    painter.fillRect(image.rect(), sky);
    return image;
}

QImage photo()
{
    QImage image(900, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    QRadialGradient sun(450, 300, 420);
    sun.setColorAt(0, QColor(255, 220, 120));
    sun.setColorAt(1, QColor(200, 70, 40));
    painter.fillRect(image.rect(), sun);
    painter.setPen(QPen(Qt::white, 18));
    painter.drawLine(0, 450, 900, 450);
    return image;
}

} // namespace

class TestObjectsOnPicture : public QObject
{
    Q_OBJECT

private slots:
    void everyKindOfObject();

private:
    GraphicsItem *drawShape(Document *document, Enums::DrawingType type, const QPointF &from, const QPointF &to,
                            const Properties &values);
};

// Goes through the steps of drawing with the mouse. createShapeItem() is not told a type, so the
// document's drawing type has to be set before it; the values are in place before the drag from
// one point to the other, and the Created state ends the drawing.
GraphicsItem *TestObjectsOnPicture::drawShape(Document *document, Enums::DrawingType type, const QPointF &from,
                                              const QPointF &to, const Properties &values)
{
    document->setDrawingType(type);
    GraphicsItem *item = document->createShapeItem();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        item->setValue(it.key(), it.value());
    item->dragTo(from, to, Qt::NoModifier);
    item->setState(GraphicsItem::Created);
    return item;
}

void TestObjectsOnPicture::everyKindOfObject()
{
    // The layer list and the view are shared instances, so the list is emptied before this
    // document fills it.
    LayerWidget::instance()->clear();
    WorkplaceView *view = WorkplaceView::instance();
    view->resize(1100, 760);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    Document document;
    document.createScene(view);
    document.openImage(QStringLiteral("/pictures/landscape.png"), landscape(QSize(1500, 1000)), false);
    // On the stack although its parent is the view: when this function ends it takes itself off
    // the view's children, so the view does not delete it a second time.
    GraphicsViewZoom zoom(view);
    // The width decides for a picture of 1500 x 1000: 1100 / 1500 is about 0.73, against 760 /
    // 1000 = 0.76.
    zoom.fitToView();

    // The values all five shapes share; what belongs to one kind, such as Count or ArrowSize, is
    // inserted afterwards.
    const auto colours = [](const QColor &fill, const QColor &outline, int size) {
        return Properties {{QLatin1String("FillColor"), fill}, {QLatin1String("OutlineColor"), outline},
                           {QLatin1String("OutlineSize"), size}, {QLatin1String("Opacity"), 100}};
    };
    Properties rounded = colours(QColor(240, 90, 80), QColor(120, 20, 20), 16);
    rounded.insert(QLatin1String("RoundedCorners"), 40);
    drawShape(&document, Enums::RectangleDrawing, {60, 60}, {360, 260}, rounded);
    drawShape(&document, Enums::EllipseDrawing, {420, 60}, {720, 260}, colours(QColor(90, 170, 240, 200), Qt::white, 12));
    Properties hexagon = colours(QColor(250, 200, 60), QColor(160, 110, 0), 10);
    hexagon.insert(QLatin1String("Count"), 6);
    drawShape(&document, Enums::PolygonDrawing, {780, 50}, {1000, 270}, hexagon);
    Properties star = colours(QColor(170, 90, 220), QColor(170, 90, 220), 20);
    star.insert(QLatin1String("Count"), 5);
    drawShape(&document, Enums::StarDrawing, {1060, 40}, {1300, 280}, star);
    Properties arrow = colours(QColor(30, 30, 30), Qt::white, 8);
    arrow.insert(QLatin1String("ArrowSize"), QVariant::fromValue(Enums::Big));
    GraphicsItem *arrowItem = drawShape(&document, Enums::ArrowDrawing, {120, 880}, {520, 560}, arrow);

    Shadow::Data shadow;
    shadow.enabled = true;
    shadow.blurRadius = 16;
    shadow.opacity = 0.6;
    shadow.xOffset = 12;
    shadow.yOffset = 12;
    GraphicsItem *sticker = document.addStickerItem(QStringLiteral(":/svg/stickers/heart.svg"));
    // Placing an item that has been added and setting its values must not add to the undo count of
    // 7 expected below.
    sticker->setRect(QRectF(1180, 720, 220, 220));
    sticker->setValue(QLatin1String("Shadow"), Shadow::toVariant(shadow));

    GraphicsItem *image = document.addImageItem(photo(), Enums::Clipboard, QString());
    // Half of the photo's 900 x 600, so its proportions of 3 to 2 are kept.
    image->setRect(QRectF(640, 460, 450, 300));
    image->setValue(QLatin1String("ShapeType"), QVariant::fromValue(Enums::RectangleShape));
    image->setValue(QLatin1String("RoundedCorners"), 30);
    image->setValue(QLatin1String("OutlineSize"), 14);
    image->setValue(QLatin1String("OutlineColor"), QColor(Qt::white));
    image->setValue(QLatin1String("Shadow"), Shadow::toVariant(shadow));
    // Nothing stays selected when the view is grabbed.
    document.scene()->deselectAll();

    // Five shapes, a sticker and a picture, each one undo step.
    QCOMPARE(document.commandManager()->mainStack()->count(), 7);
    // The arrow runs 400 to the right and 320 up; y grows downwards, so its angle is atan2(-320,
    // 400), about -38.7 degrees.
    QVERIFY(arrowItem->rotation() < -30);
    QVERIFY(static_cast<ShadowObject *>(image->graphicsEffect())->isEnabled());

    QImage shot;
    // The macro evaluates its condition again until it holds or time runs out, and the comma
    // expression takes a new grab each time.
    QTRY_VERIFY((shot = view->grab().toImage(), !shot.isNull()));
    QVERIFY(shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("objects-on-picture.png"))));

    // The picture's shadow lies below and right of it on screen.
    const QPoint corner = view->mapFromScene(QPointF(1090, 760));
    const QColor shaded = shot.pixelColor(corner + QPoint(4, 8) * view->devicePixelRatio());
    // Straight above the top right corner of the picture, whose top edge is at y 460: 20 scene
    // units clear of it.
    const QColor free = shot.pixelColor(view->mapFromScene(QPointF(1090, 440)));
    QVERIFY2(shaded.lightness() + 30 < free.lightness(),
             qPrintable(QStringLiteral("%1 %2").arg(shaded.name(), free.name())));

    view->hide();
}

EDITOR_THEMED_TEST_MAIN(TestObjectsOnPicture)
#include "tst_objectsonpicture.moc"
