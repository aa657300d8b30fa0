/*
 * Checks a frameless window class: the flags and parts its options produce, the theme colours of
 * each kind, the overlay shown while it is blocked, and the painting of its background and
 * outline. The painting tests change the border object that the window shares with its platform
 * integration, then render the window into an image and read single pixels. After a change of
 * radii or shape, updateTranslucency() has to run before painting, because it decides whether the
 * window needs an alpha channel. Most checks work on a window that is never shown.
 */
#include <QtTest>

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "uilib/style/cpalette.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cborder.h"
#include "uilib/windows/coverlay.h"
#include "uilib/windows/cplatformintegration.h"
#include "uilib/windows/ctitlebar.h"
#include "uilib/windows/cwindow.h"

#include "../themedtestmain.h"

namespace {

// The window's own painting only, over transparent pixels.
QImage paintOf(QWidget &w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Empty flags switch off the defaults of render(), which would also fill the window background
    // and draw the children.
    w.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// A shape function that touches the middle of each side and leaves the corners out. For 60x40 the
// points are (30, 0), (60, 20), (30, 40) and (0, 20).
QPainterPath diamond(CBorder *, const QSizeF &size, qreal)
{
    QPainterPath path;
    path.moveTo(size.width() / 2, 0);
    path.lineTo(size.width(), size.height() / 2);
    path.lineTo(size.width() / 2, size.height());
    path.lineTo(0, size.height() / 2);
    path.closeSubpath();
    return path;
}

} // namespace

class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void optionsGiveFlagsAndParts_data();
    void optionsGiveFlagsAndParts();
    void sideArea();
    void shadowTypeResolution_data();
    void shadowTypeResolution();
    void integrationConfigured();
    void titleAndIcon();
    void enterAndLeave();
    void overlayFollowsBlocking();
    void themeKinds_data();
    void themeKinds();
    void paintsNothingWithoutBrushAndOutline();
    void paintsBackgroundAndOutline();
    void roundedCornersAreTranslucent();
    void shapeFunctionOutline();
    void userSignalsForwarded();
};

void TestWindow::optionsGiveFlagsAndParts_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("titleBar");
    QTest::addColumn<int>("hints");
    QTest::addColumn<int>("buttons"); // minimise, maximise, close visible as bits 1, 2, 4
    QTest::newRow("plain") << 0 << false << 0 << 0;
    // Button bits without the title bar bit 0x10 have no effect: no hints and no bar.
    QTest::newRow("buttons without bar") << 0x0c << false << 0 << 0;
    QTest::newRow("close only") << 0x10 << true << int(Qt::WindowCloseButtonHint) << 4;
    // 0x18 is the bar bit 0x10, which brings the close button along, plus 0x08 for maximise; the
    // visible buttons are then 2 + 4 = 6.
    QTest::newRow("maximise") << 0x18 << true
                              << int(Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint) << 6;
    QTest::newRow("main window") << 0x1f << true
                                 << int(Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint
                                        | Qt::WindowMinimizeButtonHint)
                                 << 7;
}

void TestWindow::optionsGiveFlagsAndParts()
{
    QFETCH(int, options);
    QFETCH(bool, titleBar);
    QFETCH(int, hints);
    QFETCH(int, buttons);
    CWindow w(0, options);
    const Qt::WindowFlags buttonHints =
        Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint;
    // Only the three button hints are compared as a whole; the other flags are checked one by one
    // below.
    QCOMPARE(int(w.windowFlags() & buttonHints), hints);
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(w.windowFlags() & Qt::NoDropShadowWindowHint);
    QVERIFY(w.isWindow());
    // Closing must not delete the window, so it can live on the stack as it does in these tests.
    QVERIFY(!w.testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(w.options(), options);
    QCOMPARE(w.titleBar() != nullptr, titleBar);
    QVERIFY(w.contentWidget());
    // With this constraint the layout sets both the minimum and the maximum size of the window, so
    // limits belong on the content and not on the window.
    QCOMPARE(w.layout()->sizeConstraint(), QLayout::SetMinAndMaxSize);
    QCOMPARE(w.layout()->contentsMargins(), QMargins());
    // The remaining checks go through the title bar, which is null here.
    if (!titleBar)
        return;
    int shown = 0;
    for (int kind : {1, 2, 4}) {
        // Rebuilds the mask from the buttons themselves. isHidden() is used because the window is
        // never shown, so isVisible() would be false for all of them.
        if (!w.titleBar()->button(kind)->isHidden())
            shown |= kind;
    }
    QCOMPARE(shown, buttons);
    auto *column = qobject_cast<QVBoxLayout *>(w.layout());
    QVERIFY(column);
    QCOMPARE(column->itemAt(0)->widget(), w.titleBar());
    QCOMPARE(column->itemAt(1)->widget(), w.contentWidget());
}

void TestWindow::sideArea()
{
    // 0x30 is the bar bit 0x10 plus 0x20 for the side area. The outer layout then becomes a row:
    // the side area first, next to a column with the bar above the content.
    CWindow w(0, 0x30);
    auto *row = qobject_cast<QHBoxLayout *>(w.layout());
    QVERIFY(row);
    QCOMPARE(row->spacing(), 0);
    QVERIFY(qobject_cast<CWidgetBase *>(row->itemAt(0)->widget()));
    QVERIFY(row->itemAt(0)->widget() != w.contentWidget());
    auto *column = qobject_cast<QVBoxLayout *>(row->itemAt(1)->layout());
    QVERIFY(column);
    QCOMPARE(column->itemAt(0)->widget(), w.titleBar());
    QCOMPARE(column->itemAt(1)->widget(), w.contentWidget());

    CWindow popup(0, 0x40);
    // Qt::Popup consists of several bits and includes the one for Qt::Window, so a plain & would
    // be true for any window. The masked value has to equal the whole constant.
    QVERIFY((popup.windowFlags() & Qt::Popup) == Qt::Popup);
}

void TestWindow::shadowTypeResolution_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("resolved");
    // No desktop composition here: the native frame falls back to the layered shadow.
    QTest::newRow("default") << int(CWindow::Default) << int(CWindow::Custom_D2D_Compatible);
    QTest::newRow("dwm") << int(CWindow::DWM_API) << int(CWindow::Custom_D2D_Compatible);
    QTest::newRow("custom") << int(CWindow::Custom_D2D_Compatible) << int(CWindow::Custom_D2D_Compatible);
    // Not_Set is a value of its own and is kept, not replaced by a default.
    QTest::newRow("not set") << int(CWindow::Not_Set) << int(CWindow::Not_Set);
}

void TestWindow::shadowTypeResolution()
{
    QFETCH(int, requested);
    // The expected values hold only without composition, so this is checked first; otherwise a
    // different environment would look like a wrong resolution.
    QVERIFY(!CPlatformIntegration::isCompositionEnabled());
    CWindow w(0, 0, nullptr, CWindow::ShadowType(requested));
    QTEST(int(w.shadowType()), "resolved");
    QVERIFY(!w.platformIntegration()->isDwmFrame());
}

void TestWindow::integrationConfigured()
{
    CWindow w(0, 0x1f);
    CPlatformIntegration *pi = w.platformIntegration();
    QVERIFY(pi);
    // The integration is a child of the window and is deleted with it. The static border() must
    // give the same object as the integration, since the tests change it there and expect the
    // window to paint it.
    QCOMPARE(pi->parent(), &w);
    QCOMPARE(CWindow::border(&w), pi->border());
    QVERIFY(!w.isInSizeMove());

    // Themed: the base theme's kind 0 background.
    QCOMPARE(w.palette().brush(w.backgroundRole()).color(), CStyle::current()->color(2));

    // Hiding the window forgets the last anchor.
    w.show();
    CWindow::border(&w)->setAnchor(Qt::TopEdge, Qt::AlignLeft);
    w.hide();
    // An edge of 0 with an empty alignment is the state without an anchor, so the next show starts
    // afresh.
    QCOMPARE(CWindow::border(&w)->anchor(), CBorder::Anchor(Qt::Edge(0), Qt::Alignment()));
}

void TestWindow::titleAndIcon()
{
    // Without a title bar the setters must be harmless, and the title must not end up in the
    // native window title instead.
    CWindow bare(0, 0);
    bare.setTitle(QStringLiteral("Ничего"));
    bare.setIconName(QStringLiteral("x"));
    bare.updateTexts();
    QVERIFY(bare.windowTitle().isEmpty());

    CWindow w(0, 0x10);
    // The native title and the one in the bar are independent: setTitle() changes the label only.
    w.setWindowTitle(QStringLiteral("native"));
    w.setTitle(QStringLiteral("Заголовок"));
    QCOMPARE(w.titleBar()->titleLabel()->text(), QStringLiteral("Заголовок"));
    QCOMPARE(w.windowTitle(), QStringLiteral("native"));
    QVERIFY(w.titleBar()->button(4)->toolTip().isEmpty());
    // The window passes the call on to its bar, whose tool tips are empty until then.
    w.updateTexts();
    QCOMPARE(w.titleBar()->button(4)->toolTip(), QStringLiteral("Закрыть"));
}

void TestWindow::enterAndLeave()
{
    CWindow w(0, 0);
    QSignalSpy hovered(&w, &CWindow::hovered);
    QSignalSpy leaved(&w, &CWindow::leaved);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    // sendEvent() delivers before it returns, so the counts can be compared without waiting.
    QCoreApplication::sendEvent(&w, &enter);
    QCoreApplication::sendEvent(&w, &leave);
    QCOMPARE(hovered.count(), 1);
    QCOMPARE(leaved.count(), 1);

    // A disabled window ignores the entering but still reports the leaving, so the counts become 1
    // and 2. A receiver must therefore cope with leaved that has no hovered before it.
    w.setEnabled(false);
    QCoreApplication::sendEvent(&w, &enter);
    QCoreApplication::sendEvent(&w, &leave);
    QCOMPARE(hovered.count(), 1);
    QCOMPARE(leaved.count(), 2);
}

void TestWindow::overlayFollowsBlocking()
{
    CWindow w(0, 0);
    w.resize(200, 100);
    w.show();
    // Qt sends these events when a modal window opens or closes; sending them by hand avoids the
    // need for one.
    QEvent blocked(QEvent::WindowBlocked);
    QEvent unblocked(QEvent::WindowUnblocked);

    // Blocked before the overlay exists: it is made visible.
    QCoreApplication::sendEvent(&w, &blocked);
    w.setOverlayEnabled(true);
    auto *overlay = w.findChild<COverlay *>();
    QVERIFY(overlay);
    QTRY_VERIFY(overlay->isVisible());
    // The overlay can be visible before its progress is complete, so the end value is waited for
    // separately.
    QTRY_COMPARE(overlay->progress(), 1.0);
    QCoreApplication::sendEvent(&w, &unblocked);
    QTRY_VERIFY(!overlay->isVisible());

    // Enabling twice keeps the one overlay.
    w.setOverlayEnabled(true);
    QCOMPARE(w.findChildren<COverlay *>().size(), 1);

    // The plain pointer dangles once the overlay is deleted; the QPointer turns null and so shows
    // when that has happened.
    QPointer<COverlay> gone = overlay;
    w.setOverlayEnabled(false);
    QTRY_VERIFY(!gone);
    // Disabling without an overlay must do nothing.
    w.setOverlayEnabled(false);

    // Made while unblocked: hidden until a modal window blocks the window.
    w.setOverlayEnabled(true);
    // Fetched anew, as the earlier overlay no longer exists.
    overlay = w.findChild<COverlay *>();
    QVERIFY(overlay);
    // Gives a wrongly shown overlay time to appear; an immediate check could pass too early.
    QTest::qWait(50);
    QVERIFY(!overlay->isVisible());
    QCoreApplication::sendEvent(&w, &blocked);
    QTRY_VERIFY(overlay->isVisible());
}

void TestWindow::themeKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("background");
    QTest::addColumn<int>("outline");
    QTest::addColumn<int>("width");
    QTest::newRow("main") << 0 << 2 << 3 << 0;
    QTest::newRow("dialog") << 1 << 6 << 7 << 3;
    QTest::newRow("message") << 2 << 6 << 7 << 3;
    QTest::newRow("menu") << 3 << 9 << 10 << 7;
    QTest::newRow("wide menu") << 4 << 9 << 10 << 7;
    QTest::newRow("drop-down") << 5 << 13 << 14 << 13;
    QTest::newRow("notification") << 6 << 2 << 3 << 30;
}

void TestWindow::themeKinds()
{
    QFETCH(int, kind);
    QFETCH(int, background);
    QFETCH(int, outline);
    QFETCH(int, width);
    // The expected values are read from the current theme, so the test fixes which entry a kind
    // uses, not the colour or size stored there.
    const Cpalette *theme = CStyle::current();
    CWindow w(kind, 0);
    CBorder *b = CWindow::border(&w);
    QCOMPARE(w.palette().brush(w.backgroundRole()).color(), theme->color(background));
    QCOMPARE(b->borderColor(), theme->color(outline));
    QCOMPARE(b->borderWidth(), theme->metric(width));
    // Only kind 4 sets a minimum width on its content, which is what tells the wide menu from kind
    // 3; the others leave it at 0.
    QCOMPARE(w.contentWidget()->minimumWidth(), kind == 4 ? theme->metric(12) : 0);
}

void TestWindow::paintsNothingWithoutBrushAndOutline()
{
    CWindow w(0, 0);
    w.resize(60, 40);
    CBorder *b = CWindow::border(&w);
    b->setBorderWidth(0);
    b->setBackground(QBrush(Qt::NoBrush));
    // Together with the next call this keeps Qt from filling the background, so a pixel that is
    // not transparent could only come from the window's own painting.
    w.setAttribute(Qt::WA_NoSystemBackground);
    w.setAutoFillBackground(false);
    const QImage image = paintOf(w);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(qAlpha(image.pixel(x, y)), 0);
    }
}

void TestWindow::paintsBackgroundAndOutline()
{
    CWindow w(0, 0);
    w.resize(60, 40);
    CBorder *b = CWindow::border(&w);
    b->setBackground(QBrush(Qt::red));
    b->setBorderColor(Qt::blue);
    b->setBorderWidth(2);
    w.activateWindow();
    const QImage image = paintOf(w);
    QCOMPARE(QColor(image.pixel(30, 20)), QColor(Qt::red));
    // The outline lies inside the window, on all four sides.
    for (const QPoint &p : {QPoint(0, 20), QPoint(59, 20), QPoint(30, 0), QPoint(30, 39)}) {
        const QColor c(image.pixel(p));
        // The limits leave room for blending at the edge while still telling the blue outline from
        // the red background.
        QVERIFY2(c.blue() > 150 && c.red() < 100, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    }
    // An opaque rectangle with square corners needs no alpha channel.
    QVERIFY(!w.testAttribute(Qt::WA_TranslucentBackground));
}

void TestWindow::roundedCornersAreTranslucent()
{
    CWindow w(0, 0);
    w.resize(60, 40);
    CBorder *b = CWindow::border(&w);
    b->setBackground(QBrush(Qt::red));
    b->setBorderWidth(0);
    b->setRadii(CornerRadii(10));
    // Decided before painting, as the theme's set-up does.
    w.updateTranslucency();
    const QImage image = paintOf(w);
    QVERIFY(w.testAttribute(Qt::WA_TranslucentBackground));
    // With a radius of 10 the arc is centred at (10, 10). The corner pixel is more than 13 px from
    // there, outside the arc, so it must stay transparent.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(59, 39)), 0);
    QCOMPARE(QColor(image.pixel(30, 20)), QColor(Qt::red));

    // Going back to square corners must clear the attribute again, and not only set it once.
    b->setRadii(CornerRadii());
    w.updateTranslucency();
    QVERIFY(!w.testAttribute(Qt::WA_TranslucentBackground));
}

void TestWindow::shapeFunctionOutline()
{
    CWindow w(0, 0);
    w.resize(60, 40);
    CBorder *b = CWindow::border(&w);
    b->setBackground(QBrush(Qt::green));
    b->setBorderWidth(0);
    b->setShapeFunction(diamond);
    w.updateTranslucency();
    const QImage image = paintOf(w);
    QVERIFY(w.testAttribute(Qt::WA_TranslucentBackground));
    // Relative to the centre, (2, 2) gives 28/30 + 18/20, about 1.8. Above 1 is outside the
    // diamond, while the centre itself gives 0.
    QCOMPARE(qAlpha(image.pixel(2, 2)), 0);
    QCOMPARE(QColor(image.pixel(30, 20)), QColor(Qt::green));
}

void TestWindow::userSignalsForwarded()
{
    CWindow w(0, 0x03);
    QSignalSpy started(&w, &CWindow::moveByUserStarted);
    QSignalSpy finished(&w, &CWindow::resizeByUserFinished);
    // Emitted by hand, so no real drag is needed; one emission must reach the window's signal
    // exactly once.
    emit w.platformIntegration()->moveByUserStarted();
    emit w.platformIntegration()->resizeByUserFinished();
    QCOMPARE(started.count(), 1);
    QCOMPARE(finished.count(), 1);
}

UILIB_THEMED_TEST_MAIN(TestWindow)
#include "tst_cwindow.moc"
