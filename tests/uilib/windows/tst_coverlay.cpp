/*
 * Tests a cover that fades in over its parent and fades out again before it hides. Each test puts
 * a local overlay on a fresh, visible parent and lets the event loop run while it watches the
 * progress between 0.0 and 1.0. Colour and fade times come from the current theme, and the last
 * test changes that theme under a live overlay. The program has its own main, which sets up the
 * application and its settings before the tests run.
 */
#include <QtTest>

#include "uilib/application/capplicaiton.h"
#include "uilib/services/csystemtools.h"
#include "uilib/settings/csettingsstorage.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/windows/coverlay.h"

namespace {

// Red cover with slow, linear fades.
class DimTheme : public Cpalette
{
public:
    QString styleId() const override { return QStringLiteral("Dim"); }
    // Role 5 is the colour the overlay paints with. Other roles fall through to the base theme.
    QColor color(int role) const override { return role == 5 ? QColor(255, 0, 0, 100) : Cpalette::color(role); }
    AnimationParams animationParams(int id) const override
    {
        // Two seconds each way is slow enough for a test to look in the middle of a fade.
        if (id == 4)
            return AnimationParams(QEasingCurve::Linear, 2000, QEasingCurve::Linear, 2000, 0.0, 1.0);
        return Cpalette::animationParams(id);
    }
};

CStyle *registry()
{
    return CSystemTools::instance()->style();
}

} // namespace

class TestOverlay : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsHiddenWithTheBaseTheme();
    void showFadesInThenStays();
    void reversalMidwayFadesBackAndHides();
    void followsTheParentsSize();
    void raisedAboveSiblingsWhenShown();
    void paintsTheColourAtTheProgress();
    void themeChangeTakesColourAndTimings();

private:
    QWidget *m_parent = nullptr;
};

void TestOverlay::init()
{
    // The parent must be visible, because a child of a hidden window is never visible itself.
    m_parent = new QWidget;
    m_parent->resize(200, 150);
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent));
}

void TestOverlay::cleanup()
{
    delete m_parent;
    m_parent = nullptr;
}

void TestOverlay::startsHiddenWithTheBaseTheme()
{
    // The overlay is local, so it is destroyed and leaves its parent before cleanup deletes that
    // parent. The other tests rely on the same order.
    COverlay overlay(m_parent);
    QVERIFY(overlay.isHidden());
    QCOMPARE(overlay.progress(), 0.0);
    QCOMPARE(overlay.color(), CStyle::current()->color(5));
    // Made over a parent that already has its size, it covers it at once.
    QCOMPARE(overlay.geometry(), QRect(0, 0, 200, 150));
}

void TestOverlay::showFadesInThenStays()
{
    COverlay overlay(m_parent);
    overlay.show();
    QVERIFY(overlay.progress() < 1.0); // not at once
    bool between = false;
    QElapsedTimer clock;
    clock.start();
    // Polls every 5 ms and gives up after a second, so a stuck fade fails the checks below instead
    // of hanging the test.
    while (overlay.progress() < 1.0 && clock.elapsed() < 1000) {
        QTest::qWait(5);
        // One sample strictly between the ends, with the overlay visible, proves a real fade and
        // not a jump.
        between = between || (overlay.progress() > 0.0 && overlay.progress() < 1.0 && overlay.isVisible());
    }
    QVERIFY(between);
    QCOMPARE(overlay.progress(), 1.0);
    QVERIFY(clock.elapsed() < 1000);
    // Waits past the end of the fade, in case finishing it would hide the overlay.
    QTest::qWait(50);
    QVERIFY(overlay.isVisible());
}

void TestOverlay::reversalMidwayFadesBackAndHides()
{
    COverlay overlay(m_parent);
    overlay.show();
    QTRY_VERIFY(overlay.progress() > 0.0);
    const double reached = overlay.progress();
    // The call only starts the fade back. The overlay stays visible until the progress is down to
    // 0.
    overlay.hide();
    // Backwards from where it was (within the reversal's precision), not from full opacity.
    QVERIFY(qAbs(overlay.progress() - reached) < 0.05);
    QTest::qWait(20);
    QVERIFY(overlay.progress() < reached + 0.05);
    QVERIFY(overlay.progress() > 0.0);
    QVERIFY(overlay.isVisible());
    // Hiding comes last, so the progress must be exactly 0 once the overlay is hidden.
    QTRY_VERIFY_WITH_TIMEOUT(overlay.isHidden(), 1000);
    QCOMPARE(overlay.progress(), 0.0);
}

void TestOverlay::followsTheParentsSize()
{
    COverlay overlay(m_parent);
    m_parent->resize(320, 90);
    // Checked without a turn of the event loop, so the overlay must follow within the resize
    // itself.
    QCOMPARE(overlay.geometry(), QRect(0, 0, 320, 90));
    m_parent->move(m_parent->pos() + QPoint(15, 10));
    // The geometry is relative to the parent, so moving the parent must not change it.
    QCOMPARE(overlay.geometry(), QRect(0, 0, 320, 90));
}

void TestOverlay::raisedAboveSiblingsWhenShown()
{
    COverlay overlay(m_parent);
    // Created after the overlay, so it starts out above it in the stacking order.
    auto *later = new QWidget(m_parent);
    later->show();
    QCOMPARE(m_parent->children().last(), later);
    overlay.show();
    QTRY_VERIFY(overlay.isVisible());
    // childAt returns the topmost child at the point, so the overlay must have moved above its
    // sibling.
    QCOMPARE(m_parent->childAt(10, 10), &overlay);
}

void TestOverlay::paintsTheColourAtTheProgress()
{
    COverlay overlay(m_parent);
    overlay.show();
    // The fade must be complete, because the painted alpha equals the colour's own only at
    // progress 1.0.
    QTRY_COMPARE_WITH_TIMEOUT(overlay.progress(), 1.0, 1000);
    QImage image(overlay.size(), QImage::Format_ARGB32_Premultiplied);
    // Starting from a transparent image, the alpha read back is the overlay's alone.
    image.fill(Qt::transparent);
    overlay.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QColor expected = overlay.color();
    const QColor got = image.pixelColor(50, 50);
    QCOMPARE(got.alpha(), expected.alpha());
    // Premultiplied storage rounds the colour channels, so a difference of 1 is allowed.
    QVERIFY(qAbs(got.red() - expected.red()) <= 1);
}

void TestOverlay::themeChangeTakesColourAndTimings()
{
    DimTheme theme;
    Cpalette base;
    registry()->registerStyle(&theme);
    registry()->registerStyle(&base);
    COverlay overlay(m_parent);
    // The switch comes after the overlay was made, so it has to pick up the new theme by itself.
    QVERIFY(registry()->setStyle(QStringLiteral("Dim")));
    QCOMPARE(overlay.color(), QColor(255, 0, 0, 100));
    overlay.show();
    QTest::qWait(300);
    // 2 s linear: far from done after 0.3 s, where the base theme would have finished.
    QVERIFY2(overlay.progress() > 0.05 && overlay.progress() < 0.4, qPrintable(QString::number(overlay.progress())));
    // Switches back in the middle of the fade. The colour must change at once, without waiting for
    // the fade to end.
    QVERIFY(registry()->setStyle(QStringLiteral("Cpalette")));
    QCOMPARE(overlay.color(), QColor(0, 0, 0, 64));
}

int main(int argc, char **argv)
{
    CApplicaiton app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("OverlayTest"));
    // The application is the parent and deletes the settings.
    auto *settings = new CSettingsStorage(CApplicaiton::userFolderPath(QStringLiteral("settings.ini")),
                                          QSettings::IniFormat, &app);
    // Set before the test object runs, so the settings are in place for the first test.
    app.setSettings(settings);
    TestOverlay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_coverlay.moc"
