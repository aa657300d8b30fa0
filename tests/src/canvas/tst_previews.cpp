#include "app/application.h"
#include "canvas/controls/resizepreview.h"
#include "canvas/controls/rotatepreview.h"
#include "canvas/renderengine.h"
#include "document/graphicsobject.h"
#include "document/graphicsrootitem.h"

#include "../document/documentfixture.h"

#include <QPainter>
#include <QtTest>

namespace {

// A picture whose every pixel differs from its neighbours, so that any shift shows.
QImage pattern(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) & 255, (y * 13) & 255, ((x + y) * 3) & 255));
    return image;
}

// What a control paints over the scene area, on transparency.
QImage paintControl(AbstractControl *control, const QRect &area)
{
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(-area.topLeft());
    control->paint(&painter, nullptr, nullptr);
    return image;
}

} // namespace

class TestPreviews : public QObject
{
    Q_OBJECT
private slots:
    void resizePreviewDims_data();
    void resizePreviewDims();
    void rotatedBounds_data();
    void rotatedBounds();
    void straightenByZeroIsACopy();
    void straightenByQuarterFillsThePicture();
    void straightenEqualsThePreview_data();
    void straightenEqualsThePreview();
    void straightenFollowsTheRootPicture();
    void showsOnTheCanvas();
};

void TestPreviews::resizePreviewDims_data()
{
    QTest::addColumn<QRect>("preview");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("dimmed");

    const QRect whole(0, 0, 200, 100);
    QTest::newRow("equal: inside") << whole << QPoint(100, 50) << false;
    QTest::newRow("equal: corner") << whole << QPoint(1, 1) << false;
    QTest::newRow("smaller: kept part") << QRect(50, 20, 100, 60) << QPoint(100, 50) << false;
    QTest::newRow("smaller: border") << QRect(50, 20, 100, 60) << QPoint(20, 50) << true;
    QTest::newRow("larger: picture") << QRect(-20, -20, 240, 140) << QPoint(100, 50) << false;
    QTest::newRow("larger: band outside") << QRect(-20, -20, 240, 140) << QPoint(-10, 50) << true;
}

void TestPreviews::resizePreviewDims()
{
    QFETCH(QRect, preview);
    QFETCH(QPoint, point);
    QFETCH(bool, dimmed);

    DocumentFixture f(QSize(200, 100));
    auto *control = qobject_cast<ResizePreview *>(f.scene()->control(AbstractControl::ResizePreviewId));
    QVERIFY(control);
    QCOMPARE(control->previewRect(), QRectF(0, 0, 200, 100));
    control->setRect(preview);
    QCOMPARE(control->previewRect(), QRectF(preview));
    QVERIFY(control->boundingRect().contains(QRectF(preview)));

    const QRect area(-50, -50, 300, 200);
    const QImage painted = paintControl(control, area);
    QCOMPARE(qAlpha(painted.pixel(point - area.topLeft())) > 0, dimmed);
}

void TestPreviews::rotatedBounds_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QSizeF>("bounds");
    QTest::newRow("30") << 30.0 << QSizeF(111.6025, 93.3013);
    QTest::newRow("-30") << -30.0 << QSizeF(111.6025, 93.3013);
    QTest::newRow("150") << 150.0 << QSizeF(111.6025, 93.3013);
    QTest::newRow("0") << 0.0 << QSizeF(100, 50);
    QTest::newRow("90") << 90.0 << QSizeF(50, 100);
}

void TestPreviews::rotatedBounds()
{
    QFETCH(double, angle);
    QFETCH(QSizeF, bounds);
    const QSizeF size = RotatePreview::rotatedBounds(QSizeF(100, 50), angle);
    QCOMPARE(qRound(size.width() * 1e4), qRound(bounds.width() * 1e4));
    QCOMPARE(qRound(size.height() * 1e4), qRound(bounds.height() * 1e4));
}

void TestPreviews::straightenByZeroIsACopy()
{
    DocumentFixture f(QSize(200, 100));
    f.document.setRootImage(pattern(QSize(200, 100)), false);
    auto *control = qobject_cast<RotatePreview *>(f.scene()->control(AbstractControl::RotatePreviewId));
    control->setAngle(0);
    QCOMPARE(control->applyToImage(), pattern(QSize(200, 100)));
}

void TestPreviews::straightenByQuarterFillsThePicture()
{
    DocumentFixture f(QSize(200, 100));
    f.document.setRootImage(pattern(QSize(200, 100)), false);
    auto *control = qobject_cast<RotatePreview *>(f.scene()->control(AbstractControl::RotatePreviewId));
    control->setAngle(90);
    const QImage straightened = control->applyToImage();
    QCOMPARE(straightened.size(), QSize(200, 100));
    for (int y = 0; y < straightened.height(); ++y)
        for (int x = 0; x < straightened.width(); ++x)
            QCOMPARE(qAlpha(straightened.pixel(x, y)), 255);
}

void TestPreviews::straightenEqualsThePreview_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QSize>("size");
    QTest::newRow("7.5, wide") << 7.5 << QSize(240, 120);
    QTest::newRow("-20, wide") << -20.0 << QSize(240, 120);
    QTest::newRow("33, tall") << 33.0 << QSize(90, 160);
    QTest::newRow("90, wide") << 90.0 << QSize(200, 100);
}

void TestPreviews::straightenEqualsThePreview()
{
    QFETCH(double, angle);
    QFETCH(QSize, size);
    DocumentFixture f(size);
    f.document.setRootImage(pattern(size), false);
    auto *control = qobject_cast<RotatePreview *>(f.scene()->control(AbstractControl::RotatePreviewId));
    control->setAngle(angle);

    const QImage straightened = control->applyToImage();
    QCOMPARE(straightened.size(), size);
    // Inside the picture's frame the preview shows the turned picture alone.
    QCOMPARE(straightened, paintControl(control, QRect(QPoint(0, 0), size)));
}

void TestPreviews::straightenFollowsTheRootPicture()
{
    DocumentFixture f(QSize(200, 100));
    auto *control = qobject_cast<RotatePreview *>(f.scene()->control(AbstractControl::RotatePreviewId));
    control->setAngle(0);
    const QRectF before = control->boundingRect();
    f.document.setRootImage(pattern(QSize(300, 120)), false);
    QCOMPARE(control->applyToImage(), pattern(QSize(300, 120)));
    QVERIFY(control->boundingRect() != before);
    control->setAngle(10);
    QCOMPARE(control->applyToImage().size(), QSize(300, 120));
}

// Pictures of the two previews on the canvas, for a look at them.
void TestPreviews::showsOnTheCanvas()
{
    QImage sample = QImage(QStringLiteral(EDITOR_SAMPLE_PICTURE)).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!sample.isNull());
    {
        // Straight lines show the turn.
        QPainter painter(&sample);
        painter.setPen(QPen(Qt::white, 3));
        for (int x = 0; x < sample.width(); x += 100)
            painter.drawLine(x, 0, x, sample.height());
        for (int y = 0; y < sample.height(); y += 100)
            painter.drawLine(0, y, sample.width(), y);
    }
    DocumentFixture f(sample.size());
    f.document.setRootImage(sample, false);
    QCoreApplication::processEvents();
    f.view.fitInView(f.scene()->sceneRect(), Qt::KeepAspectRatio);

    auto *rotate = qobject_cast<RotatePreview *>(f.scene()->control(AbstractControl::RotatePreviewId));
    rotate->setAngle(12);
    rotate->setVisible(true);
    const QString folder = QCoreApplication::applicationDirPath();
    QVERIFY(f.view.grab().save(folder + QStringLiteral("/preview-straighten.png")));
    QVERIFY(rotate->applyToImage().save(folder + QStringLiteral("/preview-straightened.png")));
    rotate->setVisible(false);

    auto *resize = qobject_cast<ResizePreview *>(f.scene()->control(AbstractControl::ResizePreviewId));
    const QSize size = sample.size();
    resize->setRect(QRect(size.width() / 8, size.height() / 6, size.width() * 5 / 8, size.height() * 2 / 3));
    resize->setVisible(true);
    QVERIFY(f.view.grab().save(folder + QStringLiteral("/preview-resize.png")));
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    TestPreviews test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_previews.moc"
