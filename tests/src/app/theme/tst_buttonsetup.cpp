/*
 * Checks how buttons and captions of given type numbers look under the current theme. Tests build
 * a CButton or CWidgetTextIcon from a type number and compare its colours, sizes, margins, fonts,
 * icon or shadow, often with no further call, so the constructor itself has to apply the theme.
 * Expected values are either written out or read from the current style through theme(). Several
 * tests call applyStyle again, since repeated styling must not lose an icon or add a second
 * shadow.
 */
#include <QtTest>

#include "../../editorthemedtest.h"
#include "app/theme/style.h"
#include "uilib/effects/cshadoweffect.h"
#include "uilib/icons/cicon.h"
#include "uilib/style/cstyle.h"
#include "uilib/style/palettecolors.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgettexticon.h"

namespace {

const QColor blue(0x3D, 0x7A, 0xF3);
const QColor T = Qt::transparent;
// Default-constructed and so invalid, meaning that no colour is set. This differs from T, which is
// a valid colour with alpha 0.
const QColor U;

Cpalette *theme()
{
    return CStyle::current();
}

// Colours compared as 8-bit values: alphas given as fractions are stored finer.
QList<QRgb> rgbs(const StateColors &s)
{
    QList<QRgb> list;
    // An invalid QColor reads as opaque black through rgba(), so it gets a marker value of its
    // own; otherwise unset and black would compare equal.
    for (int i = 0; i < StateColors::Count; ++i)
        list << (s[i].isValid() ? s[i].rgba() : 0xdeadbeef);
    return list;
}

// The properties by which two button types count as alike. Sizes, fonts and icons are left out, so
// types that pass this comparison may still differ in those.
struct Look
{
    StateColors fill, border, text;
    QMargins borderWidths, padding;
    CornerRadii radii;
    bool operator==(const Look &o) const
    {
        return fill == o.fill && border == o.border && text == o.text && borderWidths == o.borderWidths
            && padding == o.padding && radii == o.radii;
    }
};

Look lookOf(const CButtonDraw &d)
{
    // The values must follow the member order of Look. The three colour sets share a type, as do
    // the two margins, so a swapped pair would still compile.
    return Look{d.backgroundColors(), d.borderColors(), d.textColors(), d.borderWidths(), d.padding(),
                d.borderRadius()};
}

// Searches w's children at all depths, so it also finds an effect that is no longer installed but
// is still a child of the widget.
int shadowCount(QWidget *w)
{
    return w->findChildren<CShadowEffect *>().size();
}

} // namespace

class TestButtonSetup : public QObject
{
    Q_OBJECT

private slots:
    void startPageButton();
    void closeButtonKeepsItsIcon();
    void filterApplyButton();
    void derivedTypesFollowTheirBase_data();
    void derivedTypesFollowTheirBase();
    void iconButtons_data();
    void iconButtons();
    void recentFileCard();
    void folderChoice();
    void comboAndCaptionLooks();
    void unknownTypesGoToTheLibrary();
    void shadowsDoNotStack_data();
    void shadowsDoNotStack();
};

void TestButtonSetup::startPageButton()
{
    CButton button(1015);
    button.setText(QStringLiteral("Открыть"));
    QVERIFY(button.minimumSize().width() >= 360 && button.minimumSize().height() >= 64);
    QCOMPARE(button.textColors()[StateColors::Normal], blue);
    QCOMPARE(button.borderWidths(), QMargins(1, 1, 1, 1));
    QCOMPARE(button.borderColors()[StateColors::Normal], blue);
    const StateColors fill = button.backgroundColors();
    QCOMPARE(fill[StateColors::Normal], QColor(0xF9, 0xF9, 0xF9));
    // Compared in 8 bits: an alpha of 0.15 is stored in 16 bits as 9830, while an 8-bit 38 widens
    // to 9766. Both read as 38 through rgba().
    QCOMPARE(fill[StateColors::Hovered].rgba(), colorWithAlpha(blue, 0.15).rgba());
    QCOMPARE(button.font().pixelSize(), 20);
    QCOMPARE(button.font().family(), QStringLiteral("Tahoma"));
}

void TestButtonSetup::closeButtonKeepsItsIcon()
{
    const QString path = QStringLiteral(":/svg/search.svg");
    CButton button(1048, path);
    QCOMPARE(button.size(), QSize(24, 24));
    QCOMPARE(button.borderRadius(), CornerRadii(3));
    QVERIFY(button.hasIcon());
    QCOMPARE(button.icon()->path(), path);
    // The library's title-bar close colours, red while hovered.
    QCOMPARE(button.backgroundColors()[StateColors::Hovered], QColor(0xe8, 0x11, 0x23));
    // A second pass of the theme must keep the icon path given to the constructor.
    button.applyStyle();
    QCOMPARE(button.icon()->path(), path);
    QVERIFY(button.isIconTinted());
}

void TestButtonSetup::filterApplyButton()
{
    CButton button(1041);
    QCOMPARE(button.backgroundColors()[StateColors::Normal], blue);
    QCOMPARE(button.backgroundColors()[StateColors::Hovered], QColor(0x6C, 0x9E, 0xFF));
    QCOMPARE(button.backgroundColors()[StateColors::Pressed], QColor(0x2A, 0x5B, 0xBD));
    QCOMPARE(button.minimumSize(), QSize(96, 40));
    // The green theme below it keeps its own greens.
    Style green(nullptr);
    // The button already carries the blue fills, so this set-up has to overwrite them, not just
    // fill gaps.
    green.setupButton(&button, 1041, QString());
    QCOMPARE(button.backgroundColors()[StateColors::Normal], QColor(0x77, 0xC1, 0x2D));
    QCOMPARE(button.backgroundColors()[StateColors::Hovered], QColor(0x84, 0xCC, 0x3C));
}

void TestButtonSetup::derivedTypesFollowTheirBase_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("base");
    QTest::newRow("message box button is a plain dialog button") << 20 << 1014;
    QTest::newRow("default message box button is an accent button") << 21 << 11;
    QTest::newRow("list buttons of three heights") << 1021 << 1012;
    QTest::newRow("wide tile is a tile") << 1047 << 1043;
}

void TestButtonSetup::derivedTypesFollowTheirBase()
{
    QFETCH(int, type);
    QFETCH(int, base);
    CButton derived(type), original(base);
    QCOMPARE(lookOf(derived), lookOf(original));
}

void TestButtonSetup::iconButtons_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("radius");
    QTest::addColumn<QColor>("normalFill");
    QTest::newRow("tool bar") << 1029 << 8 << QColor(0xF1, 0xF1, 0xF1);
    // A radius of 20 is half the 40 pixel side, which makes the button a full circle.
    QTest::newRow("round") << 1030 << 20 << QColor(0xF1, 0xF1, 0xF1);
    QTest::newRow("flat") << 1033 << 8 << T;
}

void TestButtonSetup::iconButtons()
{
    QFETCH(int, type);
    QFETCH(int, radius);
    QFETCH(QColor, normalFill);
    CButton button(type, QStringLiteral(":/svg/search.svg"));
    QCOMPARE(button.size(), QSize(40, 40));
    QCOMPARE(button.borderRadius(), CornerRadii(radius));
    const QColor hov(0, 0, 0, 24), prs(0, 0, 0, 46);
    // Two runs of the same four values. U in the fourth place of each expects an unset colour
    // there, not a transparent one.
    QCOMPARE(button.backgroundColors(), StateColors(normalFill, hov, prs, U, normalFill, hov, prs, U));
    QCOMPARE(button.textColors(), makeStateColors(QColor(0x3D, 0x3D, 0x3D)));
    QVERIFY(button.isIconTinted());
}

void TestButtonSetup::recentFileCard()
{
    CButton card(1017, QStringLiteral(":/svg/folder.svg"));
    card.setText(QStringLiteral("снимок.jpg"));
    card.setSubText(QStringLiteral("C:/Фото"));
    // The height equals the icon plus the padding above and below: 80 + 8 + 8 = 96.
    QCOMPARE(card.size(), QSize(380, 96));
    QCOMPARE(card.iconSize(), QSize(80, 80));
    QVERIFY(!card.isIconTinted());
    QCOMPARE(card.iconSpacing(), 16);
    QCOMPARE(card.subTextSpacing(), 8);
    QCOMPARE(card.textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    QCOMPARE(rgbs(card.textColors()), rgbs(makeStateColors(theme()->secondaryTextColor())));
    QCOMPARE(card.subTextColors(), makeStateColors(Qt::black));
    QCOMPARE(card.subTextFont().pixelSize(), 16);
    QCOMPARE(card.padding(), QMargins(8, 8, 8, 8));
    QCOMPARE(card.borderRadius(), CornerRadii(4));
}

void TestButtonSetup::folderChoice()
{
    CButton button(1028);
    QVERIFY(!button.hasIndicator());
    QVERIFY(button.hasIcon());
    // No path was passed in, so the icon comes from the type itself.
    QCOMPARE(button.icon()->path(), QStringLiteral(":/svg/folder.svg"));
    QCOMPARE(button.iconPosition(), Qt::RightEdge);
    QCOMPARE(button.minimumWidth(), 300);
    QCOMPARE(button.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    // The combo button look underneath: the library's input frame.
    QCOMPARE(button.borderColors(), theme()->stateColors(5));
    // Another pass must neither bring the combo indicator back nor drop the icon.
    button.applyStyle();
    QCOMPARE(button.icon()->path(), QStringLiteral(":/svg/folder.svg"));
    QVERIFY(!button.hasIndicator());
}

void TestButtonSetup::comboAndCaptionLooks()
{
    CButton combo(18);
    QCOMPARE(combo.indicator().size, QSize(10, 6));
    QCOMPARE(combo.indicator().lineWidth, 1.5);

    CWidgetTextIcon caption(1058, QStringLiteral(":/svg/search.svg"));
    QCOMPARE(caption.textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    QCOMPARE(caption.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    QCOMPARE(caption.subTextOrientation(), Qt::Horizontal);
    QCOMPARE(caption.iconColors(), makeStateColors(QColor(0xA1, 0xA1, 0xA1)));
    QVERIFY(caption.isIconTinted());
    QCOMPARE(rgbs(caption.subTextColors()), rgbs(makeStateColors(colorWithAlpha(Qt::black, 0.2))));

    // The same look on a button leaves its alignment alone.
    CButton plain(1058);
    QCOMPARE(plain.textAlignment(), int(Qt::AlignHCenter | Qt::AlignVCenter));

    CWidgetTextIcon chip(1059);
    QCOMPARE(chip.maximumHeight(), 24);
    QCOMPARE(chip.padding(), QMargins(6, 2, 6, 2));
}

void TestButtonSetup::unknownTypesGoToTheLibrary()
{
    CButton tinted(12);
    // The expected colours are read from the palette, not written out, so the check follows
    // whatever the current theme defines.
    QCOMPARE(tinted.textColors(), theme()->stateColors(3));
    // Title-bar buttons keep the library's look at the editor's size.
    CButton minimize(22);
    QCOMPARE(minimize.size(), QSize(40, 40));
    QCOMPARE(minimize.backgroundColors(), theme()->stateColors(7));
}

void TestButtonSetup::shadowsDoNotStack_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<double>("blur");
    QTest::newRow("filter tile") << 1040 << QPointF(0, 0) << 8.0;
    QTest::newRow("raised panel button") << 1037 << QPointF(0, 4) << 12.0;
    QTest::newRow("canvas item button") << 1053 << QPointF(0, 3) << 16.0;
    QTest::newRow("filter apply") << 1041 << QPointF(0, 0) << 8.0;
}

void TestButtonSetup::shadowsDoNotStack()
{
    QFETCH(int, type);
    QFETCH(QPointF, offset);
    QFETCH(double, blur);
    QWidget parent;
    // Owned by parent, which lies on the stack and deletes it, also when a check returns early.
    auto *button = new CButton(type, &parent);
    // The constructor has already styled the button, so these are the second and third pass.
    button->applyStyle();
    button->applyStyle();
    // Counting is needed besides the checks below: graphicsEffect() returns only the installed
    // effect and would not show leftovers.
    QCOMPARE(shadowCount(button), 1);
    // The cast gives null for a missing effect or one of another class, so the pointer is checked
    // before use.
    auto *shadow = qobject_cast<CShadowEffect *>(button->graphicsEffect());
    QVERIFY(shadow);
    QCOMPARE(shadow->offset(), offset);
    QCOMPARE(shadow->blurRadius(), blur);
    QCOMPARE(shadow->color(), theme()->color(11));
}

EDITOR_THEMED_TEST_MAIN(TestButtonSetup)
#include "tst_buttonsetup.moc"
