/*
 * Checks how a panel takes its look from the current theme, follows a change of theme, fades when
 * disabled and paints its box. Two themes that differ in id and colour are registered once, and
 * the tests switch between them through the shared style registry. The chosen theme stays in force
 * for the tests that follow. Painting is judged by single pixels of a transparent snapshot.
 */
#include <QtTest>

#include "../themedtestmain.h"
#include "uilib/animation/canimateionprop.h"
#include "uilib/animation/canimationwidget.h"
#include "uilib/style/cpalette.h"
#include "uilib/widgets/cpanel.h"

namespace {

// Gives panels of type 1000 a bordered, rounded box in its own colour.
class PanelTheme : public Cpalette
{
public:
    PanelTheme(const QString &id, const QColor &color, QObject *parent)
        : Cpalette(parent), m_id(id), m_color(color)
    {
    }
    QString styleId() const override { return m_id; }
    void setupPanel(CPanelDraw *panel, int type) override
    {
        // Counted before the type is looked at, so a test can tell that the theme was not asked at
        // all, whatever the type.
        ++setups;
        if (type != 1000)
            return Cpalette::setupPanel(panel, type);
        // Margin 2 and border 1 place the content 3 pixels in from each edge, which the pixel and
        // rectangle checks below build on.
        panel->setMargins(QMargins(2, 2, 2, 2));
        panel->setBorderWidths(QMargins(1, 1, 1, 1));
        panel->setBorderRadius(CornerRadii(6));
        panel->setBorderColors(makeStateColors(m_color.darker()));
        panel->setBackgroundColors(makeStateColors(m_color));
    }
    int setups = 0;

private:
    QString m_id;
    QColor m_color;
};

// The panel's own painting, without any window background.
QImage snapshot(QWidget &w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    // Starting from transparent, a pixel the panel does not paint keeps alpha 0.
    image.fill(Qt::transparent);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

CStyle *registry()
{
    return CSystemTools::instance()->style();
}

} // namespace

class TestPanel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the slots in the order declared here. baseThemeLooksUnstyled() expects the base
    // theme, so it has to stay ahead of the tests that call setStyle().
    void initTestCase();
    void isCWidgetBaseToMetaObjects();
    void baseThemeLooksUnstyled();
    void unstyledPanelIsNeverThemed();
    void deferredStyleComesWithThemeChange();
    void themedPanelIsRethemed();
    void disablingAnimatesWhenVisible();
    void resizeRepaintsAtNewSize();

private:
    // Kept for reading the setup counters. The themes are children of the CSystemTools instance,
    // so they are not deleted here.
    PanelTheme *m_green = nullptr;
    PanelTheme *m_blue = nullptr;
};

void TestPanel::initTestCase()
{
    m_green = new PanelTheme(QStringLiteral("Green"), QColor(0, 160, 0), CSystemTools::instance());
    m_blue = new PanelTheme(QStringLiteral("Blue"), QColor(0, 0, 200), CSystemTools::instance());
    registry()->registerStyle(m_green);
    registry()->registerStyle(m_blue);
}

void TestPanel::isCWidgetBaseToMetaObjects()
{
    CPanel panel(nullptr);
    // The panel has no meta-object of its own, so code that goes by class name sees the base
    // class.
    QCOMPARE(panel.metaObject()->className(), "CWidgetBase");
    QVERIFY(qobject_cast<CWidgetBase *>(&panel));
    QCOMPARE(panel.styleType(), -1);
    QVERIFY(!panel.isStyled());
    QCOMPARE(panel.animation()->parent(), &panel);
    QCOMPARE(panel.animation()->watchMode(), 1);
    QCOMPARE(panel.animation()->widget(), &panel);
}

void TestPanel::baseThemeLooksUnstyled()
{
    QCOMPARE(CStyle::current()->styleId(), QStringLiteral("Cpalette"));
    CPanel styled(1000, nullptr);
    CPanel plain(nullptr);
    styled.resize(30, 20);
    plain.resize(30, 20);
    QCOMPARE(snapshot(styled), snapshot(plain));
    QCOMPARE(styled.borderWidths(), QMargins());
}

void TestPanel::unstyledPanelIsNeverThemed()
{
    CPanel panel(nullptr);
    const int before = m_green->setups;
    QVERIFY(registry()->setStyle(QStringLiteral("Green")));
    QCOMPARE(m_green->setups, before);
    // Even a direct request to apply the style leaves a panel of type -1 alone.
    panel.applyStyle();
    QCOMPARE(m_green->setups, before);
    QCOMPARE(panel.borderWidths(), QMargins());
}

void TestPanel::deferredStyleComesWithThemeChange()
{
    QVERIFY(registry()->setStyle(QStringLiteral("Green")));
    // The third argument puts off the first styling. Until the theme changes the panel has no
    // border, while the one built without it is styled in its constructor.
    CPanel deferred(1000, nullptr, true);
    QCOMPARE(deferred.borderWidths(), QMargins());
    CPanel direct(1000, nullptr);
    QCOMPARE(direct.borderWidths(), QMargins(1, 1, 1, 1));
    QVERIFY(registry()->setStyle(QStringLiteral("Blue")));
    QCOMPARE(deferred.borderWidths(), QMargins(1, 1, 1, 1));
    QCOMPARE(deferred.backgroundColors()[0], QColor(0, 0, 200));
}

void TestPanel::themedPanelIsRethemed()
{
    QVERIFY(registry()->setStyle(QStringLiteral("Green")));
    QWidget host;
    CPanel panel(1000, &host);
    panel.resize(40, 30);
    QImage image = snapshot(panel);
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);               // margin
    // The pixel lies on the first row and column of the border, but the radius of 6 cuts the
    // corner away there.
    QCOMPARE(image.pixelColor(2, 2).alpha(), 0); // outside the rounded corner
    QCOMPARE(image.pixelColor(20, 2), QColor(0, 160, 0).darker()); // border
    QCOMPARE(image.pixelColor(20, 15), QColor(0, 160, 0));
    QCOMPARE(panel.sizeHint(), panel.QWidget::sizeHint());
    // The two bases give different hints. The drawing side answers with its box, 2 * (2 + 1) = 6
    // each way, but the widget keeps QWidget's answer.
    QCOMPARE(panel.CPanelDraw::sizeHint(), QSize(6, 6));

    QVERIFY(registry()->setStyle(QStringLiteral("Blue")));
    image = snapshot(panel);
    QCOMPARE(image.pixelColor(20, 15), QColor(0, 0, 200));
    QCOMPARE(image.pixelColor(20, 2), QColor(0, 0, 200).darker());
}

void TestPanel::disablingAnimatesWhenVisible()
{
    QWidget window;
    CPanel visible(&window);
    CPanel hidden(&window);
    hidden.hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.setEnabled(false);
    // Read before the event loop runs again, so the animation must have started inside
    // setEnabled(). The hidden panel skips it and is at its end value at once.
    QCOMPARE(visible.animation()->animator()->isRunning("disabledProgress"), true);
    QCOMPARE(hidden.animation()->disabledProgress(), 1.0);
    QTRY_COMPARE_WITH_TIMEOUT(visible.animation()->disabledProgress(), 1.0, 2000);

    CPanel born(nullptr);
    born.setEnabled(false);
    // A panel created under a disabled parent gets no later change to react to, so it has to start
    // out fully disabled.
    CPanel child(&born);
    QCOMPARE(child.animation()->disabledProgress(), 1.0);
}

void TestPanel::resizeRepaintsAtNewSize()
{
    QVERIFY(registry()->setStyle(QStringLiteral("Green")));
    CPanel panel(1000, nullptr);
    QSignalSpy resized(&panel, &CWidgetBase::resized);
    panel.resize(40, 30);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.resize(60, 50);
    // The signal may come after resize() has returned, so the test waits for it before reading the
    // size.
    QTRY_VERIFY(!resized.isEmpty());
    QCOMPARE(resized.last().first().toSize(), QSize(60, 50));
    QCOMPARE(panel.CPanelDraw::rect(), QRect(0, 0, 60, 50));
    const QImage image = snapshot(panel);
    // 3 pixels go on each side: 60 - 6 = 54 and 50 - 6 = 44.
    QCOMPARE(panel.contentRect(), QRect(3, 3, 54, 44));
    // The bottom border is at 50 - 2 - 1 = 47. It would be missing there if the box were still
    // painted for a height of 30.
    QCOMPARE(image.pixelColor(30, 47), QColor(0, 160, 0).darker());
}

UILIB_THEMED_TEST_MAIN(TestPanel)
#include "tst_cpanel.moc"
