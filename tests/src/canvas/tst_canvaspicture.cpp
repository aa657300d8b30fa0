/*
 * Takes a 24-megapixel JPEG the whole way to the screen: a generated picture is saved, read back,
 * opened in a document whose scene a workplace view shows, and fitted to that view. A grab of the
 * view is then compared at a few points with the decoded picture and the theme's background
 * colour. The order matters, as the view is exposed before the zoom is fitted and the fitted scale
 * is checked before pixels are looked up through it.
 */
#include "../editorthemedtest.h"
#include "canvas/graphicsviewzoom.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/document.h"
#include "document/graphicsrootitem.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// 6000 x 4000: a colour gradient with a grid and a disc, so that scaling
// faults show up in the picture.
QImage largePicture()
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(40 + x * 180 / 6000, 60 + y * 150 / 4000, 160);
    }
    QPainter painter(&image);
    painter.setPen(QPen(QColor(250, 250, 250), 24));
    for (int x = 0; x <= 6000; x += 600)
        painter.drawLine(x, 0, x, 4000);
    for (int y = 0; y <= 4000; y += 500)
        painter.drawLine(0, y, 6000, y);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(230, 140, 30));
    painter.setPen(Qt::NoPen);
    // Drawn last and without a pen, the disc hides the grid lines that cross at (3000, 2000), so
    // the picture's middle has one flat colour.
    painter.drawEllipse(QPointF(3000, 2000), 1100, 1100);
    return image;
}

bool near(const QColor &a, const QColor &b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class TestCanvasPicture : public QObject
{
    Q_OBJECT
private slots:
    void largeJpegFitsTheCanvas();
};

void TestCanvasPicture::largeJpegFitsTheCanvas()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("large.jpg");
    const QImage generated = largePicture();
    QVERIFY(generated.save(path, "JPEG", 92));

    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    QCOMPARE(picture.size(), QSize(6000, 4000));

    WorkplaceView view;
    view.resize(1200, 800);
    auto *zoom = new GraphicsViewZoom(&view);
    zoom->setMinimumScale(0.05);
    zoom->setMaximumScale(10);
    // Declared after the view, the document is destroyed before it.
    Document document;
    document.createScene(&view);
    document.openImage(path, picture, false);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    zoom->fitToView();
    QCoreApplication::processEvents();

    // Edge to edge, 1200 / 6000 and 800 / 4000 both give 0.2; a smaller scale leaves a border
    // around the picture. At 0.19 it is 1140 pixels wide, 60 less than the view.
    const double scale = view.transform().m11();
    QVERIFY(scale > 0.18 && scale < 0.2);
    QVERIFY(view.visibleSceneRect().contains(document.scene()->rootItem()->rect()));

    QImage shot;
    QTRY_VERIFY((shot = view.grab().toImage(), !shot.isNull()));
    shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("canvas-24mp.png")));

    // The disc in the middle, the gradient's corner and the view's own background around the picture.
    const QPoint middle = view.mapFromScene(QPointF(3000, 2000));
    QVERIFY(near(shot.pixelColor(middle), QColor(230, 140, 30), 12));
    // The centre of the first 600 x 500 grid cell, clear of the 24-pixel lines, so only the
    // gradient is sampled.
    const QPoint nearCorner = view.mapFromScene(QPointF(300, 250));
    QVERIFY(near(shot.pixelColor(nearCorner), picture.pixelColor(300, 250), 12));
    const QColor background = CStyle::current()->color(1015);
    QVERIFY(background.isValid());
    QCOMPARE(shot.pixelColor(3, view.height() / 2), background);
}

EDITOR_THEMED_TEST_MAIN(TestCanvasPicture)
#include "tst_canvaspicture.moc"
