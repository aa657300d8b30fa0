/*
 * Checks the default theme values of Cpalette and how a subclass changes them. The tables list the
 * expected result for each id, including ids outside the range, once for the plain base and mostly
 * once more for DerivedTheme, which replaces a few values. Some base values are derived from
 * others, so the derived columns also show that an override reaches its dependents through the
 * virtual calls. DarkTheme flips nothing but isDark() and shows what follows from that. The last
 * tests cover the free helpers that judge colours, build state records and write widget palettes.
 */
#include "uilib/style/cpalette.h"
#include "uilib/style/palettecolors.h"

#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QtTest>

namespace {

const QColor T = Qt::transparent;
const QColor I;
const QColor H(0, 0, 0, 24);     // light theme's hover overlay
const QColor P(0, 0, 0, 46);     // light theme's pressed overlay
const QColor Accent("#3366cc");
const QColor Red(Qt::red);

// Overrides one value of each kind; everything else goes to the base.
class DerivedTheme : public Cpalette
{
public:
    QString styleId() const override { return QStringLiteral("Derived"); }
    // Other ids go to Cpalette::metric() by qualified name, since an unqualified call would
    // recurse. For ids 3, 7 and 13 to follow the 2 given here, the base has to ask for metric(0)
    // through the virtual function.
    int metric(int id) const override { return id == 0 ? 2 : id == 25 ? 30 : Cpalette::metric(id); }
    // Id 1 is also the opacity of the secondary text colour, so textColors() expects alpha 0.5
    // there for this theme instead of 0.57.
    double disabledOpacity(int id) const override { return id == 1 ? 0.5 : Cpalette::disabledOpacity(id); }
    QSize size(int id) const override { return id == 1 ? QSize(5, 6) : Cpalette::size(id); }
    QMargins margins(int id) const override { return id == 4 ? QMargins(1, 2, 3, 4) : Cpalette::margins(id); }
    QColor color(int role) const override
    {
        // Role 3 is the root of a chain of roles, and role 16 is the dark text colour, so these
        // overrides show up in other roles, in state set 9 and in textColor().
        switch (role) {
        case 0: return Accent;
        case 3: return Red;
        case 16: return QColor("#101010");
        default: return Cpalette::color(role);
        }
    }
    StateColors stateColors(int set) const override
    {
        // Set 6 takes its colours from set 5, so the table expects green for both.
        return set == 5 ? makeStateColors(Qt::green) : Cpalette::stateColors(set);
    }
    ArrowParams arrowParams(int id) const override
    {
        return id == 0 ? ArrowParams(QSize(6, 3), QMargins(1, 1, 1, 1), Qt::UpArrow, 1.5)
                       : Cpalette::arrowParams(id);
    }
    AnimationParams animationParams(int id) const override
    {
        return id == 1 ? AnimationParams(QEasingCurve::Linear, 10, QEasingCurve::Linear, 20, 0.0, 1.0)
                       : Cpalette::animationParams(id);
    }
    QString iconPath(int id) const override
    {
        return id == 7 ? QStringLiteral(":/theme/info.svg") : Cpalette::iconPath(id);
    }
};

class DarkTheme : public Cpalette
{
public:
    // The single override: text colours, overlays and the dimming colour all have to switch by
    // asking isDark().
    bool isDark() const override { return true; }
};

// Expected translucent colours are made with colorWithAlpha() itself, so a row using them checks
// which colour and opacity the theme picks, not how the alpha is rounded.
QColor alpha(const QColor &c, double a)
{
    return colorWithAlpha(c, a);
}

} // namespace

// QTest::addColumn() and QFETCH need their types known to the metatype system. The macro
// specializes a Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(StateColors)
Q_DECLARE_METATYPE(ArrowParams)
Q_DECLARE_METATYPE(QMargins)

class TestPalette : public QObject
{
    Q_OBJECT
private slots:
    void identity();
    void metric_data();
    void metric();
    void color_data();
    void color();
    void marginsSizesOpacity_data();
    void marginsSizesOpacity();
    void stateColors_data();
    void stateColors();
    void arrows_data();
    void arrows();
    void animations_data();
    void animations();
    void iconPaths_data();
    void iconPaths();
    void iconResourcesExist();
    void textColors();
    void darkTheme();
    void isDarkColor_data();
    void isDarkColor();
    void overlaysOfColours();
    void stateColorRecords();
    void paletteSetters();
};

void TestPalette::identity()
{
    Cpalette base;
    QCOMPARE(base.styleId(), QStringLiteral("Cpalette"));
    QCOMPARE(base.styleName(), QStringLiteral("Cpalette"));
    // Null is stricter than empty: the base gives no description at all.
    QVERIFY(base.styleDescription().isNull());
    QVERIFY(!base.isDark());
}

void TestPalette::metric_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("derived");
    // Ids 3, 7 and 13 follow metric(0); 27 follows metric(25).
    const int base[] = {1, 20, 0, 1, 20, 0, 1, 1, 20, 0, 3, 150, 200, 1, 20, 0, 150, 150,
                        8, 0, 8, 8, 1, 0, 1, 24, 24, 24, 0, 12, 1, 8, 1, 16, 14, 14};
    // The array index is the id, so a new metric has to be inserted at its own position. The 36
    // entries cover ids 0 to 35.
    for (int id = 0; id < int(sizeof base / sizeof *base); ++id) {
        int derived = base[id];
        if (id == 0 || id == 3 || id == 7 || id == 13)
            derived = 2;
        // Id 26 has the same base value 24 but is independent, so it stays 24 while 27 becomes 30.
        if (id == 25 || id == 27)
            derived = 30;
        QTest::addRow("%d", id) << id << base[id] << derived;
    }
    // The first id past the table. Unknown ids, negative ones included, give 0.
    QTest::newRow("36") << 36 << 0 << 0;
    QTest::newRow("1000") << 1000 << 0 << 0;
    QTest::newRow("-1") << -1 << 0 << 0;
}

void TestPalette::metric()
{
    QFETCH(int, id);
    QFETCH(int, base);
    QFETCH(int, derived);
    QCOMPARE(Cpalette().metric(id), base);
    QCOMPARE(DerivedTheme().metric(id), derived);
}

void TestPalette::color_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("derived");
    const QColor border = alpha(Qt::black, 0.22);
    // The base has no accent: the colour is invalid, which lets other code tell "not set" from
    // black.
    QTest::newRow("0 accent") << 0 << I << Accent;
    QTest::newRow("1 groove") << 1 << P << P;
    QTest::newRow("2") << 2 << QColor("#ffffff") << QColor("#ffffff");
    QTest::newRow("3 border") << 3 << border << Red;
    // The names show which role a row falls back to, and the chain may have several steps: 15
    // takes 11, 11 takes 4 and 4 takes 3. Overriding role 3 alone therefore turns all of them red.
    QTest::newRow("4 = 3") << 4 << border << Red;
    QTest::newRow("5 dimming") << 5 << QColor(0, 0, 0, 64) << QColor(0, 0, 0, 64);
    QTest::newRow("6") << 6 << QColor("#f4f4f4") << QColor("#f4f4f4");
    QTest::newRow("7 = 3") << 7 << border << Red;
    QTest::newRow("8 = 4") << 8 << border << Red;
    QTest::newRow("9") << 9 << QColor("#ffffff") << QColor("#ffffff");
    QTest::newRow("10 = 3") << 10 << border << Red;
    QTest::newRow("11 = 4") << 11 << border << Red;
    QTest::newRow("12 = 1") << 12 << P << P;
    QTest::newRow("13 = 9") << 13 << QColor("#ffffff") << QColor("#ffffff");
    QTest::newRow("14 = 10") << 14 << border << Red;
    QTest::newRow("15 = 11") << 15 << border << Red;
    QTest::newRow("16 dark text") << 16 << QColor("#2c2b30") << QColor("#101010");
    QTest::newRow("17 light text") << 17 << QColor("#f4f4f4") << QColor("#f4f4f4");
    QTest::newRow("18 link") << 18 << QColor("#458bcf") << QColor("#458bcf");
    QTest::newRow("19 error") << 19 << QColor("#ff373a") << QColor("#ff373a");
    QTest::newRow("20") << 20 << QColor("#47ad74") << QColor("#47ad74");
    QTest::newRow("21 grey") << 21 << QColor("#656565") << QColor("#656565");
    // The first unknown role. An invalid colour is expected, not black.
    QTest::newRow("22") << 22 << I << I;
    QTest::newRow("-1") << -1 << I << I;
}

void TestPalette::color()
{
    QFETCH(int, role);
    QFETCH(QColor, base);
    QFETCH(QColor, derived);
    QCOMPARE(Cpalette().color(role), base);
    QCOMPARE(DerivedTheme().color(role), derived);
}

void TestPalette::marginsSizesOpacity_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("opacity");
    QTest::newRow("0") << 0 << QMargins(16, 16, 16, 16) << QSize(92, 36) << 0.6;
    // Sizes without a value are QSize(0, 0). A default-constructed QSize is -1 by -1 and would not
    // compare equal.
    QTest::newRow("1") << 1 << QMargins(16, 8, 8, 16) << QSize(0, 0) << 0.57;
    QTest::newRow("2") << 2 << QMargins(4, 4, 4, 4) << QSize(0, 0) << 0.0;
    QTest::newRow("3") << 3 << QMargins() << QSize(0, 0) << 0.0;
    QTest::newRow("4") << 4 << QMargins(16, 4, 16, 4) << QSize(0, 0) << 0.0;
    QTest::newRow("5") << 5 << QMargins() << QSize(0, 0) << 0.0;
    QTest::newRow("6") << 6 << QMargins(12, 4, 12, 4) << QSize(0, 0) << 0.0;
    QTest::newRow("7") << 7 << QMargins(8, 0, 8, 0) << QSize(0, 0) << 0.0;
    QTest::newRow("8") << 8 << QMargins() << QSize(0, 0) << 0.0;
    QTest::newRow("-1") << -1 << QMargins() << QSize(0, 0) << 0.0;
}

void TestPalette::marginsSizesOpacity()
{
    QFETCH(int, id);
    QFETCH(QMargins, margins);
    QFETCH(QSize, size);
    QFETCH(double, opacity);
    Cpalette base;
    QCOMPARE(base.margins(id), margins);
    QCOMPARE(base.size(id), size);
    // QCOMPARE compares doubles with a relative tolerance, so an expected 0.0 is matched by exact
    // zero alone.
    QCOMPARE(base.disabledOpacity(id), opacity);

    DerivedTheme derived;
    QCOMPARE(derived.margins(id), id == 4 ? QMargins(1, 2, 3, 4) : margins);
    QCOMPARE(derived.size(id), id == 1 ? QSize(5, 6) : size);
    QCOMPARE(derived.disabledOpacity(id), id == 1 ? 0.5 : opacity);
}

void TestPalette::stateColors_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<StateColors>("base");
    QTest::addColumn<StateColors>("derived");

    // Entries 0 to 3 and 4 to 7 form two groups with the same order of states. Here the second
    // group shows the pressed overlay P in its first three entries.
    const StateColors transparentSurface(T, H, P, I, P, P, P, I);
    QTest::newRow("0") << 0 << transparentSurface << transparentSurface;
    QTest::newRow("1 = 0") << 1 << transparentSurface << transparentSurface;
    QTest::newRow("2 = 0") << 2 << transparentSurface << transparentSurface;

    // Without an accent the entries that show it are invalid; the pressed
    // overlay over it composites on opaque black.
    const QColor grey("#656565");
    // P is black with alpha 46, and 46 / 255 is about 0.18, so 0.82 of the accent remains. For
    // #3366cc the channels 51, 102 and 204 become about 42, 84 and 167.
    const QColor overAccent = QColor::fromRgbF(0.82f * Accent.redF(), 0.82f * Accent.greenF(),
                                               0.82f * Accent.blueF());
    QTest::newRow("3 tinted icons")
        << 3 << StateColors(grey, I, QColor(Qt::black), I, I, H, QColor(Qt::black), I)
        << StateColors(grey, Accent, overAccent, I, Accent, H, overAccent, I);

    const QColor w("#ffffff"), off("#f4f4f4");
    QTest::newRow("4 input background")
        << 4 << StateColors(w, w, w, off, w, w, w, off) << StateColors(w, w, w, off, w, w, w, off);
    const StateColors inputBorder(QColor("#e2e2e2"), H, P, QColor("#f1f1f1"), P, P, P, QColor("#f1f1f1"));
    // DerivedTheme replaces set 5 as a whole, and set 6 in the next row has to follow it.
    QTest::newRow("5 input border") << 5 << inputBorder << makeStateColors(Qt::green);
    QTest::newRow("6 = 5") << 6 << inputBorder << makeStateColors(Qt::green);
    // Unlike the surface sets above, both groups are the same here, so entry 4 is transparent and
    // not P.
    const StateColors titleButton(T, H, P, I, T, H, P, I);
    QTest::newRow("7 title buttons") << 7 << titleButton << titleButton;
    const QColor hot("#e81123"), down("#a92831");
    const StateColors close(T, hot, down, I, T, hot, down, I);
    QTest::newRow("8 close") << 8 << close << close;
    // Built from the theme's text colour, so the override of role 16 changes this set although
    // DerivedTheme leaves set 9 itself alone.
    QTest::newRow("9 title text") << 9 << makeStateColors(QColor("#2c2b30"))
                                  << makeStateColors(QColor("#101010"));
    // An unknown set is not invalid throughout: makeStateColors() puts the invalid colour in
    // entries 0 and 4, keeps 3 and 7 invalid and leaves the other four transparent.
    QTest::newRow("10") << 10 << makeStateColors(I) << makeStateColors(I);
    QTest::newRow("-1") << -1 << makeStateColors(I) << makeStateColors(I);
}

void TestPalette::stateColors()
{
    QFETCH(int, set);
    QFETCH(StateColors, base);
    QFETCH(StateColors, derived);
    const StateColors gotBase = Cpalette().stateColors(set);
    const StateColors gotDerived = DerivedTheme().stateColors(set);
    for (int i = 0; i < StateColors::Count; ++i) {
        // Validity is checked separately because the rgba() of an invalid colour equals that of
        // opaque black. Set 3 of the base holds both kinds, so the next comparison alone would not
        // tell them apart.
        QCOMPARE(gotBase[i].isValid(), base[i].isValid());
        QCOMPARE(gotBase[i].rgba(), base[i].rgba());
        QCOMPARE(gotDerived[i].isValid(), derived[i].isValid());
        // Colours mixed from the accent may differ by one step per channel, as the expected value
        // is computed with the rounded factor 0.82. Alpha has to match exactly.
        QVERIFY2(qAbs(qRed(gotDerived[i].rgba()) - qRed(derived[i].rgba())) <= 1
                     && qAbs(qGreen(gotDerived[i].rgba()) - qGreen(derived[i].rgba())) <= 1
                     && qAbs(qBlue(gotDerived[i].rgba()) - qBlue(derived[i].rgba())) <= 1
                     && qAlpha(gotDerived[i].rgba()) == qAlpha(derived[i].rgba()),
                 qPrintable(QString("entry %1: %2 vs %3").arg(i).arg(gotDerived[i].name(QColor::HexArgb),
                                                                  derived[i].name(QColor::HexArgb))));
    }
}

void TestPalette::arrows_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<ArrowParams>("base");
    QTest::newRow("0 combo") << 0 << ArrowParams(QSize(8, 5), QMargins(0, 1, 0, 0), Qt::DownArrow);
    QTest::newRow("1 sub-menu") << 1 << ArrowParams(QSize(5, 8), QMargins(0, 1, 0, 0), Qt::RightArrow);
    QTest::newRow("2 spin up") << 2 << ArrowParams(QSize(8, 5), QMargins(8, 4, 8, 2), Qt::UpArrow);
    QTest::newRow("3 spin down") << 3 << ArrowParams(QSize(8, 5), QMargins(8, 2, 8, 4), Qt::DownArrow);
    QTest::newRow("4") << 4 << ArrowParams();
    QTest::newRow("-1") << -1 << ArrowParams();
}

void TestPalette::arrows()
{
    QFETCH(int, id);
    QFETCH(ArrowParams, base);
    const ArrowParams got = Cpalette().arrowParams(id);
    QCOMPARE(got, base);
    // The expected records leave the line width out, so this pins the constructor's default to 0
    // as well.
    QCOMPARE(got.lineWidth, 0.0);
    QCOMPARE(got.isEmpty(), id < 0 || id > 3);
    // For unknown ids the comparison above sets one default record against another. These checks
    // state what such a record holds.
    if (got.isEmpty()) {
        QCOMPARE(got.size, QSize(0, 0));
        QCOMPARE(got.direction, Qt::DownArrow);
    }
    const ArrowParams derived = DerivedTheme().arrowParams(id);
    if (id == 0)
        QCOMPARE(derived, ArrowParams(QSize(6, 3), QMargins(1, 1, 1, 1), Qt::UpArrow, 1.5));
    else
        QCOMPARE(derived, base);
}

void TestPalette::animations_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<AnimationParams>("base");
    const int out = QEasingCurve::OutCubic, in = QEasingCurve::InCubic;
    QTest::newRow("0 disabled") << 0 << AnimationParams(out, 500, in, 500, 0.0, 1.0);
    QTest::newRow("1 hovered") << 1 << AnimationParams(out, 200, in, 500, 0.0, 1.0);
    QTest::newRow("2 pressed") << 2 << AnimationParams(out, 200, out, 200, 0.0, 1.0);
    QTest::newRow("3 checked") << 3 << AnimationParams(out, 300, in, 500, 0.0, 1.0);
    QTest::newRow("4 dimming") << 4 << AnimationParams(out, 150, in, 350, 0.0, 1.0);
    // Four arguments leave the start and end values out. Curve type 0 is QEasingCurve::Linear, so
    // an unknown id describes a linear animation of zero length.
    QTest::newRow("5") << 5 << AnimationParams(0, 0, 0, 0);
    QTest::newRow("-1") << -1 << AnimationParams(0, 0, 0, 0);
}

void TestPalette::animations()
{
    QFETCH(int, id);
    QFETCH(AnimationParams, base);
    const AnimationParams got = Cpalette().animationParams(id);
    QCOMPARE(got, base);
    // A QVariant holding the integer 0 could equal one holding 0.0, but an animation interpolates
    // in the type of its values: integers would jump from 0 to 1 without steps between. Unknown
    // ids may have no values, hence the condition.
    if (got.startValue.isValid()) {
        QCOMPARE(int(got.startValue.type()), int(QMetaType::Double));
        QCOMPARE(int(got.endValue.type()), int(QMetaType::Double));
    }
    const AnimationParams derived = DerivedTheme().animationParams(id);
    // Checks both directions: id 1 must differ from the base, and each other id must be equal to
    // it.
    QCOMPARE(derived == base, id != 1);
}

void TestPalette::iconPaths_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("path");
    // QString's == treats null and empty as equal, so the difference needs a column of its own.
    // Known ids without an icon, such as 6 to 9, give an empty string; unknown ids give a null
    // one.
    QTest::addColumn<bool>("null");
    QTest::newRow("0") << 0 << "" << false;
    QTest::newRow("1") << 1 << "CheckBoxIcon1" << false;
    QTest::newRow("2") << 2 << "RadioIcon1" << false;
    QTest::newRow("3") << 3 << "ToggleIcon1" << false;
    QTest::newRow("4") << 4 << ":/uilib/close-10.svg" << false;
    QTest::newRow("5 = 4") << 5 << ":/uilib/close-10.svg" << false;
    for (int id = 6; id <= 9; ++id)
        QTest::addRow("%d", id) << id << "" << false;
    QTest::newRow("10") << 10 << ":/uilib/titlebar-minimize.svg" << false;
    QTest::newRow("11") << 11 << ":/uilib/titlebar-maximize.svg" << false;
    QTest::newRow("12") << 12 << ":/uilib/titlebar-restore.svg" << false;
    QTest::newRow("13") << 13 << ":/uilib/titlebar-close.svg" << false;
    QTest::newRow("14") << 14 << "" << true;
    QTest::newRow("-1") << -1 << "" << true;
}

void TestPalette::iconPaths()
{
    QFETCH(int, id);
    QFETCH(QString, path);
    QFETCH(bool, null);
    const QString got = Cpalette().iconPath(id);
    QCOMPARE(got, path);
    QCOMPARE(got.isNull(), null);
    QCOMPARE(DerivedTheme().iconPath(id), id == 7 ? QStringLiteral(":/theme/info.svg") : path);
}

void TestPalette::iconResourcesExist()
{
    Cpalette base;
    // Resource paths are resolved at run time, so a renamed or unregistered icon would not stop
    // the build. Id 5 is left out because it has the same path as 4.
    for (int id : {4, 10, 11, 12, 13})
        QVERIFY2(QFile::exists(base.iconPath(id)), qPrintable(base.iconPath(id)));
}

void TestPalette::textColors()
{
    Cpalette base;
    QCOMPARE(base.textColor(), QColor("#2c2b30"));
    QCOMPARE(base.inverseTextColor(), QColor("#f4f4f4"));
    // The text colour with disabledOpacity(1) as its alpha: 0.57 in the base, 0.5 in the derived
    // theme below.
    QCOMPARE(base.secondaryTextColor(), alpha(QColor("#2c2b30"), 0.57));
    QCOMPARE(base.textColorOn(QColor("#2c2b30")), QColor("#f4f4f4"));
    QCOMPARE(base.textColorOn(Qt::white), QColor("#2c2b30"));
    // With no background colour to judge, the theme's own text colour is the answer, which is the
    // dark one in a light theme.
    QCOMPARE(base.textColorOn(QColor()), QColor("#2c2b30"));

    DerivedTheme derived;
    QCOMPARE(derived.textColor(), QColor("#101010"));
    QCOMPARE(derived.secondaryTextColor(), alpha(QColor("#101010"), 0.5));
}

void TestPalette::darkTheme()
{
    DarkTheme dark;
    const QColor whiteHover(255, 255, 255, 30), whitePress(255, 255, 255, 60);
    QCOMPARE(dark.textColor(), QColor("#f4f4f4"));
    QCOMPARE(dark.inverseTextColor(), QColor("#2c2b30"));
    // Twice the alpha of the light theme's 64.
    QCOMPARE(dark.color(5), QColor(0, 0, 0, 128));
    QCOMPARE(dark.color(1), whitePress);
    // An invalid or fully transparent colour gives nothing to judge, so isDark() picks the white
    // overlay. The same holds for the transparent colour in the next line.
    QCOMPARE(dark.hoverOverlayColor(QColor()), whiteHover);
    QCOMPARE(dark.hoverOverlayColor(T), whiteHover);
    // A colour that shows decides by itself.
    QCOMPARE(dark.hoverOverlayColor(Qt::white), H);
    QCOMPARE(dark.textColorOn(QColor()), QColor("#f4f4f4"));
    // The same layout as the light theme's set 0, with the white overlays in place of H and P.
    QCOMPARE(dark.stateColors(0), StateColors(T, whiteHover, whitePress, I, whitePress, whitePress, whitePress, I));
    QCOMPARE(dark.stateColors(9), makeStateColors(QColor("#f4f4f4")));
}

void TestPalette::isDarkColor_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("dark");
    QTest::newRow("invalid") << QColor() << false;
    QTest::newRow("transparent") << QColor(Qt::transparent) << false;
    QTest::newRow("black") << QColor(Qt::black) << true;
    QTest::newRow("white") << QColor(Qt::white) << false;
    QTest::newRow("dark text") << QColor("#2c2b30") << true;
    // The limit lies between 127 and 128: a grey of 127 is still dark.
    QTest::newRow("grey 127") << QColor(127, 127, 127) << true;
    QTest::newRow("grey 128") << QColor(128, 128, 128) << false;
    QTest::newRow("pure blue") << QColor(0, 0, 255) << true;
    // The rows agree with the weights of Qt's qGray(), (11 r + 16 g + 5 b) / 32 in integers, and a
    // limit of 128. Pure green gives 4080 / 32 = 127 and is dark; adding 4 of blue gives 4100 / 32
    // = 128 and is not.
    QTest::newRow("pure green just below") << QColor(0, 255, 0) << true;
    QTest::newRow("green and a little blue") << QColor(0, 255, 4) << false;
    // An alpha of 1 is enough for the colour to be judged by its channels. With alpha 0, as in the
    // transparent row, black does not count as dark.
    QTest::newRow("alpha is not looked at") << QColor(0, 0, 0, 1) << true;
    QTest::newRow("invisible white") << QColor(255, 255, 255, 0) << false;
}

void TestPalette::isDarkColor()
{
    QFETCH(QColor, color);
    QFETCH(bool, dark);
    // The leading :: is needed, since the test slot of the same name hides the free function
    // inside this class.
    QCOMPARE(::isDarkColor(color), dark);
}

void TestPalette::overlaysOfColours()
{
    Cpalette light;
    // Here the light theme takes the white overlays because the colour passed in is dark, so the
    // colour outranks isDark().
    QCOMPARE(light.hoverOverlayColor(QColor("#2c2b30")), QColor(255, 255, 255, 30));
    QCOMPARE(light.pressedOverlayColor(QColor("#2c2b30")), QColor(255, 255, 255, 60));
    QCOMPARE(light.hoverOverlayColor(QColor()), H);
    QCOMPARE(light.pressedOverlayColor(QColor(0, 0, 0, 0)), P);
    // A dark colour with alpha 0 does not show, so the theme decides.
    QCOMPARE(light.hoverOverlayColor(QColor(10, 10, 10, 0)), H);
}

void TestPalette::stateColorRecords()
{
    const StateColors defaults;
    // Of the eight entries, 3 and 7 start as invalid and the other six as transparent.
    for (int i : {0, 1, 2, 4, 5, 6})
        QCOMPARE(defaults[i], QColor(Qt::transparent));
    QVERIFY(!defaults[3].isValid());
    QVERIFY(!defaults[7].isValid());
    QCOMPARE(makeStateColors(Red), StateColors(Red, T, T, I, Red, T, T, I));
    StateColors changed = defaults;
    // A change in the second group alone has to make the records unequal, so the comparison must
    // cover all eight entries.
    changed[6] = Red;
    QVERIFY(changed != defaults);
}

void TestPalette::paletteSetters()
{
    QLabel label;
    label.setAutoFillBackground(false);
    setBackgroundColor(&label, Red);
    const QPalette::ColorRole bg = label.backgroundRole();
    QCOMPARE(label.palette().color(QPalette::Active, bg), Red);
    QCOMPARE(label.palette().color(QPalette::Inactive, bg), Red);
    // The colour setter fades the disabled group to an alpha of 0.6, while active and inactive
    // take the colour as given.
    QCOMPARE(label.palette().color(QPalette::Disabled, bg), alpha(Red, 0.6));
    QVERIFY(label.autoFillBackground()); // a label's background role is Window

    // Equal colour: nothing is installed again.
    label.setAutoFillBackground(false);
    // The flag switched off above serves as the probe: had the setter gone on to install the
    // colour, it would have switched filling on again.
    setBackgroundColor(&label, Red);
    QVERIFY(!label.autoFillBackground());

    setTextColor(&label, Accent);
    QCOMPARE(label.palette().color(QPalette::Active, label.foregroundRole()), Accent);
    QSpinBox spin;
    setTextColor(&spin, Accent);
    // A spin box shows its text in a line edit, which paints with QPalette::Text, so the setter
    // has to reach that role and not just the widget's foreground role.
    QCOMPARE(spin.palette().color(QPalette::Active, QPalette::Text), Accent);

    const QBrush brush(Qt::green, Qt::Dense4Pattern);
    QLabel other;
    setBackgroundBrush(&other, brush);
    // Unlike a plain colour, a brush is installed unchanged in the disabled group too. The pattern
    // shows that the whole brush is kept, not just its colour.
    QCOMPARE(other.palette().brush(QPalette::Disabled, other.backgroundRole()), brush);
    QVERIFY(other.autoFillBackground());

    // Null widgets have to be ignored. Nothing is compared afterwards: getting through the three
    // calls is the check.
    setBackgroundColor(nullptr, Red);
    setTextColor(nullptr, Red);
    setBackgroundBrush(nullptr, brush);
}

// Creates a QApplication, which the QLabel and QSpinBox objects in paletteSetters() need.
QTEST_MAIN(TestPalette)
#include "tst_cpalette.moc"
