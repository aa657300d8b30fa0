/*
 * Paints the check box, radio and toggle indicators at a chosen progress and reads single pixels
 * of the result. Each picture comes from a throwaway animator put straight into the wanted state,
 * so no timer or event loop is involved. Colours are set alike for all states, which leaves
 * geometry and progress as what the pixels depend on. The last two tests turn to the shared
 * instances in the repository: that registering twice keeps them, and that switching the theme
 * sets each of them up.
 */
#include <QtTest>

#include <QPainterPath>

#include "../themedtestmain.h"
#include "uilib/animation/canimationwidget.h"
#include "uilib/icons/checkboxicon.h"
#include "uilib/icons/ciconrepo.h"
#include "uilib/icons/radioicon.h"
#include "uilib/icons/toggleicon.h"
#include "uilib/style/cpalette.h"

using CAnimationIcon::CheckBoxIcon;
using CAnimationIcon::RadioIcon;
using CAnimationIcon::ToggleIcon;

namespace {

class CountingTheme : public Cpalette
{
public:
    using Cpalette::Cpalette;
    QString styleId() const override { return QStringLiteral("CountingTheme"); }
    void setupIndicatorIcon(CIcon *icon) override
    {
        // Noted first and then passed on to the base class, so the icons are still configured as
        // usual. The list does not own the icons and may hold one more than once.
        seen.append(icon);
        Cpalette::setupIndicatorIcon(icon);
    }
    QList<CIcon *> seen;
};

// An animator in a given checked state and progress, without running anything.
struct State
{
    explicit State(bool checked, double progress) : animation(0, nullptr)
    {
        animation.setChecked(checked, false);
        // Set after the checked state, so that this is the value painted, whatever setChecked
        // leaves the progress at.
        animation.setCheckedProgress(progress);
    }
    CAnimationWidget animation;
};

// The invalid size makes the icon use the one given to setSize. The checked flag also stands for
// the direction: true is checking, false is unchecking, and the same t can look different in the
// two.
QImage render(const CIcon &icon, bool checked, double t, double ratio = 1.0)
{
    State s(checked, t);
    return icon.paint(ratio, QSize(), QColor(), &s.animation).toImage();
}

// An image without pixels counts as transparent too, so a size check is needed where that would
// matter.
bool isTransparent(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() != 0)
                return false;
    return true;
}

// One colour for all eight states, so a test does not depend on which state the animator reports.
StateColors all(const QColor &c)
{
    return StateColors(c, c, c, c, c, c, c, c);
}

} // namespace

class TestIndicatorIcons : public QObject
{
    Q_OBJECT

private slots:
    void unconfiguredIsTransparent();
    void checkMarkIsStrokedFromItsStart();
    void radioDotGrows();
    void toggleKnobAndGlyph_data();
    void toggleKnobAndGlyph();
    void toggleGlyphTakesTrackAlpha();
    void fractionalRatioKeepsWholeDevicePixels();
    void registeringKeepsRepositoryIcons();
    void themeChangeSetsUpEveryIndicator();
};

void TestIndicatorIcons::unconfiguredIsTransparent()
{
    CheckBoxIcon check;
    check.setSize(QSize(18, 18));
    RadioIcon radio;
    radio.setSize(QSize(18, 18));
    ToggleIcon toggle;
    toggle.setSize(QSize(28, 18));
    // A size alone must not paint anything: parts without configured colours stay empty at the
    // start, the middle and the end.
    for (double t : {0.0, 0.5, 1.0}) {
        QVERIFY(isTransparent(render(check, true, t)));
        QVERIFY(isTransparent(render(radio, true, t)));
        QVERIFY(isTransparent(render(toggle, true, t)));
    }
    // Shows that the pictures above were transparent at full size, not just empty.
    QCOMPARE(render(check, false, 0).size(), QSize(18, 18));
}

void TestIndicatorIcons::checkMarkIsStrokedFromItsStart()
{
    CheckBoxIcon icon;
    icon.setSize(QSize(18, 18));
    icon.setMarkWidth(2);
    QPainterPath path;
    path.moveTo(2, 9);
    path.lineTo(16, 9);
    icon.setMarkPath(path);
    icon.setMarkColors(all(Qt::red));

    // Checking: the first half of the path at t = 0.5.
    QImage half = render(icon, true, 0.5);
    QCOMPARE(half.pixelColor(4, 9), QColor(Qt::red));
    QCOMPARE(half.pixelColor(14, 9).alpha(), 0);
    // Unchecking: the whole path, whatever the progress.
    QImage whole = render(icon, false, 0.5);
    QCOMPARE(whole.pixelColor(4, 9), QColor(Qt::red));
    QCOMPARE(whole.pixelColor(14, 9), QColor(Qt::red));
    // Nothing of the mark before the check starts.
    QCOMPARE(render(icon, true, 0).pixelColor(4, 9).alpha(), 0);
}

void TestIndicatorIcons::radioDotGrows()
{
    RadioIcon icon;
    icon.setSize(QSize(18, 18));
    // Leaves a dot of 18 - 2 * 5 = 8 units. It grows from the centre, so at 0.5 it is 4 wide.
    icon.setDotInset(5);
    icon.setDotColors(all(Qt::blue));

    const QImage empty = render(icon, true, 0);
    // No ring colours are set, so nothing at all shows at progress 0.
    QVERIFY(isTransparent(empty));
    const QImage full = render(icon, true, 1);
    QCOMPARE(full.pixelColor(9, 9), QColor(Qt::blue));
    QCOMPARE(full.pixelColor(9, 6), QColor(Qt::blue)); // inner reaches 5..13
    QCOMPARE(full.pixelColor(9, 3).alpha(), 0);
    const QImage part = render(icon, true, 0.5);
    QCOMPARE(part.pixelColor(9, 9), QColor(Qt::blue));
    QCOMPARE(part.pixelColor(9, 6).alpha(), 0); // the half dot spans 7..11
}

void TestIndicatorIcons::toggleKnobAndGlyph_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("knobLeft");
    QTest::addColumn<double>("opacity");
    // Track 28 x 18, inset 3: the knob is 12 wide and runs from 3 to 13.
    QTest::newRow("start: cross") << 0.0 << 3.0 << 1.0;
    // The knob's travel is 28 - 12 - 2 * 3 = 10, so it stands at 3 + 0.25 * 10 = 5.5.
    QTest::newRow("quarter: cross dims") << 0.25 << 5.5 << 0.75;
    QTest::newRow("middle: check at half") << 0.5 << 8.0 << 0.5;
    QTest::newRow("three quarters") << 0.75 << 10.5 << 0.75;
    QTest::newRow("end: check") << 1.0 << 13.0 << 1.0;
}

void TestIndicatorIcons::toggleKnobAndGlyph()
{
    QFETCH(double, t);
    QFETCH(double, knobLeft);
    QFETCH(double, opacity);
    const QRectF knob = ToggleIcon::knobRect(QRectF(0, 0, 28, 18), 3, t);
    QCOMPARE(knob, QRectF(knobLeft, 3, 12, 12));
    QCOMPARE(ToggleIcon::glyphOpacity(t), opacity);

    ToggleIcon icon;
    icon.setSize(QSize(28, 18));
    icon.setKnobInset(3);
    icon.setTrackColors(all(Qt::blue));
    icon.setKnobColors(all(Qt::white));
    const QImage image = render(icon, true, t);
    // The knob is white near its top, the glyph in the track colour at its centre.
    const QPoint centre = knob.center().toPoint();
    // One row below the knob's top edge lies outside the glyph, so the knob's own colour shows.
    QCOMPARE(image.pixelColor(centre.x(), int(knob.top()) + 1), QColor(Qt::white));
    const QColor glyph = image.pixelColor(centre);
    // Red falls from 255 for the white knob to 0 for the blue glyph: at opacity 0.75 it is about
    // 64. The margin allows for smoothed edges. Blue is 255 in both colours and cannot change.
    QVERIFY2(qAbs(glyph.red() - qRound(255 * (1 - opacity))) <= 12, qPrintable(glyph.name()));
    QCOMPARE(glyph.blue(), 255);
}

void TestIndicatorIcons::toggleGlyphTakesTrackAlpha()
{
    ToggleIcon icon;
    icon.setSize(QSize(28, 18));
    icon.setKnobInset(3);
    QColor track(Qt::blue);
    // At t = 0 the glyph itself is at full opacity, so what weakens it here is the track's alpha:
    // red ends near 255 * 0.5 = 128.
    track.setAlphaF(0.5);
    icon.setTrackColors(all(track));
    icon.setKnobColors(all(Qt::white));
    const QRectF knob = ToggleIcon::knobRect(QRectF(0, 0, 28, 18), 3, 0);
    const QColor glyph = render(icon, false, 0).pixelColor(knob.center().toPoint());
    // Half the glyph's full opacity: a quarter of the way from white to blue.
    QVERIFY2(qAbs(glyph.red() - 128) <= 12, qPrintable(glyph.name()));
}

void TestIndicatorIcons::fractionalRatioKeepsWholeDevicePixels()
{
    CheckBoxIcon icon;
    icon.setSize(QSize(18, 18));
    icon.setBorderWidth(1);
    icon.setBorderColors(all(Qt::black));
    icon.setFillColors(all(Qt::white));
    const QImage image = render(icon, false, 0, 1.5);
    // 18 * 1.5 = 27 device pixels.
    QCOMPARE(image.size(), QSize(27, 27));
    // One logical pixel of border is two whole device pixels.
    QCOMPARE(image.pixelColor(13, 0), QColor(Qt::black));
    QCOMPARE(image.pixelColor(13, 1), QColor(Qt::black));
    QCOMPARE(image.pixelColor(13, 2), QColor(Qt::white));
    // The far edge is as thick as the near one: pixels 25 and 26 are border, 24 is fill.
    QCOMPARE(image.pixelColor(26, 13), QColor(Qt::black));
    QCOMPARE(image.pixelColor(24, 13), QColor(Qt::white));
}

void TestIndicatorIcons::registeringKeepsRepositoryIcons()
{
    CIconRepo *repo = CIconRepo::instance();
    // Has to come before the lookups, which would otherwise find no indicators under these names.
    QVERIFY(CSystemTools::instance()); // registers them once
    CIcon *check = repo->icon(QStringLiteral("CheckBoxIcon1"));
    CIcon *radio = repo->icon(QStringLiteral("RadioIcon1"));
    CIcon *toggle = repo->icon(QStringLiteral("ToggleIcon1"));
    // The repository also answers unknown paths with an icon, so a non-null pointer would prove
    // nothing; the type does.
    QVERIFY(dynamic_cast<CheckBoxIcon *>(check));
    QVERIFY(dynamic_cast<RadioIcon *>(radio));
    QVERIFY(dynamic_cast<ToggleIcon *>(toggle));
    // Registering again must leave the first icons in place, or pointers handed out earlier would
    // no longer be those the repository returns.
    CAnimationIcon::registerIndicatorIcons();
    QCOMPARE(repo->icon(QStringLiteral("CheckBoxIcon1")), check);
    QCOMPARE(repo->icon(QStringLiteral("RadioIcon1")), radio);
    QCOMPARE(repo->icon(QStringLiteral("ToggleIcon1")), toggle);
}

void TestIndicatorIcons::themeChangeSetsUpEveryIndicator()
{
    // On the heap because it remains the current theme after this function returns.
    auto *theme = new CountingTheme(CSystemTools::instance());
    // Registering comes first, as setStyle finds the theme by its id.
    CSystemTools::instance()->style()->registerStyle(theme);
    QVERIFY(CSystemTools::instance()->style()->setStyle(theme->styleId()));
    CIconRepo *repo = CIconRepo::instance();
    // Compares with the repository's own pointers, so setting up a copy would not count. How often
    // each one was set up is left open.
    for (const char *path : {"CheckBoxIcon1", "RadioIcon1", "ToggleIcon1"})
        QVERIFY(theme->seen.contains(repo->iconUtf8(path)));
}

UILIB_THEMED_TEST_MAIN(TestIndicatorIcons)
#include "tst_indicatoricons.moc"
