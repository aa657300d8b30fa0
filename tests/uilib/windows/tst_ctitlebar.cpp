/*
 * Checks a window title bar: the order of its row, the buttons shown for a mask and a window
 * state, their effect on the window, and the centring of the title. The Window helper puts a bar
 * on top of a plain top-level widget, and click() sends mouse events through Qt's window system
 * layer. Button kinds are the bits 1, 2 and 4 for minimise, maximise and close; the restore button
 * has no kind and has to be searched for. Tests that click or measure the layout show the window
 * first, while those about button visibility work on a hidden one.
 */
#include <QtTest>

#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <qpa/qwindowsysteminterface.h>

#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgeticon.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/ctitlebar.h"

#include "../themedtestmain.h"

namespace {

// A plain top-level window carrying a bar, as a frameless window does.
struct Window
{
    // The bar is a child of this widget and is deleted with it, so the raw pointer below needs no
    // clean-up.
    QWidget window;
    CTitleBar *bar = nullptr;

    // The mask is a sum of button kinds: 7 = 1 + 2 + 4 asks for all three, 4 for the close button
    // alone.
    explicit Window(int mask)
    {
        bar = new CTitleBar(&window);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(bar);
        column->addStretch();
        bar->setButtons(mask);
        window.resize(600, 200);
    }
    // isHidden() tells whether the button itself was hidden, so this also works before the window
    // is shown, when isVisible() would be false for any child. A null button counts as not
    // visible.
    bool visible(CButton *b) const { return b && !b->isHidden(); }
    CButton *restore() const
    {
        // The restore button has no kind: it is the one among the four that button() never gives.
        const QList<CButton *> all = bar->findChildren<CButton *>();
        // Works for any mask, because button() returns a button even while it is hidden. Another
        // CButton placed inside the bar could be taken for the restore button.
        for (CButton *b : all) {
            if (b != bar->button(1) && b != bar->button(2) && b != bar->button(4))
                return b;
        }
        return nullptr;
    }
    int fixedSpacer(int index) const
    {
        // The spacers are widgets of fixed width, so the maximum width gives the width asked for
        // even if the layout has not been applied yet. Positions 2 and 4 are the ones on either
        // side of the title.
        return bar->titleLayout()->itemAt(index)->widget()->maximumWidth();
    }
};

// Through the window system, so that the button sees the hover a click needs.
void click(QWidget *button)
{
    // The handle exists only once the native window has been created, so the window must be shown
    // before a click.
    QWindow *handle = button->window()->windowHandle();
    const QPoint pos = button->mapTo(button->window(), button->rect().center());
    const QPoint global = button->mapToGlobal(button->rect().center());
    using WSI = QWindowSystemInterface;
    // From just outside first: a button that appeared under a still cursor
    // (restore in place of maximise, both 48 px) gets its Enter only from a real move.
    const QPoint outside = button->mapTo(button->window(), QPoint(-1, -1));
    // Synchronous delivery handles each event before the call returns, so the move, press and
    // release arrive in this order without running the event loop in between.
    WSI::handleMouseEvent<WSI::SynchronousDelivery>(handle, outside, button->window()->mapToGlobal(outside),
                                                    Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
    WSI::handleMouseEvent<WSI::SynchronousDelivery>(handle, pos, global, Qt::NoButton, Qt::NoButton,
                                                    QEvent::MouseMove);
    WSI::handleMouseEvent<WSI::SynchronousDelivery>(handle, pos, global, Qt::LeftButton, Qt::LeftButton,
                                                    QEvent::MouseButtonPress);
    // The first button argument is the state after the event and the second the button that
    // changed: on release nothing is held any more, but the left button is still named.
    WSI::handleMouseEvent<WSI::SynchronousDelivery>(handle, pos, global, Qt::NoButton, Qt::LeftButton,
                                                    QEvent::MouseButtonRelease);
}

} // namespace

class TestTitleBar : public QObject
{
    Q_OBJECT

private slots:
    void rowOrder();
    void buttonKinds_data();
    void buttonKinds();
    void buttonsFollowMask_data();
    void buttonsFollowMask();
    void buttonsFollowWindowState_data();
    void buttonsFollowWindowState();
    void toolTips();
    void buttonsActOnWindow();
    void minimiseOfModalReachesOutermostWindow();
    void titleCentredOnWholeBar_data();
    void titleCentredOnWholeBar();
    void leftAlignedTitleHasNoSpacers();
    void rightAreaResizeRecentres();
};

void TestTitleBar::rowOrder()
{
    Window w(7);
    QHBoxLayout *row = w.bar->titleLayout();
    // Ten items: icon, left area, spacer, title, spacer, right area, then minimise, maximise,
    // restore and close. Other tests address the areas and spacers by these positions, so a new
    // item in the row shifts their indices too.
    QCOMPARE(row->count(), 10);
    QCOMPARE(row->itemAt(0)->widget(), w.bar->iconWidget());
    QCOMPARE(row->itemAt(3)->widget(), w.bar->titleLabel());
    // Equal stretch makes the two areas share the spare width evenly.
    QCOMPARE(row->stretch(1), 1);
    QCOMPARE(row->stretch(5), 1);
    QCOMPARE(row->itemAt(6)->widget(), w.bar->button(1));
    QCOMPARE(row->itemAt(7)->widget(), w.bar->button(2));
    QCOMPARE(row->itemAt(8)->widget(), w.restore());
    QCOMPARE(row->itemAt(9)->widget(), w.bar->button(4));
    QCOMPARE(row->itemAt(9)->alignment(), Qt::AlignTop);
    // Widgets added to the secondary layout land in the right area, between the title and the
    // buttons.
    QCOMPARE(w.bar->secondaryLayout()->parentWidget(), row->itemAt(5)->widget());
    QCOMPARE(w.bar->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(w.bar->titleLabel()->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    // Style types as the theme knows them; the close button is its own kind.
    QCOMPARE(w.bar->button(1)->styleType(), 22);
    QCOMPARE(w.bar->button(2)->styleType(), 23);
    QCOMPARE(w.restore()->styleType(), 24);
    QCOMPARE(w.bar->button(4)->styleType(), 25);
}

void TestTitleBar::buttonKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("exists");
    QTest::newRow("minimise") << 1 << true;
    QTest::newRow("maximise") << 2 << true;
    QTest::newRow("close") << 4 << true;
    QTest::newRow("none") << 0 << false;
    // The argument is one kind and not a mask: 3, though it is 1 + 2, finds no button.
    QTest::newRow("3") << 3 << false;
    QTest::newRow("8") << 8 << false;
}

void TestTitleBar::buttonKinds()
{
    QFETCH(int, kind);
    QFETCH(bool, exists);
    // Close only: the maximise button is hidden but still there.
    Window w(4);
    QCOMPARE(w.bar->button(kind) != nullptr, exists);
}

void TestTitleBar::buttonsFollowMask_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("minimise");
    QTest::addColumn<bool>("maximise");
    QTest::addColumn<bool>("close");
    QTest::newRow("none") << 0 << false << false << false;
    QTest::newRow("close") << 4 << false << false << true;
    QTest::newRow("maximise+close") << 6 << false << true << true;
    QTest::newRow("all") << 7 << true << true << true;
}

void TestTitleBar::buttonsFollowMask()
{
    QFETCH(int, mask);
    Window w(mask);
    // QTEST compares with the named column of the current row, so these columns need no QFETCH.
    QTEST(w.visible(w.bar->button(1)), "minimise");
    QTEST(w.visible(w.bar->button(2)), "maximise");
    QTEST(w.visible(w.bar->button(4)), "close");
    // Whatever the mask, a window in its normal state offers no restore button.
    QVERIFY(!w.visible(w.restore()));
}

void TestTitleBar::buttonsFollowWindowState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("full");
    QTest::newRow("normal") << int(Qt::WindowNoState) << false;
    QTest::newRow("maximised") << int(Qt::WindowMaximized) << true;
    // Full screen counts as maximised for the buttons: restore replaces maximise. A minimised
    // window keeps the maximise button.
    QTest::newRow("full screen") << int(Qt::WindowFullScreen) << true;
    QTest::newRow("minimised") << int(Qt::WindowMinimized) << false;
}

void TestTitleBar::buttonsFollowWindowState()
{
    QFETCH(int, state);
    QFETCH(bool, full);
    Window w(7);
    // Qt sends the state change event from within this call, even for a window that is not shown,
    // so the buttons can be checked at once.
    w.window.setWindowState(Qt::WindowStates(state));
    QCOMPARE(w.visible(w.bar->button(2)), !full);
    QCOMPARE(w.visible(w.restore()), full);
    QVERIFY(w.visible(w.bar->button(1)));

    // And back: never both at once.
    w.window.setWindowState(Qt::WindowNoState);
    QVERIFY(w.visible(w.bar->button(2)));
    QVERIFY(!w.visible(w.restore()));
}

void TestTitleBar::toolTips()
{
    Window w(7);
    // Tool tips are not set by the constructor or by setButtons(); they stay empty until
    // updateTexts() is called.
    QVERIFY(w.bar->button(4)->toolTip().isEmpty());
    w.bar->updateTexts();
    QCOMPARE(w.bar->button(1)->toolTip(), QStringLiteral("Свернуть"));
    QCOMPARE(w.bar->button(2)->toolTip(), QStringLiteral("Развернуть на весь экран"));
    QCOMPARE(w.restore()->toolTip(), QStringLiteral("Восстановить размер окна"));
    QCOMPARE(w.bar->button(4)->toolTip(), QStringLiteral("Закрыть"));
}

void TestTitleBar::buttonsActOnWindow()
{
    Window w(7);
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));

    // Counting the signal separates a click that never reached the button from a window that did
    // not react to it.
    QSignalSpy clicked(w.bar->button(2), &CButton::clicked);
    click(w.bar->button(2));
    QTRY_COMPARE(clicked.count(), 1);
    QTRY_VERIFY(w.window.isMaximized());
    // The restore button must be in place before it is clicked, as click() takes its position from
    // the current geometry.
    QTRY_VERIFY(w.visible(w.restore()));
    click(w.restore());
    QTRY_VERIFY(!w.window.isMaximized());
    click(w.bar->button(1));
    QTRY_VERIFY(w.window.isMinimized());
    // The window is brought back from the minimised state before its close button is clicked.
    w.window.setWindowState(Qt::WindowNoState);
    click(w.bar->button(4));
    QTRY_VERIFY(!w.window.isVisible());
}

void TestTitleBar::minimiseOfModalReachesOutermostWindow()
{
    // The windows form a chain, dialog in middle in outer. Being declared in that order they are
    // destroyed from the inside out, so no parent tries to delete a child that lives on the stack.
    QWidget outer;
    outer.resize(400, 300);
    QWidget middle(&outer, Qt::Window);
    QDialog dialog(&middle);
    auto *bar = new CTitleBar(&dialog);
    // 5 = 1 + 4: minimise and close, without maximise.
    bar->setButtons(5);
    outer.show();
    middle.show();
    // Modality takes effect when a window is shown, so it is set before show(). The second half
    // hides the dialog first for the same reason.
    dialog.setModal(true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    click(bar->button(1));
    // The request climbs past the middle window to the outermost one, and the two windows below it
    // are not minimised themselves.
    QTRY_VERIFY(outer.isMinimized());
    QVERIFY(!dialog.isMinimized());
    QVERIFY(!middle.isMinimized());

    // A non-modal window minimises itself.
    outer.setWindowState(Qt::WindowNoState);
    dialog.hide();
    dialog.setModal(false);
    dialog.show();
    click(bar->button(1));
    QTRY_VERIFY(dialog.isMinimized());
    QVERIFY(!outer.isMinimized());
}

void TestTitleBar::titleCentredOnWholeBar_data()
{
    QTest::addColumn<int>("leftWidth");
    QTest::addColumn<int>("rightWidth");
    // The narrower side gets the spacer. With both areas empty the right side still has 3 x 48 =
    // 144 px of buttons and outweighs the icon, so the left spacer grows. With 400 on the left, or
    // 320 against 60 + 144 = 204, the right one does.
    QTest::newRow("buttons wider") << 0 << 0;
    QTest::newRow("left wider") << 400 << 0;
    // The right side also holds the three themed 48 px buttons.
    QTest::newRow("both sides") << 320 << 60;
}

void TestTitleBar::titleCentredOnWholeBar()
{
    QFETCH(int, leftWidth);
    QFETCH(int, rightWidth);
    Window w(7);
    w.window.resize(1000, 200);
    QWidget *leftArea = w.bar->titleLayout()->itemAt(1)->widget();
    // A width of zero adds no widget at all. addWidget() hands the new widget to the area that
    // owns the layout, which later deletes it.
    auto addFixed = [](QLayout *layout, int width) {
        if (width <= 0)
            return;
        auto *widget = new QWidget;
        widget->setFixedSize(width, 10);
        layout->addWidget(widget);
    };
    addFixed(leftArea->layout(), leftWidth);
    addFixed(w.bar->secondaryLayout(), rightWidth);
    w.bar->titleLabel()->setText(QStringLiteral("Заголовок"));
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    // Handles the events still pending after the window is exposed, so that the spacers have
    // settled before they are measured.
    QCoreApplication::processEvents();

    // Whatever the sides hold, the title sits in the middle of the whole bar.
    const QRect title = w.bar->titleLabel()->geometry();
    // One pixel of tolerance covers rounding: an odd remainder cannot be split evenly around the
    // title.
    QVERIFY2(qAbs(title.center().x() - w.bar->rect().center().x()) <= 1,
             qPrintable(QStringLiteral("title %1..%2 in a bar of %3")
                            .arg(title.left()).arg(title.right()).arg(w.bar->width())));
    // A spacer only makes up the difference between the sides, so at least one is always zero; two
    // wide ones would take room from the title for nothing.
    QVERIFY(w.fixedSpacer(2) == 0 || w.fixedSpacer(4) == 0);
    QCOMPARE(w.fixedSpacer(2) > 0, leftWidth == 0);
}

void TestTitleBar::leftAlignedTitleHasNoSpacers()
{
    Window w(7);
    // The spacers serve centring only, so without AlignHCenter both must collapse to zero.
    w.bar->titleLabel()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QCOMPARE(w.fixedSpacer(2), 0);
    QCOMPARE(w.fixedSpacer(4), 0);
}

void TestTitleBar::rightAreaResizeRecentres()
{
    // Close only, which keeps the right side narrow at the start.
    Window w(4);
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QCoreApplication::processEvents();
    const int before = w.fixedSpacer(2);

    auto *extra = new QWidget;
    extra->setFixedSize(300, 10);
    w.bar->secondaryLayout()->addWidget(extra);
    // The layout is applied later through the event loop. Waiting for the new width first, then
    // handling the remaining events, gives the bar time to move the title before the spacers are
    // read.
    QTRY_VERIFY(w.bar->secondaryLayout()->parentWidget()->width() >= 300);
    QCoreApplication::processEvents();
    // The right side now outweighs the icon: the left spacer takes the difference.
    QVERIFY(w.fixedSpacer(2) > before);
    QCOMPARE(w.fixedSpacer(4), 0);
}

UILIB_THEMED_TEST_MAIN(TestTitleBar)
#include "tst_ctitlebar.moc"
