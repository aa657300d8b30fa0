/*
 * Verifies what the theme's setup methods do to each kind of widget: buttons, labels, text inputs,
 * sliders, scroll bars, menus, shadow lines, indicator icons and menu windows. Many tests simply
 * construct a widget with a kind number, which must already apply the looks; others call a setup
 * method directly on a widget of another or no kind. Expected values mostly come from the current
 * theme through theme(), so they follow its tables, and literals are used where a kind has fixed
 * values. OverridingTheme shows that setup goes through virtual calls.
 */
#include <QtTest>

#include <QMenu>
#include <QPainterPath>

#include "../themedtestmain.h"
#include "uilib/icons/checkboxicon.h"
#include "uilib/icons/ciconrepo.h"
#include "uilib/icons/radioicon.h"
#include "uilib/icons/toggleicon.h"
#include "uilib/style/cpalette.h"
#include "uilib/widgets/canimationscrollbar.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cchadowline.h"
#include "uilib/widgets/clinedit.h"
#include "uilib/widgets/cscrollarea.h"
#include "uilib/widgets/cslider.h"
#include "uilib/widgets/ctextedit.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/widgets/sliderbutton_p.h"
#include "uilib/windows/cborder.h"
#include "uilib/windows/cwindowmenu.h"

namespace {

// Looked up on each call rather than kept, so expectations come from the theme that is current at
// that moment.
Cpalette *theme()
{
    return CStyle::current();
}

// A theme whose kind 12 button has its own padding, to see the virtual calls.
class OverridingTheme : public Cpalette
{
public:
    using Cpalette::Cpalette;
    QString styleId() const override { return QStringLiteral("OverridingTheme"); }
    void setupButton(CButtonDraw *d, int type, const QString &iconPath) override
    {
        // The base setup runs first; the other way round it would overwrite the padding of 9.
        Cpalette::setupButton(d, type, iconPath);
        if (type == 12)
            d->setPadding(QMargins(9, 9, 9, 9));
    }
    // 222 differs from the 150 that a menu window starts with, so the tests can tell which theme
    // supplied the delay.
    int metric(int id) const override { return id == 11 ? 222 : Cpalette::metric(id); }
};

} // namespace

class TestThemeSetup : public QObject
{
    Q_OBJECT

private slots:
    void buttonKinds_data();
    void buttonKinds();
    void indicatorRowsKeepTheirIcon();
    void nestedKindsUseOverrides();
    void labels();
    void inputFrames();
    void sliders_data();
    void sliders();
    void scrollBars();
    void menuStyleSheet();
    void shadowLines();
    void indicators();
    void menuWindowsGetTheSubMenuDelay();
};

// One row for each button kind. An invalid colour means that the background is not checked, and a
// size of -1 by -1 means that the kind has no fixed size; buttonKinds() tests both with isValid().
void TestThemeSetup::buttonKinds_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QMargins>("padding");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<QSize>("fixedSize");
    Cpalette *t = theme();
    const QSize free(-1, -1);
    QTest::newRow("10 icon only") << 10 << QColor() << QMargins() << false << free;
    // Kinds 11, 20 and 21 share one look, so their rows expect the same values. Only 11 is also
    // checked for its minimum size.
    QTest::newRow("11 push") << 11 << t->color(21) << t->margins(4) << false << free;
    QTest::newRow("20 as 11") << 20 << t->color(21) << t->margins(4) << false << free;
    QTest::newRow("21 as 11") << 21 << t->color(21) << t->margins(4) << false << free;
    QTest::newRow("12 tinted icon") << 12 << QColor() << t->margins(5) << false << free;
    QTest::newRow("16 menu item") << 16 << t->stateColors(0)[0] << t->margins(6) << false << free;
    QTest::newRow("18 combo") << 18 << t->stateColors(4)[0] << t->margins(7) << false << free;
    // One pixel more on each side than kind 18, and the only checkable kind in this table.
    QTest::newRow("19 combo item") << 19 << t->stateColors(1)[0] << t->margins(7) + QMargins(1, 1, 1, 1) << true
                                   << free;
    QTest::newRow("22 title bar") << 22 << t->stateColors(7)[0] << QMargins() << false << QSize(48, 32);
    QTest::newRow("25 close") << 25 << t->stateColors(8)[0] << QMargins() << false << QSize(48, 32);
    QTest::newRow("28 grey") << 28 << QColor(0x65, 0x65, 0x65) << QMargins(8, 4, 8, 4) << false << free;
}

void TestThemeSetup::buttonKinds()
{
    QFETCH(int, type);
    QFETCH(QColor, background);
    QFETCH(QMargins, padding);
    QFETCH(bool, checkable);
    QFETCH(QSize, fixedSize);
    // The constructor alone has to apply the setup for the kind; no setup method is called here.
    CButton button(type);
    if (background.isValid())
        QCOMPARE(button.backgroundColors()[StateColors::Normal], background);
    QCOMPARE(button.padding(), padding);
    QCOMPARE(button.isCheckable(), checkable);
    // A fixed size is a minimum equal to the maximum, so both are compared.
    if (fixedSize.isValid()) {
        QCOMPARE(button.minimumSize(), fixedSize);
        QCOMPARE(button.maximumSize(), fixedSize);
    }
    if (type == 11)
        QCOMPARE(button.minimumSize(), theme()->size(0));
    // The close button has its own colours for hovering and pressing, which the table has no
    // columns for.
    if (type == 25) {
        QCOMPARE(button.backgroundColors()[StateColors::Hovered], QColor(0xe8, 0x11, 0x23));
        QCOMPARE(button.backgroundColors()[StateColors::Pressed], QColor(0xa9, 0x28, 0x31));
    }
    if (type == 18)
        QCOMPARE(button.minimumHeight(), theme()->metric(25));
}

void TestThemeSetup::indicatorRowsKeepTheirIcon()
{
    CButton check(13);
    QCOMPARE(check.icon()->path(), QStringLiteral("CheckBoxIcon1"));
    QVERIFY(check.isCheckable());
    QCOMPARE(check.textAlignment(), 0x81);
    // Applying the style again must neither lose nor swap the default icon that the kind brought
    // along.
    check.applyStyle();
    QCOMPARE(check.icon()->path(), QStringLiteral("CheckBoxIcon1"));

    CButton radio(14);
    QCOMPARE(radio.icon()->path(), QStringLiteral("RadioIcon1"));
    CButton toggle(15);
    QCOMPARE(toggle.icon()->path(), QStringLiteral("ToggleIcon1"));

    // An icon path given by the caller wins over the default one, while the rest of the kind's
    // setup still applies.
    CButton own(13, QStringLiteral(":/uilib/close-10.svg"));
    QCOMPARE(own.icon()->path(), QStringLiteral(":/uilib/close-10.svg"));
    QVERIFY(own.isCheckable());
}

// Some kinds are built by calling setupButton again with another kind. Such nested calls must be
// virtual, or a derived theme could not change the shared part.
void TestThemeSetup::nestedKindsUseOverrides()
{
    OverridingTheme overriding;
    // Made with -1 and then set up by hand, because the overriding theme is not the current one
    // and the constructor would not use it.
    CButton button(-1);
    overriding.setupButton(&button, 26, QString());
    // Kind 26 was asked for, yet the padding is the one OverridingTheme gives to kind 12: the
    // nested call reached the override. A call fixed to the base class would have left margins(5).
    QCOMPARE(button.padding(), QMargins(9, 9, 9, 9));
    QCOMPARE(button.width(), theme()->metric(27));
    // Kind 17 is kind 16 with the painter's text colours for its arrow.
    CButton sub(17);
    QCOMPARE(sub.padding(), theme()->margins(6));
    QVERIFY(sub.hasIndicator());
}

void TestThemeSetup::labels()
{
    CWidgetText plain(0);
    const QColor before = plain.palette().color(QPalette::WindowText);
    // Running the setup for kind 0 must leave the text colour as it was.
    theme()->setupLabel(&plain, 0);
    QCOMPARE(plain.palette().color(QPalette::WindowText), before);

    CWidgetText error(8);
    QCOMPARE(error.palette().color(QPalette::WindowText), theme()->color(19));
    QCOMPARE(error.font().pixelSize(), theme()->metric(29));
    QCOMPARE(error.font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(int(error.alignment()), 0xa4);
    QCOMPARE(error.elideMode(), Qt::ElideRight);

    CWidgetText wrapped(9);
    QVERIFY(wrapped.wordWrap());
    QCOMPARE(wrapped.palette().color(QPalette::WindowText), theme()->textColor());
}

void TestThemeSetup::inputFrames()
{
    CLinEdit edit(30);
    QCOMPARE(edit.minimumHeight(), theme()->metric(25));
    QCOMPARE(edit.borderWidths(), QMargins(1, 1, 1, 1));
    QCOMPARE(edit.padding(), theme()->margins(7));
    QVERIFY(edit.clearButton());
    // Kind 32 hides the text through Qt's echo mode, whereas kind 33 is recognised by the edit's
    // own passwordMode().
    CLinEdit password(32);
    QCOMPARE(password.echoMode(), QLineEdit::Password);
    CLinEdit unfocused(33);
    QVERIFY(unfocused.passwordMode());

    CTextEdit text;
    // Remembered beforehand, because this kind must leave the minimum height of a text edit alone,
    // unlike the line edit above, which takes metric 25.
    const int height = text.minimumHeight();
    theme()->setupTextEdit(&text, 35);
    QCOMPARE(text.minimumHeight(), height);
    QCOMPARE(text.backgroundColors(), theme()->stateColors(4));
    QVERIFY(text.autoHeight());
    QCOMPARE(text.sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
}

void TestThemeSetup::sliders_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("handle");
    // The handle is 8 pixels along the groove and 24 across it, so the two sizes swap with the
    // orientation.
    QTest::newRow("horizontal") << int(Qt::Horizontal) << QSize(8, 24);
    QTest::newRow("vertical") << int(Qt::Vertical) << QSize(24, 8);
}

void TestThemeSetup::sliders()
{
    QFETCH(int, orientation);
    QFETCH(QSize, handle);
    CSlider slider(37, Qt::Orientation(orientation));
    QCOMPARE(slider.sliderButton()->size(), handle);
    QCOMPARE(slider.sliderButton()->maximumSize(), handle);
    // The slider must be at least as thick as the handle's long side: 24 in height when
    // horizontal, 24 in width when vertical.
    if (orientation == Qt::Horizontal)
        QCOMPARE(slider.minimumHeight(), 24);
    else
        QCOMPARE(slider.minimumWidth(), 24);
    QCOMPARE(slider.grooveThickness(), 2);
    QCOMPARE(slider.grooveColor(), theme()->color(1));
    QCOMPARE(slider.sliderButton()->backgroundColors()[StateColors::Normal], theme()->color(0));
    // A radius of 4 is half of the handle's short side of 8, which rounds the ends fully in both
    // orientations.
    QCOMPARE(slider.sliderButton()->borderRadius(), CornerRadii(4));
}

void TestThemeSetup::scrollBars()
{
    CScrollArea area(-1);
    // The area itself has kind -1; the bars get their looks from the kind 40 passed here.
    installAnimationScrollBars(40, &area, 0);
    auto *bar = area.findChild<CAnimationScrollBar *>();
    QVERIFY(bar);
    QCOMPARE(bar->trackColor(), QColor(0, 0, 0, 24));
    // Track and handle are both black and differ only in opacity, 24 against 92.
    QCOMPARE(bar->handleColors()[StateColors::Normal], QColor(0, 0, 0, 92));
    // A bar that is not animated is left alone.
    CScrollBar plain(40, Qt::Vertical, 0);
    theme()->setupScrollBar(&plain, 40);
    QScrollBar qt;
    // These two calls pass if they return normally: neither bar is a CAnimationScrollBar, and the
    // setup has to cope with that.
    theme()->setupScrollBar(&qt, 40);
}

void TestThemeSetup::menuStyleSheet()
{
    // The border colour in the sheet is opaque: 255 * (1 - 0.22) = 198.9, rounded to 199, which is
    // c7 in hexadecimal.
    const QString sheet = theme()->menuStyleSheet(41);
    // Role 10 (black at 0.22) laid over the white menu gives a light grey border.
    QVERIFY2(sheet.startsWith(QStringLiteral("QMenu {    border: 1px solid #c7c7c7;")), qPrintable(sheet));
    // A percent sign left over would mean a placeholder that was never filled in.
    QVERIFY(!sheet.contains(QLatin1Char('%')));
    QVERIFY(theme()->menuStyleSheet(40).isNull());
    QMenu menu;
    theme()->applyMenuStyleSheet(&menu, 41);
    QCOMPARE(menu.styleSheet(), sheet);
    // A kind without a menu sheet clears the sheet set just before instead of keeping it.
    theme()->applyMenuStyleSheet(&menu, 3);
    QVERIFY(menu.styleSheet().isEmpty());
}

void TestThemeSetup::shadowLines()
{
    QWidget parent;
    auto *target = new QWidget(&parent);
    CChadowLine line(42, Qt::TopEdge, 2, target);
    QCOMPARE(line.shadowSize(), 20);
    QCOMPARE(line.color(), theme()->color(4));
    // Only kind 42 is set up as a shadow here; another kind keeps a size of 0.
    CChadowLine other(41, Qt::TopEdge, 2, target);
    QCOMPARE(other.shadowSize(), 0);
}

void TestThemeSetup::indicators()
{
    // The cast gives null if the repository returns an icon of another class, and QVERIFY then
    // ends the test before the pointer is used.
    auto *check = dynamic_cast<CAnimationIcon::CheckBoxIcon *>(CIconRepo::instance()->iconUtf8("CheckBoxIcon1"));
    QVERIFY(check);
    QCOMPARE(check->size(), QSize(18, 18));
    QCOMPARE(check->borderWidth(), 1);
    QCOMPARE(check->markWidth(), 1.4);
    QCOMPARE(check->markColors()[StateColors::Checked], QColor(Qt::white));
    auto *radio = dynamic_cast<CAnimationIcon::RadioIcon *>(CIconRepo::instance()->iconUtf8("RadioIcon1"));
    QVERIFY(radio);
    QCOMPARE(radio->dotInset(), 5);
    auto *toggle = dynamic_cast<CAnimationIcon::ToggleIcon *>(CIconRepo::instance()->iconUtf8("ToggleIcon1"));
    QVERIFY(toggle);
    QCOMPARE(toggle->size(), QSize(28, 18));
    QCOMPARE(toggle->trackColors()[StateColors::Disabled].alphaF(), 0.6);

    // A kind name on an icon of another class sets nothing.
    CAnimationIcon::RadioIcon stranger;
    // The path names a check box while the object is a radio icon. The setup must check the class
    // as well as the name, so the inset stays 0 and the size stays unset.
    stranger.setPath(QStringLiteral("CheckBoxIcon1"));
    theme()->setupIndicatorIcon(&stranger);
    QCOMPARE(stranger.dotInset(), 0);
    QCOMPARE(stranger.size(), QSize(-1, -1));
    // A null icon has to be accepted without effect.
    theme()->setupIndicatorIcon(nullptr);
}

void TestThemeSetup::menuWindowsGetTheSubMenuDelay()
{
    OverridingTheme overriding;
    CWindowMenu menu(Qt::Vertical);
    QCOMPARE(menu.subMenuDelay(), 150);
    // The theme is not current, so it is applied by hand. The delay goes from 150 to 222, its
    // override of metric 11, which shows that the setup asks through the virtual metric().
    overriding.setupWindow(&menu, 5);
    QCOMPARE(menu.subMenuDelay(), 222);
    QCOMPARE(CWindow::border(&menu)->borderColor(), overriding.color(14));
    CWindowMenu other(Qt::Vertical);
    // The window kind does not matter for the delay: kind 3 sets it just as kind 5 does.
    overriding.setupWindow(&other, 3);
    QCOMPARE(other.subMenuDelay(), 222);
    // A plain window of a menu kind only takes the looks.
    CWindow plain(3, 0);
    // The same kind on a window that is not a CWindowMenu has no delay to set, so only the border
    // colour is compared.
    overriding.setupWindow(&plain, 5);
    QCOMPARE(CWindow::border(&plain)->borderColor(), overriding.color(14));
}

UILIB_THEMED_TEST_MAIN(TestThemeSetup)
#include "tst_themesetup.moc"
