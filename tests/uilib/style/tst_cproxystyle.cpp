/*
 * Checks the application-wide proxy style: which frame elements it leaves out for library widgets,
 * which metrics and hints it answers from the current theme, and how menus under library widgets
 * get their style sheet. One MenuTheme is registered in initTestCase and records the menus it is
 * asked to style, while paints() renders one element into a clear image and looks for a visible
 * pixel. The tests share m_theme and run in the order they are declared: metricsFromTheTheme
 * selects it, and the later menu tests read its lists, so they must leave styled empty.
 */
#include <QtTest>

#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QStyleOptionFocusRect>

#include "../themedtestmain.h"
#include "uilib/style/cmenudraw.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cproxystyle.h"
#include "uilib/widgets/clinedit.h"
#include "uilib/widgets/cpanel.h"
#include "uilib/widgets/cspinbox.h"

namespace {

// Answers two metrics with values the tests can recognise and logs menu styling requests; other
// ids fall through to Cpalette.
class MenuTheme : public Cpalette
{
public:
    using Cpalette::Cpalette;
    QString styleId() const override { return QStringLiteral("Menus"); }
    int metric(int id) const override
    {
        if (id == 10)
            return 7;
        if (id == 28)
            return 250;
        return Cpalette::metric(id);
    }
    void applyMenuStyleSheet(QWidget *menu, int type) override
    {
        styled.append(menu);
        types.append(type);
        // A non-empty sheet tells a styled menu apart from a plain child widget, whose sheet has
        // to stay empty.
        menu->setStyleSheet(QStringLiteral("QMenu { border: 1px solid red; }"));
    }
    QList<QWidget *> styled;
    QList<int> types;
};

// Whether the application style paints anything for the element on the widget.
bool paints(QStyle::PrimitiveElement element, QWidget *widget)
{
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    // With alpha 0 everywhere at the start, one pixel above 0 proves that something was drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionFrame frame;
    QStyleOptionFocusRect focus;
    // Styles cast the option down to the type that belongs to the element, so the focus rectangle
    // needs its own class. Both objects live to the end of the function, which keeps the reference
    // valid.
    QStyleOption &option = element == QStyle::PE_FrameFocusRect ? static_cast<QStyleOption &>(focus)
                                                                  : static_cast<QStyleOption &>(frame);
    // Has to come before the next lines: initFrom resets the rectangle and the state from the
    // widget.
    option.initFrom(widget);
    option.rect = image.rect().adjusted(2, 2, -2, -2);
    option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange | QStyle::State_Enabled
        | QStyle::State_Raised;
    frame.lineWidth = 1;
    QApplication::style()->drawPrimitive(element, &option, &painter, widget);
    painter.end();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 0)
                return true;
    return false;
}

} // namespace

class TestProxyStyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installedOnce();
    void framesUnderLibraryWidgets();
    void metricsFromTheTheme();
    void hints_data();
    void hints();
    void childrenGetNoShadowAndMenusTheSheet();
    void menuDeletedBeforeTheLoopIsLeftAlone();
    void nullWatchedWatchesNothing();

private:
    MenuTheme *m_theme = nullptr;
};

void TestProxyStyle::initTestCase()
{
    m_theme = new MenuTheme(CSystemTools::instance());
    // Registering does not select: the theme becomes current in metricsFromTheTheme.
    CSystemTools::instance()->style()->registerStyle(m_theme);
}

void TestProxyStyle::installedOnce()
{
    auto *proxy = qobject_cast<CProxyStyle *>(QApplication::style());
    QVERIFY(proxy);
    QVERIFY(proxy->baseStyle());
    // A proxy on top of another proxy would mean that the style had been installed twice.
    QVERIFY(!qobject_cast<CProxyStyle *>(proxy->baseStyle()));
}

void TestProxyStyle::framesUnderLibraryWidgets()
{
    QWidget plain;
    CPanel panel(nullptr);
    CLinEdit edit(-1);
    QLineEdit qtEdit;
    QVERIFY(paints(QStyle::PE_FrameFocusRect, &plain));
    QVERIFY(!paints(QStyle::PE_FrameFocusRect, &panel));
    QVERIFY(!paints(QStyle::PE_FrameFocusRect, &edit));

    QVERIFY(paints(QStyle::PE_PanelLineEdit, &qtEdit));
    QVERIFY(!paints(QStyle::PE_PanelLineEdit, &edit));

    QSpinBox qtSpin;
    CSpinBox spin(-1);
    // A spin box holds an inner QLineEdit for its text, so the panel is tested on that child
    // rather than on the box.
    QVERIFY(paints(QStyle::PE_PanelLineEdit, qtSpin.findChild<QLineEdit *>()));
    QVERIFY(!paints(QStyle::PE_PanelLineEdit, spin.findChild<QLineEdit *>()));
    QVERIFY(paints(QStyle::PE_PanelButtonBevel, &qtSpin));
    QVERIFY(!paints(QStyle::PE_PanelButtonBevel, &spin));
}

void TestProxyStyle::metricsFromTheTheme()
{
    QStyle *style = QApplication::style();
    QCOMPARE(style->pixelMetric(QStyle::PM_SubMenuOverlap), CStyle::current()->metric(10));
    QVERIFY(CSystemTools::instance()->style()->setStyle(QStringLiteral("Menus")));
    // The same style object must follow the switch at once: 7 is the answer of MenuTheme for id
    // 10, so no value may be kept from the earlier theme.
    QCOMPARE(style->pixelMetric(QStyle::PM_SubMenuOverlap), 7);
    QCOMPARE(style->styleHint(QStyle::SH_LineEdit_PasswordMaskDelay), 250);
    // A metric the theme does not supply has to come unchanged from the wrapped base style.
    QCOMPARE(style->pixelMetric(QStyle::PM_ButtonMargin),
             qobject_cast<QProxyStyle *>(style)->baseStyle()->pixelMetric(QStyle::PM_ButtonMargin));
}

void TestProxyStyle::hints_data()
{
    QTest::addColumn<int>("hint");
    QTest::addColumn<int>("answer");
    QTest::newRow("etch") << int(QStyle::SH_EtchDisabledText) << 0;
    QTest::newRow("dither") << int(QStyle::SH_DitherDisabledText) << 0;
    QTest::newRow("alt navigation") << int(QStyle::SH_MenuBar_AltKeyNavigation) << 0;
    QTest::newRow("tool tip delay") << int(QStyle::SH_ToolTip_WakeUpDelay) << 1000;
}

void TestProxyStyle::hints()
{
    QFETCH(int, hint);
    QFETCH(int, answer);
    QCOMPARE(QApplication::style()->styleHint(QStyle::StyleHint(hint)), answer);
}

void TestProxyStyle::childrenGetNoShadowAndMenusTheSheet()
{
    CLinEdit edit(-1);
    auto *child = new QWidget(&edit);
    // The flag is checked without running the event loop, so it must be in place once the
    // constructor has returned.
    QVERIFY(child->windowFlags() & Qt::NoDropShadowWindowHint);
    QVERIFY(!child->isWindow());
    auto *menu = new QMenu(&edit);
    QVERIFY(menu->windowFlags() & Qt::NoDropShadowWindowHint);
    // The shadow flag must be added to the window type, not replace it, or the menu would stop
    // being a popup.
    QVERIFY(menu->windowFlags() & Qt::Popup);
    // Nothing is styled during construction; the request arrives only once the event loop runs.
    QVERIFY(m_theme->styled.isEmpty());
    QTRY_COMPARE(m_theme->styled.size(), 1);
    // Gives a repeated request time to show up, since the menu must be styled exactly once.
    QTest::qWait(20);
    QCOMPARE(m_theme->styled.size(), 1);
    QCOMPARE(m_theme->styled.first(), menu);
    QCOMPARE(m_theme->types.first(), 41);
    QVERIFY(!menu->styleSheet().isEmpty());
    QVERIFY(child->styleSheet().isEmpty());

    // Qt's own context menu of the line edit works with it.
    QMenu *standard = edit.createStandardContextMenu();
    QTRY_COMPARE(m_theme->styled.size(), 2);
    QCOMPARE(m_theme->styled.last(), standard);
    delete standard;
    // The recorded pointers dangle after this test, and the next one expects an empty list.
    m_theme->styled.clear();
}

void TestProxyStyle::menuDeletedBeforeTheLoopIsLeftAlone()
{
    CSpinBox spin(-1);
    // The menu dies before the loop has run, so a pending request for it must be dropped and not
    // reach the dead object.
    delete new QMenu(spin.findChild<QLineEdit *>());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(m_theme->styled.isEmpty());

    // Nor one whose watcher went first.
    auto *host = new QWidget;
    auto *watcher = new CMenuDraw(host, 41);
    auto *menu = new QMenu(host);
    // The menu is still alive here; removing the watcher alone has to cancel the request.
    delete watcher;
    QCoreApplication::processEvents();
    QVERIFY(m_theme->styled.isEmpty());
    delete menu;
    delete host;
}

void TestProxyStyle::nullWatchedWatchesNothing()
{
    // A null widget leaves the watcher without a parent, yet the type is still stored.
    CMenuDraw watcher(nullptr, 41);
    QCOMPARE(watcher.parent(), nullptr);
    QCOMPARE(watcher.type(), 41);
}

UILIB_THEMED_TEST_MAIN(TestProxyStyle)
#include "tst_cproxystyle.moc"
