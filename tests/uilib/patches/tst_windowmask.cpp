/*
 * Tests the mask geometry and the way a mask reaches a window when there are no native window
 * regions. The rows of each _data method feed the method of the same name, which compares regions
 * by their symmetric difference, so only the covered pixels count. main() installs the patches
 * before the tests run, because the first test asks which hooks are enabled.
 */
#include "uilib/patches/qtpatches.h"
#include "uilib/patches/windowmask.h"
#include "uilib/platform/ccodepatcher.h"

#include <QApplication>
#include <QScopedArrayPointer>
#include <QTest>
#include <QWidget>

namespace {

// QTest::toString hands over a string of its own.
QByteArray describe(const QRegion &region)
{
    const QScopedArrayPointer<char> text(QTest::toString(region));
    return QByteArray(text.data());
}

} // namespace

// Without native window regions (offscreen) windows are masked through Qt.
class TstWindowMask : public QObject
{
    Q_OBJECT

private slots:
    void widgetAtNeedsNativeRegions();
    void regionFromPath_data();
    void regionFromPath();
    void scaleRegion_data();
    void scaleRegion();
    void maskFallsBackToQt();
};

void TstWindowMask::widgetAtNeedsNativeRegions()
{
    // The widgetAt hook has to stay off here. The QLabel::setText check below shows that the
    // patches were installed at all; without it a run with no hooks would pass too.
    QVERIFY(!CCodePatcher::isEnabled(
        CCodePatcher::findFunction("libQt5Widgets.so.5", "_ZN12QApplication8widgetAtERK6QPoint")));
    // The others fail or stand alone.
    QVERIFY(CCodePatcher::isEnabled(
        CCodePatcher::findFunction("libQt5Widgets.so.5", "_ZN6QLabel7setTextERK7QString")));
}

void TstWindowMask::regionFromPath_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<double>("penWidth");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<bool>("whitePen");
    QTest::addColumn<QRegion>("expected");

    const QRegion all(0, 0, 10, 10);
    // Path: the square (2, 2)-(6, 6); a pen of 2 covers one pixel either side.
    QTest::newRow("inside and outline") << 1.0 << QPoint() << 2.0 << false << false << QRegion(1, 1, 6, 6);
    // The outline stays in the region: the pen reaches one pixel inwards, so only (3, 3)-(5, 5) is
    // cut out of the 10 by 10 area.
    QTest::newRow("inverted") << 1.0 << QPoint() << 2.0 << true << false << all - QRegion(3, 3, 2, 2);
    // A white pen takes its outline away instead, so the square shrinks to the 2 by 2 pixels the
    // pen leaves.
    QTest::newRow("white pen") << 1.0 << QPoint() << 2.0 << false << true << QRegion(3, 3, 2, 2);
    QTest::newRow("inverted, white pen") << 1.0 << QPoint() << 2.0 << true << true << all - QRegion(1, 1, 6, 6);
    QTest::newRow("offset") << 1.0 << QPoint(1, 2) << 2.0 << false << false << QRegion(2, 3, 6, 6);
    // The result is in device pixels: the span 1 to 7 becomes 2 to 14, hence 12 wide.
    QTest::newRow("ratio 2") << 2.0 << QPoint() << 2.0 << false << false << QRegion(2, 2, 12, 12);
    // round(1 * 1.5) = 2 device pixels of pen.
    QTest::newRow("ratio 1.5") << 1.5 << QPoint() << 1.0 << false << false << QRegion(2, 2, 8, 8);
}

void TstWindowMask::regionFromPath()
{
    QFETCH(double, ratio);
    QFETCH(QPoint, offset);
    QFETCH(double, penWidth);
    QFETCH(bool, inverted);
    QFETCH(bool, whitePen);
    QFETCH(QRegion, expected);

    QPainterPath path;
    path.addRect(2, 2, 4, 4);
    const QRegion region =
        Glob::regionFromPath(ratio, QSize(10, 10), offset, path, penWidth, inverted, whitePen);
    QVERIFY2(region.xored(expected).isEmpty(), describe(region).constData());
}

void TstWindowMask::scaleRegion_data()
{
    QTest::addColumn<QRegion>("region");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QRegion>("expected");
    QTest::newRow("factor 1") << QRegion(1, 2, 3, 4) << 1.0 << QRegion(1, 2, 3, 4);
    // Edges are rounded outwards: 1 * 1.5 = 1.5 goes down to 1 and 4 * 1.5 = 6 stays, which makes
    // 5 wide.
    QTest::newRow("grows outwards") << QRegion(1, 1, 3, 3) << 1.5 << QRegion(1, 1, 5, 5);
    // 1 / 1.5 is not exact in a double, yet the edges 3 and 6 must come out as 2 and 4, not a
    // pixel further out.
    QTest::newRow("to logical at 1.5") << QRegion(3, 3, 3, 3) << 1 / 1.5 << QRegion(2, 2, 2, 2);
    // The second rectangle spans 20 to 25, scaled 10 to 12.5; the far edge goes up to 13, so it is
    // 3 wide.
    QTest::newRow("each rectangle") << (QRegion(0, 0, 10, 10) + QRegion(20, 0, 5, 5)) << 0.5
                                    << (QRegion(0, 0, 5, 5) + QRegion(10, 0, 3, 3));
    QTest::newRow("empty") << QRegion() << 2.0 << QRegion();
}

void TstWindowMask::scaleRegion()
{
    QFETCH(QRegion, region);
    QFETCH(double, factor);
    QFETCH(QRegion, expected);
    const QRegion scaled = Glob::scaleRegion(region, factor);
    QVERIFY2(scaled.xored(expected).isEmpty(), describe(scaled).constData());
}

void TstWindowMask::maskFallsBackToQt()
{
    QWidget window; // not shown: the offscreen plugin itself cannot mask
    window.resize(100, 100);
    // Creates the native window without showing it.
    window.winId();

    Glob::setWindowMask(&window, QRegion(10, 10, 30, 30));
    QCOMPARE(window.mask(), QRegion(10, 10, 30, 30));
    Glob::clearWindowMask(&window);
    QVERIFY(window.mask().isEmpty());

    QPainterPath path;
    path.addRect(2, 2, 4, 4);
    Glob::setWindowMaskFromPath(&window, QSize(10, 10), QPoint(), path, 2, false, false);
    QCOMPARE(window.mask(), QRegion(1, 1, 6, 6));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Glob::installQtPatches();
    TstWindowMask test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowmask.moc"
