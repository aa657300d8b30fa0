/*
 * Checks at a scale factor of 1.5 that QWindow::geometry() and window masks convert device pixels
 * to logical ones with the patches installed. main() installs them itself after creating a plain
 * QApplication, and initTestCase() confirms ratio and patch first, because the expected numbers
 * depend on both.
 */
#include "uilib/patches/qtpatches.h"
#include "uilib/patches/windowmask.h"
#include "uilib/platform/ccodepatcher.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>

// Runs at QT_SCALE_FACTOR=1.5.
class TstWindowGeometryPatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void logicalFromNative_data();
    void logicalFromNative();
    void withoutPlatformWindow();
    void maskInDevicePixels();
};

void TstWindowGeometryPatch::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), 1.5);
    QVERIFY(CCodePatcher::isEnabled(
        CCodePatcher::findFunction("libQt5Gui.so.5", "_ZNK7QWindow8geometryEv")));
}

void TstWindowGeometryPatch::logicalFromNative_data()
{
    QTest::addColumn<QRect>("native");
    QTest::addColumn<QRect>("logical");
    QTest::newRow("top-left (300, 200)") << QRect(300, 200, 1500, 900) << QRect(200, 133, 1000, 600);
    QTest::newRow("rounds to nearest") << QRect(4, 5, 4, 5) << QRect(3, 3, 3, 3);
    // Position and size are rounded separately: 301 / 1.5 = 200.7 gives 201 and 7 / 1.5 = 4.7
    // gives 5. Rounding the right edge instead, 308 / 1.5 = 205.3, would give a width of 4.
    QTest::newRow("odd native sizes") << QRect(301, 299, 7, 1) << QRect(201, 199, 5, 1);
}

void TstWindowGeometryPatch::logicalFromNative()
{
    QFETCH(QRect, native);
    QFETCH(QRect, logical);
    QWindow window;
    window.setFlags(Qt::FramelessWindowHint);
    window.create();
    window.handle()->setGeometry(native);
    QCOMPARE(window.handle()->geometry(), native);
    QCOMPARE(window.geometry(), logical);
}

void TstWindowGeometryPatch::withoutPlatformWindow()
{
    // Without a platform window there is no native geometry to convert, so the logical values come
    // back as they were set.
    QWindow window;
    window.setGeometry(10, 20, 30, 40);
    QVERIFY(!window.handle());
    QCOMPARE(window.geometry(), QRect(10, 20, 30, 40));
}

// Offscreen: the Qt mask in logical pixels, from device pixels.
void TstWindowGeometryPatch::maskInDevicePixels()
{
    QWidget window;
    window.resize(100, 100);
    Glob::setWindowMask(&window, QRegion(15, 15, 30, 30));
    QCOMPARE(window.mask(), QRegion(10, 10, 20, 20));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Glob::installQtPatches();
    TstWindowGeometryPatch test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowgeometrypatch.moc"
