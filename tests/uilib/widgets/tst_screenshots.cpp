/*
 * Renders a panel of library icons under a purpose-made theme, saves the picture as a PNG and
 * checks a few of its pixels. The test registers and selects the theme before it builds the panel,
 * and the theme styles panel type 1000, the type the panel is made with. The window is then shown,
 * waited for and grabbed, and the pixel checks read that one grab. Positions are written in
 * logical units and scaled by the device ratio.
 */
#include <QtTest>

#include <QDir>
#include <QPainter>

#include "../themedtestmain.h"
#include "uilib/icons/cicon.h"
#include "uilib/icons/ciconrepo.h"
#include "uilib/icons/drawicon.h"
#include "uilib/paint/cpainter.h"
#include "uilib/style/cpalette.h"
#include "uilib/widgets/cpanel.h"

namespace {

class ShotTheme : public Cpalette
{
public:
    using Cpalette::Cpalette;
    QString styleId() const override { return QStringLiteral("ShotTheme"); }
    void setupPanel(CPanelDraw *panel, int type) override
    {
        // Panels of other types get nothing set here, so only the test's own panel takes this
        // look.
        if (type != 1000)
            return;
        panel->setMargins(QMargins(8, 8, 8, 8));
        panel->setBorderWidths(QMargins(1, 1, 1, 1));
        panel->setBorderRadius(CornerRadii(8));
        panel->setBorderColors(makeStateColors(QColor(0x45, 0x8b, 0xcf)));
        panel->setBackgroundColors(makeStateColors(QColor(0xf4, 0xf4, 0xf4)));
    }
};

// A panel that shows a row of the library's icons, plain and tinted.
class IconPanel : public CPanel
{
public:
    IconPanel() : CPanel(1000, nullptr) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The base class paints first, so the icons land on top of the background and border.
        CPanel::paintEvent(event);
        QPainter p(this);
        const QStringList paths{":/uilib/close-10.svg", ":/uilib/titlebar-minimize.svg",
                                ":/uilib/titlebar-maximize.svg", ":/uilib/titlebar-restore.svg",
                                ":/uilib/titlebar-close.svg"};
        int x = 20;
        for (const QString &path : paths) {
            CIcon *icon = CIconRepo::instance()->icon(path);
            // The empty size and the invalid colour make this the plain row. The row below asks
            // for 16x16 and a red tint.
            drawIcon(icon, &p, QRect(x, 20, 24, 24), Qt::AlignCenter, QSize(), QColor(), CIcon::Normal);
            drawIcon(icon, &p, QRect(x, 50, 24, 24), Qt::AlignCenter, QSize(16, 16), QColor(0xe8, 0x11, 0x23),
                     CIcon::Normal);
            x += 32;
        }
    }
};

} // namespace

class TestScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void panelWithIcons();
};

void TestScreenshots::panelWithIcons()
{
    auto *theme = new ShotTheme(CSystemTools::instance());
    CSystemTools::instance()->style()->registerStyle(theme);
    QVERIFY(CSystemTools::instance()->style()->setStyle(QStringLiteral("ShotTheme")));

    QWidget window;
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, Qt::white);
    window.setPalette(pal);
    window.resize(220, 100);
    auto *panel = new IconPanel;
    panel->setParent(&window);
    panel->setGeometry(0, 0, 220, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QPixmap shot = window.grab();
    const double ratio = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR").toDouble() : 1.0;
    QCOMPARE(shot.devicePixelRatio(), ratio);
    // With a factor of 1.5 the 220x100 window has to give a 330x150 pixmap.
    QCOMPARE(shot.size(), QSize(qRound(220 * ratio), qRound(100 * ratio)));
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    const QString name = QStringLiteral(SCREENSHOT_DIR "/panel-icons-%1x.png").arg(ratio);
    QVERIFY(shot.save(name));

    const QImage image = shot.toImage();
    // Cuts down to a whole device pixel. 7.5 becomes 7 at ratio 1 and 15 at ratio 2, in both cases
    // the last line above the border at 8 or 16.
    const auto device = [ratio](double v) { return int(v * ratio); };
    // The border is one crisp device line at the border box's top, the background inside.
    QCOMPARE(image.pixelColor(device(110), device(7.5)), QColor(Qt::white));
    const QColor border = image.pixelColor(device(110), qRound(8 * ratio));
    QCOMPARE(border, QColor(0x45, 0x8b, 0xcf));
    QCOMPARE(image.pixelColor(device(110), device(90)), QColor(0xf4, 0xf4, 0xf4));
    // A tinted icon put its colour into the second row.
    bool tinted = false;
    // Scans the 24x24 cell of the first tinted icon and stops at the first hit. The tint has red
    // 232 and green 17, so it passes. The panel background has red 244 as well, but its green of
    // 244 rules it out.
    for (int y = device(50); y < device(74) && !tinted; ++y)
        for (int x = device(20); x < device(44) && !tinted; ++x)
            tinted = image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 100;
    QVERIFY(tinted);
}

UILIB_THEMED_TEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
