/*
 * Renders small widget trees with opacity and shadow effects installed, and checks pixels, whole
 * images, signals and effect state. Scene supplies the painting tests with a red child on a white
 * window, either auto-filled or declared opaque. The first group of tests covers opacity, sliding
 * and the animation mode; the second covers shadow geometry, painting and caching. The caching
 * test works on the resource cache of the CSystemTools singleton, which is shared by the whole
 * process, so no earlier test may have stored a shadow under the same key.
 */
#include <QtTest>

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include "../themedtestmain.h"
#include "uilib/cache/cresourcecache.h"
#include "uilib/effects/copacityeffect.h"
#include "uilib/effects/cshadoweffect.h"

namespace {

// A plain child widget paints no background by itself; auto-fill together with the Window colour
// makes the rectangle appear in a grab. The parent owns the returned widget.
QWidget *filled(QWidget *parent, const QColor &color, const QRect &geometry)
{
    auto *w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    w->setGeometry(geometry);
    return w;
}

// Paints every pixel itself, as widgets with Qt::WA_OpaquePaintEvent do.
class OpaqueBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The temporary painter is destroyed at the end of the statement, so painting has ended before
    // the event handler returns, as Qt requires.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::red); }
};

// A white window with a red child at (20, 20, 40, 30).
struct Scene
{
    QWidget window;
    // Owned by window through the parent link, so it is destroyed with the scene.
    QWidget *child;

    explicit Scene(bool opaque = false)
    {
        window.resize(120, 100);
        window.setAutoFillBackground(true);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, Qt::white);
        window.setPalette(pal);
        if (opaque) {
            child = new OpaqueBox(&window);
            child->setGeometry(20, 20, 40, 30);
            // This attribute decides whether the shadow effect uses the shared cache, which is
            // what the last test compares.
            child->setAttribute(Qt::WA_OpaquePaintEvent);
        } else {
            child = filled(&window, Qt::red, QRect(20, 20, 40, 30));
        }
    }
    // Renders the window into a pixmap without showing it, including the effects of its children.
    QImage grab() { return window.grab().toImage(); }
};

} // namespace

class TestEffects : public QObject
{
    Q_OBJECT

private slots:
    void opacityEnablesAndClamps_data();
    void opacityEnablesAndClamps();
    void autoDisable();
    void slideOffset_data();
    void slideOffset();
    void drawsBlendedInPlace();
    void drawsSlidOffset();
    void snapshotModeForcesScrollAreas();

    void shadowDefaults();
    void shadowWithoutBlurPaintsLikeOpacity();
    void shadowSettersCompare();
    void shadowBoundsAndPadding();
    void shadowIsPaintedBehind();
    void opaqueWidgetsShareCachedShadow();
};

void TestEffects::opacityEnablesAndClamps_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("stored");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("half") << 0.5 << 0.5 << true;
    QTest::newRow("one") << 1.0 << 1.0 << false;
    QTest::newRow("above one") << 1.7 << 1.0 << false;
    // Clamped to 0, which is below full opacity, so the effect has to stay enabled.
    QTest::newRow("negative") << -3.0 << 0.0 << true;
    // NaN makes ordinary comparisons false, so a careless clamp would let it through; it must end
    // up as 0.
    QTest::newRow("not a number") << qQNaN() << 0.0 << true;
}

void TestEffects::opacityEnablesAndClamps()
{
    QFETCH(double, value);
    QFETCH(double, stored);
    QFETCH(bool, enabled);
    QWidget w;
    auto *effect = new COpacityEffect(&w);
    // The constructor installs the effect on the given widget. The widget then owns it, which is
    // why the tests create effects with new and do not delete them.
    QCOMPARE(w.graphicsEffect(), effect);
    QVERIFY(!effect->isEnabled());
    QCOMPARE(effect->opacity(), 1.0);
    // Moves away from the initial 1.0 first, so that the rows ending at 1.0 test a real change
    // back to disabled.
    effect->setOpacity(0.3);
    QVERIFY(effect->isEnabled());
    effect->setOpacity(value);
    QCOMPARE(effect->opacity(), stored);
    QCOMPARE(effect->isEnabled(), enabled);
}

void TestEffects::autoDisable()
{
    QWidget w;
    auto *effect = new COpacityEffect(&w);
    // Full opacity normally switches the effect off. Without auto-disable it is enabled at once
    // and stays so at 1.0; turning auto-disable on again must apply to the current opacity
    // immediately, with no further setOpacity call.
    effect->setAutoDisable(false);
    QVERIFY(effect->isEnabled());
    effect->setOpacity(0.5);
    effect->setOpacity(1.0);
    QVERIFY(effect->isEnabled());
    effect->setAutoDisable(true);
    QVERIFY(!effect->isEnabled());
}

void TestEffects::slideOffset_data()
{
    QTest::addColumn<int>("edge");
    QTest::addColumn<int>("distance");
    QTest::addColumn<QPointF>("expected");
    // The offset is the distance times the missing opacity: 20 * (1 - 0.25) = 15, pointing towards
    // the chosen edge.
    QTest::newRow("bottom") << int(Qt::BottomEdge) << 20 << QPointF(0, 15);
    QTest::newRow("top") << int(Qt::TopEdge) << 20 << QPointF(0, -15);
    QTest::newRow("left") << int(Qt::LeftEdge) << 20 << QPointF(-15, 0);
    QTest::newRow("right") << int(Qt::RightEdge) << 20 << QPointF(15, 0);
    QTest::newRow("no distance") << int(Qt::RightEdge) << 0 << QPointF();
    // 3 is Qt::TopEdge | Qt::LeftEdge, which equals no single edge, so there is no direction to
    // slide in.
    QTest::newRow("other edge") << 3 << 20 << QPointF();
}

void TestEffects::slideOffset()
{
    QFETCH(int, edge);
    QFETCH(int, distance);
    QFETCH(QPointF, expected);
    COpacityEffect effect(nullptr);
    QCOMPARE(effect.slideEdge(), int(Qt::LeftEdge));
    effect.setSlideEdge(edge, distance);
    effect.setOpacity(0.25);
    QCOMPARE(effect.slideOffset(), expected);
    effect.setOpacity(1);
    QCOMPARE(effect.slideOffset(), QPointF());
}

void TestEffects::drawsBlendedInPlace()
{
    Scene scene;
    auto *effect = new COpacityEffect(scene.child);
    effect->setOpacity(0.5);
    const QImage image = scene.grab();
    const QColor inside = image.pixelColor(40, 35);
    // Half red over white keeps red at 255 and brings green to about 128; the tolerances allow for
    // rounding in the blend.
    QVERIFY2(qAbs(inside.red() - 255) <= 1 && qAbs(inside.green() - 128) <= 2, qPrintable(inside.name()));
    // The child covers columns 20 to 59, so 19 and 60 are the nearest columns outside it.
    QCOMPARE(image.pixelColor(19, 35), QColor(Qt::white));
    QCOMPARE(image.pixelColor(60, 35), QColor(Qt::white));

    effect->setOpacity(0);
    QCOMPARE(scene.grab().pixelColor(40, 35), QColor(Qt::white));
}

void TestEffects::drawsSlidOffset()
{
    Scene scene;
    auto *effect = new COpacityEffect(scene.child);
    effect->setSlideEdge(Qt::BottomEdge, 20);
    effect->setOpacity(0.25);
    const QImage image = scene.grab();
    // The picture (20..60, 20..50) is drawn 15 pixels lower, inside the widget's own area.
    QCOMPARE(image.pixelColor(40, 34), QColor(Qt::white));
    // The moved picture starts at row 20 + 15 = 35, hence row 34 is still bare background. Quarter
    // opacity only tints the white, so the check asks for any green below 255.
    QVERIFY(image.pixelColor(40, 35).green() < 255);
    QVERIFY(image.pixelColor(40, 49).green() < 255);
}

void TestEffects::snapshotModeForcesScrollAreas()
{
    Scene scene;
    auto *area = new QScrollArea(scene.child);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *hidden = new QScrollArea(scene.child);
    hidden->hide();
    auto *effect = new COpacityEffect(scene.child);
    effect->setOpacity(0.5);

    effect->beginAnimation();
    QVERIFY(effect->isAnimating());
    // qobject_cast gives null for a missing effect as well as for one of another type, so this
    // checks both. Animation has to reach the viewport and the vertical bar, but skip the
    // always-off bar and the hidden area.
    QVERIFY(qobject_cast<COpacityEffect::ForceRepaintEffect *>(area->viewport()->graphicsEffect()));
    QVERIFY(qobject_cast<COpacityEffect::ForceRepaintEffect *>(area->verticalScrollBar()->graphicsEffect()));
    QVERIFY(!area->horizontalScrollBar()->graphicsEffect());
    QVERIFY(!hidden->viewport()->graphicsEffect());
    // Painting in snapshot mode still gives the faded picture.
    const QColor inside = scene.grab().pixelColor(59, 49);
    QVERIFY(inside.green() > 100 && inside.green() < 255);

    // Ending the animation must take the helper effects off again, leaving the scroll area as it
    // was before beginAnimation.
    effect->endAnimation();
    QVERIFY(!effect->isAnimating());
    QVERIFY(!area->viewport()->graphicsEffect());
    QVERIFY(!area->verticalScrollBar()->graphicsEffect());
}

void TestEffects::shadowDefaults()
{
    QWidget w;
    auto *shadow = new CShadowEffect(&w);
    // Unlike the plain opacity effect, the shadow has something to draw at full opacity, so it
    // starts enabled.
    QVERIFY(shadow->isEnabled());
    QCOMPARE(shadow->offset(), QPointF(8, 8));
    QCOMPARE(shadow->blurRadius(), 1.0);
    QCOMPARE(shadow->color(), QColor(63, 63, 63, 180));
    QCOMPARE(shadow->padding(), CMargins());
    QCOMPARE(shadow->property("xOffset").toDouble(), 8.0);
}

void TestEffects::shadowWithoutBlurPaintsLikeOpacity()
{
    Scene a;
    auto *plain = new COpacityEffect(a.child);
    plain->setOpacity(0.6);
    Scene b;
    auto *shadow = new CShadowEffect(b.child);
    shadow->setBlurRadius(0);
    shadow->setOffset(QPointF(0, 0));
    shadow->setOpacity(0.6);
    // With neither offset nor blur the shadow must not show, even through the faded picture.
    // Comparing whole images also catches stray pixels outside the child.
    QCOMPARE(b.grab(), a.grab());
}

void TestEffects::shadowSettersCompare()
{
    CShadowEffect shadow(nullptr);
    QSignalSpy offsetSpy(&shadow, &CShadowEffect::offsetChanged);
    QSignalSpy blurSpy(&shadow, &CShadowEffect::blurRadiusChanged);
    QSignalSpy colorSpy(&shadow, &CShadowEffect::colorChanged);
    // The differences of 1e-14 are real in a double but mean nothing on screen; they must count as
    // equal, so that no signal and no needless repaint follows.
    shadow.setOffset(QPointF(8 + 1e-14, 8));
    shadow.setBlurRadius(1.0 + 1e-14);
    shadow.setColor(QColor(63, 63, 63, 180));
    QCOMPARE(offsetSpy.count(), 0);
    QCOMPARE(blurSpy.count(), 0);
    QCOMPARE(colorSpy.count(), 0);
    // The property changes one coordinate: x stays 8, and the change is reported through the
    // common offsetChanged signal.
    shadow.setProperty("yOffset", 3.0);
    QCOMPARE(offsetSpy.count(), 1);
    QCOMPARE(shadow.offset(), QPointF(8, 3));
    shadow.setBlurRadius(4);
    shadow.setColor(Qt::black);
    QCOMPARE(blurSpy.count(), 1);
    QCOMPARE(colorSpy.count(), 1);
}

void TestEffects::shadowBoundsAndPadding()
{
    QWidget w;
    w.resize(10, 10);
    auto *shadow = new CShadowEffect(&w);
    // The rect moved by (8, 8) and grown by twice the blur radius of 1 is (6, 6, 14, 14); united
    // with the source it reaches 20.
    QCOMPARE(shadow->boundingRectFor(QRectF(0, 0, 10, 10)), QRectF(0, 0, 20, 20));
    QSignalSpy paddingSpy(shadow, &CShadowEffect::paddingChanged);
    shadow->setPadding(CMargins(20, 20, 20, 20));
    QCOMPARE(paddingSpy.count(), 1);
    // Padding of 20 would turn a 10-pixel widget inside out. Limited to 3 on each side, it leaves
    // a shape of 4 pixels.
    QCOMPARE(shadow->effectivePadding(), CMargins(3, 3, 3, 3));
    // Moved by (8, 8), less 3 on each side, grown by 2: (9, 9, 8, 8), united with the rect.
    QCOMPARE(shadow->boundingRectFor(QRectF(0, 0, 10, 10)), QRectF(0, 0, 17, 17));
    CShadowEffect orphan(nullptr);
    orphan.setPadding(CMargins(20, 0, 0, 0));
    // With no widget to measure against, the padding is passed on unlimited.
    QCOMPARE(orphan.effectivePadding(), CMargins(20, 0, 0, 0));
}

void TestEffects::shadowIsPaintedBehind()
{
    Scene scene;
    auto *shadow = new CShadowEffect(scene.child);
    shadow->setColor(Qt::black);
    shadow->setBlurRadius(2);
    const QImage image = scene.grab();
    QCOMPARE(image.pixelColor(40, 35), QColor(Qt::red));
    // Below and right of the child, inside the offset shape: dark.
    const QColor below = image.pixelColor(50, 55);
    // The child ends at row 49 and its offset shape at row 57, so (50, 55) shows shadow alone.
    // Equal red and green mean grey, without any of the child's red.
    QVERIFY2(below.red() < 200 && below.red() == below.green(), qPrintable(below.name()));
    QCOMPARE(image.pixelColor(10, 10), QColor(Qt::white));

    // Faded: shadow and picture share the opacity.
    shadow->setOpacity(0.5);
    const QImage faded = scene.grab();
    // Fading the finished picture once gives green near 127. Fading shadow and child separately
    // would let the dark shadow shine through the red and give about 64, which fails here.
    QVERIFY(faded.pixelColor(40, 35).green() > 100);
    QVERIFY(faded.pixelColor(50, 55).red() > below.red());
}

void TestEffects::opaqueWidgetsShareCachedShadow()
{
    CResourceCache *cache = CSystemTools::instance()->resourceCache();
    // A 40 x 30 child padded by offset (8, 8) and twice the blur radius 1.5: 51 x 41.
    const QString key = QStringLiteral("ShadowEffect-51-41-1-1.5-8-8");
    // Has to miss first; otherwise the hit after the grab would not prove that painting stored the
    // shadow.
    QVERIFY(!cache->find(key, nullptr));

    Scene first(true);
    (new CShadowEffect(first.child))->setBlurRadius(1.5);
    const QImage firstImage = first.grab();
    QPixmap cached;
    QVERIFY(cache->find(key, &cached));
    QCOMPARE(cached.size(), QSize(51, 41));

    // A second opaque widget of the same size takes the cached shadow: plant a marker there.
    QPixmap marker(51, 41);
    marker.fill(Qt::green);
    QVERIFY(cache->insert(key, marker));
    Scene second(true);
    auto *shadow = new CShadowEffect(second.child);
    shadow->setBlurRadius(1.5);
    shadow->setColor(Qt::blue); // the colour is not part of the key
    // (65, 55) lies outside the child but within its shadow. Green proves that the planted pixmap
    // was drawn, since a newly rendered shadow would be blue.
    QCOMPARE(second.grab().pixelColor(65, 55), QColor(Qt::green));

    // Without the attribute nothing comes from or goes to the cache.
    Scene third;
    (new CShadowEffect(third.child))->setBlurRadius(1.5);
    const QColor plain = third.grab().pixelColor(65, 55);
    QVERIFY2(plain.red() == plain.green() && plain.red() < 255, qPrintable(plain.name()));
    // Rendering without the cache must give the same shade as the first, cached shadow.
    QCOMPARE(plain, firstImage.pixelColor(65, 55));
}

UILIB_THEMED_TEST_MAIN(TestEffects)
#include "tst_effects.moc"
