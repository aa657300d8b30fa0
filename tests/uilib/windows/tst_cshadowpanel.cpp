/*
 * Checks the shadow in two ways: as a plain image from CShadowPanel::renderShadowImage(), which
 * needs a border but no window, and as a live shadow window around a Target. Nothing here forwards
 * window events to the panel, so the tests do it by hand: updateNativeWindow() after the native
 * window is made or destroyed, then sync() after geometry or state changes. Changes of opacity and
 * colour are expected to arrive without sync(). Image keys tell whether something was rendered
 * again, and alpha values are read directly from pixels.
 */
#include <QtTest>

#include <QPainter>

#include "uilib/application/capplicaiton.h"
#include "uilib/platform/clayeredwindow.h"
#include "uilib/platform/cnativewindow.h"
#include "uilib/settings/csettingsstorage.h"
#include "uilib/windows/cborder.h"
#include "uilib/windows/cshadowpanel.h"

namespace {

// A shape function for the border: an ellipse that starts at (0, 0) and fills the size passed in.
QPainterPath ovalShape(CBorder *, const QSizeF &size, qreal)
{
    QPainterPath path;
    path.addEllipse(QRectF(QPointF(0, 0), size));
    return path;
}

// Makes the protected destroy() public, so that a test can drop the native window while the widget
// lives on.
class Window : public QWidget
{
public:
    Window() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {}
    using QWidget::destroy;
};

// A frameless window with its border and shadow, as the platform layer makes them.
struct Target
{
    Window window;
    CBorder *border = nullptr;
    CShadowPanel *panel = nullptr;

    explicit Target(bool translucent = false)
    {
        // Set ahead of show(), because the attribute influences how the native window is created.
        if (translucent)
            window.setAttribute(Qt::WA_TranslucentBackground);
        window.setGeometry(300, 200, 200, 150);
        border = new CBorder(&window, &window);
        border->setShadowColor(QColor(0, 0, 0, 128));
        border->setShadowRadius(10);
        panel = new CShadowPanel(&window, &window, border);
    }
    bool show()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        // The order matters: updateNativeWindow() makes the shadow window once the target has a
        // native one, and sync() then places and shows it. Before this, shadow() is null.
        panel->updateNativeWindow();
        panel->sync(QPoint());
        return panel->shadowWindow() != nullptr;
    }
    double dpr() const { return window.devicePixelRatioF(); }
    CLayeredWindow *shadow() const { return panel->shadowWindow(); }
};

int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

} // namespace

class TestShadowPanel : public QObject
{
    Q_OBJECT

private slots:
    void zeroRadiusIsFullyTransparent();
    void ownAreaIsCutOut_data();
    void ownAreaIsCutOut();
    void offsetMovesTheSilhouetteDown_data();
    void offsetMovesTheSilhouetteDown();
    void tintedWithTheShadowColour();
    void shapeFunctionGivesTheSilhouette();

    void shadowWindowIsClickThroughAndOwned();
    void rectangleAndFadeIn();
    void followsTheWindowsOpacity();
    void movingRendersNothingResizingRenders();
    void colourChangeRendersAtOnce();
    void hiddenWhenHiddenMinimisedOrMaximised_data();
    void hiddenWhenHiddenMinimisedOrMaximised();
    void showingAgainRestartsTheFade();
    void snapOffsetOnlyForTranslucentWindows_data();
    void snapOffsetOnlyForTranslucentWindows();
    void newNativeWindowRecreatesTheShadow();
    void screenshot();
};

void TestShadowPanel::zeroRadiusIsFullyTransparent()
{
    CBorder border(nullptr, nullptr);
    border.setShadowColor(Qt::black);
    // Even with an offset, which would push a silhouette out below the window, a radius of 0 must
    // leave every pixel transparent.
    border.setShadowOffset(4);
    const QImage image = CShadowPanel::renderShadowImage(QSize(60, 40), &border, 1.0);
    QCOMPARE(image.size(), QSize(60, 40));
    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(alphaAt(image, x, y), 0);
    // An invalid size yields a null image rather than an empty one in the usual format.
    QVERIFY(CShadowPanel::renderShadowImage(QSize(), &border, 1.0).isNull());
}

void TestShadowPanel::ownAreaIsCutOut_data()
{
    QTest::addColumn<double>("dpr");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
}

void TestShadowPanel::ownAreaIsCutOut()
{
    QFETCH(double, dpr);
    CBorder border(nullptr, nullptr);
    border.setShadowColor(Qt::black);
    border.setShadowRadius(10);
    // The image is the window plus a margin of one radius on each side. At 1.5 the margin is 15
    // and the image 180 x 150, with the window's own area from (15, 15) on.
    const int m = qRound(10 * dpr);
    const QSize size(qRound(100 * dpr) + 2 * m, qRound(80 * dpr) + 2 * m);
    const QImage image = CShadowPanel::renderShadowImage(size, &border, dpr);
    QCOMPARE(image.size(), size);
    // Inside the window: nothing; just outside it: shadow; at the far edge: faded out.
    QCOMPARE(alphaAt(image, size.width() / 2, size.height() / 2), 0);
    QCOMPARE(alphaAt(image, m + 1, m + 1), 0);
    // Two pixels outside the window's edge the shadow is clearly there on both axes; towards the
    // image's edge it has to get weaker.
    QVERIFY(alphaAt(image, size.width() / 2, m - 2) > 40);
    QVERIFY(alphaAt(image, m - 2, size.height() / 2) > 40);
    QVERIFY(alphaAt(image, size.width() / 2, 0) < alphaAt(image, size.width() / 2, m - 2));
}

void TestShadowPanel::offsetMovesTheSilhouetteDown_data()
{
    QTest::addColumn<double>("dpr");
    QTest::newRow("1") << 1.0;
    QTest::newRow("2") << 2.0;
}

void TestShadowPanel::offsetMovesTheSilhouetteDown()
{
    QFETCH(double, dpr);
    CBorder border(nullptr, nullptr);
    border.setShadowColor(Qt::black);
    border.setShadowRadius(12);
    // At scale 1 the margin is 12, the image 104 x 84 and the shift 4. Rows 76 to 83 of the moved
    // image are thus compared with rows 72 to 79 of the plain one. The tolerance of 1 absorbs
    // rounding.
    const int m = qRound(12 * dpr);
    const QSize size(qRound(80 * dpr) + 2 * m, qRound(60 * dpr) + 2 * m);
    const QImage plain = CShadowPanel::renderShadowImage(size, &border, dpr);
    border.setShadowOffset(4);
    const QImage moved = CShadowPanel::renderShadowImage(size, &border, dpr);
    const int shift = qRound(4 * dpr);
    const int x = size.width() / 2;
    // Below the moved silhouette the profile is the unshifted one moved down.
    for (int y = size.height() - m + shift; y < size.height(); ++y)
        QVERIFY2(qAbs(alphaAt(moved, x, y) - alphaAt(plain, x, y - shift)) <= 1,
                 qPrintable(QStringLiteral("y %1").arg(y)));
    // Above it the shadow is thinner; the window's own area stays cut out where it was.
    QVERIFY(alphaAt(moved, x, m - 2) < alphaAt(plain, x, m - 2));
    // The shadow moves but the hole doesn't: the first and last rows of the window's area stay
    // empty, or the shadow would show through a translucent window.
    QCOMPARE(alphaAt(moved, x, m + 1), 0);
    QCOMPARE(alphaAt(moved, x, size.height() - m - 2), 0);
}

void TestShadowPanel::tintedWithTheShadowColour()
{
    CBorder border(nullptr, nullptr);
    border.setShadowRadius(8);
    border.setShadowColor(QColor(255, 0, 0, 255));
    const QImage opaque = CShadowPanel::renderShadowImage(QSize(80, 80), &border, 1.0);
    border.setShadowColor(QColor(255, 0, 0, 128));
    const QImage half = CShadowPanel::renderShadowImage(QSize(80, 80), &border, 1.0);
    // With a radius of 8 the window starts at row 8, so this pixel lies just above its top edge,
    // where the shadow is strong.
    const QRgb p = opaque.pixel(40, 7);
    QVERIFY(qAlpha(p) > 60);
    QCOMPARE(qRed(p), qAlpha(p)); // premultiplied red
    QCOMPARE(qGreen(p), 0);
    QCOMPARE(qBlue(p), 0);
    // The colour's own alpha scales the result: a pixel of alpha 100 under the opaque colour comes
    // to about 50 at 128 of 255.
    QVERIFY(qAbs(alphaAt(half, 40, 7) - qRound(qAlpha(p) * 128 / 255.0)) <= 1);
}

void TestShadowPanel::shapeFunctionGivesTheSilhouette()
{
    CBorder border(nullptr, nullptr);
    border.setShadowColor(Qt::black);
    border.setShadowRadius(10);
    const QImage box = CShadowPanel::renderShadowImage(QSize(120, 120), &border, 1.0);
    border.setShapeFunction(ovalShape);
    const QImage oval = CShadowPanel::renderShadowImage(QSize(120, 120), &border, 1.0);
    // The window rectangle's corner lies outside an oval window: shadow shows there.
    QCOMPARE(alphaAt(box, 20, 20), 0);
    // The window covers 100 x 100 from (10, 10), so the oval has its centre at (60, 60) and a
    // radius of 50. The point (20, 20) is about 57 away from it: within the rectangle, but outside
    // the oval.
    QVERIFY(alphaAt(oval, 20, 20) > 0);
    QCOMPARE(alphaAt(oval, 60, 60), 0);
}

void TestShadowPanel::shadowWindowIsClickThroughAndOwned()
{
    Target t;
    QVERIFY(!t.shadow()); // no native window yet
    QVERIFY(t.show());
    QWindow *handle = t.shadow()->windowHandle();
    QVERIFY(handle);
    // The transient parent ties the shadow to its window for the window system. The two flags
    // below keep it from taking mouse input and focus from what lies underneath.
    QCOMPARE(handle->transientParent(), t.window.windowHandle());
    QVERIFY(handle->flags() & Qt::WindowTransparentForInput);
    QVERIFY(handle->flags() & Qt::WindowDoesNotAcceptFocus);
    // The widget behind the shadow is looked up through its native id, as the test has only the
    // QWindow to start from.
    QWidget *surface = QWidget::find(handle->winId());
    QVERIFY(surface);
    QCOMPARE(surface->objectName(), QStringLiteral("KeshCustomShadowWindow"));
    QVERIFY(surface->testAttribute(Qt::WA_TranslucentBackground));
    // Shown only where per-pixel alpha is composited.
    QVERIFY(t.shadow()->isVisible());
    // isVisible() tells what was asked for, isMapped() whether the window is really on screen;
    // without compositing the first is true and the second false.
    QCOMPARE(t.shadow()->isMapped(), CLayeredWindow::isCompositingActive());
}

void TestShadowPanel::rectangleAndFadeIn()
{
    Target t;
    QVERIFY(t.show());
    const int m = qRound(10 * t.dpr());
    const QRect native = nativeWindowRect(&t.window);
    QCOMPARE(native.size(), QSize(qRound(200 * t.dpr()), qRound(150 * t.dpr())));
    QCOMPARE(t.shadow()->nativeGeometry(), native.adjusted(-m, -m, m, m));
    QCOMPARE(t.shadow()->image().size(), native.adjusted(-m, -m, m, m).size());
    // Read straight after show(), while the fade still runs; full alpha follows within a second.
    QVERIFY(t.shadow()->constantAlpha() < 255);
    QTRY_COMPARE_WITH_TIMEOUT(t.shadow()->constantAlpha(), 255, 1000);
}

void TestShadowPanel::followsTheWindowsOpacity()
{
    Target t;
    QVERIFY(t.show());
    // Lets the fade finish first, so that the value below comes from the window's opacity alone:
    // 0.5 * 255 = 127.5, rounded to 128.
    QTRY_COMPARE_WITH_TIMEOUT(t.shadow()->constantAlpha(), 255, 1000);
    t.window.setWindowOpacity(0.5);
    QCOMPARE(t.shadow()->constantAlpha(), 128);
}

void TestShadowPanel::movingRendersNothingResizingRenders()
{
    Target t;
    QVERIFY(t.show());
    const qint64 first = t.shadow()->image().cacheKey();
    const QRect before = t.shadow()->nativeGeometry();
    t.window.move(t.window.pos() + QPoint(37, 21));
    t.panel->sync(QPoint());
    QCOMPARE(t.shadow()->nativeGeometry().size(), before.size());
    QVERIFY(t.shadow()->nativeGeometry().topLeft() != before.topLeft());
    // Moving changes the position only, so the rendered image is reused; the resize below needs a
    // new one in the new native size.
    QCOMPARE(t.shadow()->image().cacheKey(), first);

    t.window.resize(260, 150);
    t.panel->sync(QPoint());
    QVERIFY(t.shadow()->image().cacheKey() != first);
    QCOMPARE(t.shadow()->image().size(), t.shadow()->nativeGeometry().size());
}

void TestShadowPanel::colourChangeRendersAtOnce()
{
    Target t;
    QVERIFY(t.show());
    const qint64 first = t.shadow()->image().cacheKey();
    // Changing the radius alone leaves the old image in place. The colour change then renders at
    // once, without a sync().
    t.border->setShadowRadius(20); // takes effect at the next render only
    QCOMPARE(t.shadow()->image().cacheKey(), first);
    t.border->setShadowColor(QColor(0, 0, 255, 200));
    QVERIFY(t.shadow()->image().cacheKey() != first);
    const QImage image = t.shadow()->image();
    // Row 3 is in the margin above the window, where blue without any red shows that the new
    // colour has been used.
    QVERIFY(qBlue(image.pixel(image.width() / 2, 3)) > 0);
    QCOMPARE(qRed(image.pixel(image.width() / 2, 3)), 0);
}

void TestShadowPanel::hiddenWhenHiddenMinimisedOrMaximised_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("hidden") << 0;
    QTest::newRow("minimised") << 1;
    QTest::newRow("maximised") << 2;
}

void TestShadowPanel::hiddenWhenHiddenMinimisedOrMaximised()
{
    QFETCH(int, how);
    Target t;
    QVERIFY(t.show());
    QTRY_COMPARE_WITH_TIMEOUT(t.shadow()->constantAlpha(), 255, 1000);
    switch (how) {
    case 0: t.window.hide(); break;
    case 1: t.window.setWindowState(Qt::WindowMinimized); break;
    default: t.window.setWindowState(Qt::WindowMaximized); break;
    }
    // The panel learns of the new state here; it hides the shadow and sets its alpha to 0 at once,
    // without fading out.
    t.panel->sync(QPoint());
    QVERIFY(!t.shadow()->isVisible());
    QVERIFY(!t.shadow()->isMapped());
    QCOMPARE(t.shadow()->constantAlpha(), 0);

    // Undoes all three cases together: the state is reset for the minimised and maximised rows,
    // and show() brings back the hidden one.
    t.window.setWindowState(Qt::WindowNoState);
    t.window.show();
    t.panel->sync(QPoint());
    QVERIFY(t.shadow()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(t.shadow()->constantAlpha(), 255, 1000);
}

void TestShadowPanel::showingAgainRestartsTheFade()
{
    Target t;
    QVERIFY(t.show());
    QTRY_VERIFY(t.shadow()->constantAlpha() > 0);
    t.window.hide();
    t.panel->sync(QPoint());
    t.window.show();
    t.panel->sync(QPoint());
    // Below a quarter of full alpha right after showing: hiding has put the alpha back to 0, and
    // the fade begins anew instead of jumping to full.
    QVERIFY(t.shadow()->constantAlpha() < 64);
    QTRY_COMPARE_WITH_TIMEOUT(t.shadow()->constantAlpha(), 255, 1000);
}

void TestShadowPanel::snapOffsetOnlyForTranslucentWindows_data()
{
    QTest::addColumn<bool>("translucent");
    QTest::newRow("opaque") << false;
    QTest::newRow("translucent") << true;
}

void TestShadowPanel::snapOffsetOnlyForTranslucentWindows()
{
    QFETCH(bool, translucent);
    Target t(translucent);
    QVERIFY(t.show());
    const QRect plain = t.shadow()->nativeGeometry();
    t.panel->sync(QPoint(1, -1));
    // The offset passed to sync() moves the shadow of a translucent window by exactly that much
    // and is ignored for an opaque one.
    QCOMPARE(t.shadow()->nativeGeometry(), translucent ? plain.translated(1, -1) : plain);
}

void TestShadowPanel::newNativeWindowRecreatesTheShadow()
{
    Target t;
    QVERIFY(t.show());
    QTRY_COMPARE_WITH_TIMEOUT(t.shadow()->constantAlpha(), 255, 1000);
    // Kept for comparison by address while it is still alive; the panel deletes or replaces shadow
    // windows itself, so the pointer isn't used after destroy().
    CLayeredWindow *old = t.shadow();
    t.panel->updateNativeWindow();
    QCOMPARE(t.shadow(), old); // same handle: kept

    t.window.hide();
    t.window.destroy();
    t.panel->updateNativeWindow();
    // Without a native window the panel has no shadow window either. The next updateNativeWindow()
    // after show() makes a new one, which sync() has to place and render from scratch.
    QVERIFY(!t.shadow());
    t.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t.window));
    t.panel->updateNativeWindow();
    QVERIFY(t.shadow());
    t.panel->sync(QPoint());
    QCOMPARE(t.shadow()->nativeGeometry(), t.panel->shadowRect());
    QVERIFY(!t.shadow()->image().isNull());
}

void TestShadowPanel::screenshot()
{
    Target t;
    t.border->setRadii(CornerRadii(8));
    t.border->setShadowOffset(3);
    t.border->setShadowColor(QColor(0, 0, 0, 160));
    QPalette pal = t.window.palette();
    pal.setColor(QPalette::Window, QColor(245, 245, 250));
    t.window.setPalette(pal);
    QVERIFY(t.show());
    QTRY_COMPARE_WITH_TIMEOUT(t.shadow()->constantAlpha(), 255, 1000);
    // What a compositor would show: the shadow window over a light desktop, the window inside it.
    const QRect shadowRect = t.shadow()->nativeGeometry();
    QImage shot(shadowRect.size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(QColor(200, 210, 220));
    QPainter painter(&shot);
    QImage window = t.window.grab().toImage();
    window.setDevicePixelRatio(1.0); // everything here in device pixels
    // At scale 1 the window goes to (10, 10), the shadow's margin. Drawing the shadow on top
    // doesn't darken it, since the image is cut out over the window's area.
    painter.drawImage(nativeWindowRect(&t.window).topLeft() - shadowRect.topLeft(), window);
    painter.drawImage(0, 0, t.shadow()->image());
    painter.end();
    // The scale is part of the name, so runs at different scales don't overwrite each other's
    // picture. The test itself only requires that saving works; the look is for the eye.
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/shadowpanel-x%1.png").arg(t.dpr());
    QVERIFY(shot.save(path));
}

// The application object and its settings come before the test object, as the widgets and borders
// made by the tests need a running CApplicaiton.
int main(int argc, char **argv)
{
    CApplicaiton app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ShadowPanelTest"));
    auto *settings = new CSettingsStorage(CApplicaiton::userFolderPath(QStringLiteral("settings.ini")),
                                          QSettings::IniFormat, &app);
    app.setSettings(settings);
    TestShadowPanel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cshadowpanel.moc"
