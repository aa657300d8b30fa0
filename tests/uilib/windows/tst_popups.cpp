#include <QtTest>

#include <QBoxLayout>
#include <QScrollBar>
#include <qpa/qwindowsysteminterface.h>

#include "../themedtestmain.h"
#include "uilib/helpers/recthelpers.h"
#include "uilib/services/csystemtools.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttonmenuitem.h"
#include "uilib/widgets/ccombobase.h"
#include "uilib/widgets/cscrollarea.h"
#include "uilib/windows/ctitlebar.h"
#include "uilib/windows/cwindowmenu.h"
#include "uilib/windows/cwindowpopup.h"

namespace {

// Counts the mouse events it gets.
class Recorder : public QWidget
{
public:
    using QWidget::QWidget;
    int presses = 0;
    int releases = 0;
    Qt::MouseButton lastRelease = Qt::NoButton;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        ++presses;
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        ++releases;
        lastRelease = e->button();
        e->accept();
    }
};

// The pop-ups ask what lies under the cursor as Qt last saw it, which follows
// the server's pointer only once its motion event has been handled.
void moveCursor(const QPoint &global)
{
    QCursor::setPos(global);
    QTRY_COMPARE(QCursor::pos(), global);
    QTRY_COMPARE(CSystemTools::instance()->widgetUnderCursor(), QApplication::widgetAt(global));
}

// A press as Qt hands it to the active pop-up: at the cursor, in the pop-up's coordinates.
void pressOn(QWidget *popup, Qt::MouseButton button = Qt::LeftButton)
{
    const QPoint global = QCursor::pos();
    QMouseEvent e(QEvent::MouseButtonPress, popup->mapFromGlobal(global), global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &e);
}

void releaseOn(QWidget *popup, Qt::MouseButton button = Qt::LeftButton)
{
    const QPoint global = QCursor::pos();
    QMouseEvent e(QEvent::MouseButtonRelease, popup->mapFromGlobal(global), global, button, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &e);
}

QPoint centreOf(QWidget *w)
{
    return w->mapToGlobal(w->rect().center());
}

struct PopupFixture
{
    PopupFixture()
    {
        host.setGeometry(50, 50, 300, 200);
        opener = new Recorder(&host);
        opener->setGeometry(10, 10, 80, 30);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        popup.resize(120, 120);
        popup.move(400, 50);
        popup.addExcludedWidget(opener);
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
    }
    ~PopupFixture() { CWindowPopup::closeAllPopups(); }
    QWidget host;
    Recorder *opener;
    CWindowPopup popup{1};
};

// A window of the application's own beside the pop-up, shown before the
// pop-up opens. Qt closes every pop-up when a window is shown; opened again
// at once, the pop-up's keyboard grab ends and starts again, and if the
// server's focus-in of the new grab is handled more than 400 ms after the
// focus-out of the old one (a starved test process), Qt takes the
// application for deactivated and closes the new pop-up as well.
struct OtherWindow
{
    OtherWindow()
    {
        window.setGeometry(700, 300, 300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    CWindow window{1, CWindow::TitleBar | CWindow::Movable};
};

void enterRow(QWidget *row)
{
    moveCursor(centreOf(row));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(row, &enter);
}

} // namespace

class TestPopups : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { CWindowPopup::closeAllPopups(); }
    void pressOutsideEveryWindowClosesAll();
    void excludedOpenerGetsPressAndRelease();
    void otherWindowCaptionClosesNextTurn();
    void otherWindowClientClosesAtOnce();
    void ownBackgroundClosesNothing();
    void hidingWithAHeldButtonReleasesOnce();
    void openingPressReleasesOnTheOpener();
    void closeAllPopupsClosesNested();
    void escapeCloses();
    void subMenuDelay();
    void closeRules();
    void scrollingMenuBringsRowIntoView();
    void comboByData();
    void comboClick();
    void clickOnOpenComboClosesItsList_data();
    void clickOnOpenComboClosesItsList();
    void dropDownOpensBelowAndFollowsChecked();
    void menuOffsets();
};

void TestPopups::pressOutsideEveryWindowClosesAll()
{
    PopupFixture f;
    moveCursor(QPoint(1500, 900));
    pressOn(&f.popup);
    QVERIFY(!f.popup.isVisible());
}

void TestPopups::excludedOpenerGetsPressAndRelease()
{
    PopupFixture f;
    moveCursor(centreOf(f.opener));
    pressOn(&f.popup);
    QVERIFY(f.popup.isVisible());
    QCOMPARE(f.opener->presses, 1);
    QTest::mouseMove(&f.popup, f.popup.mapFromGlobal(QCursor::pos()));
    releaseOn(&f.popup);
    QCOMPARE(f.opener->releases, 1);
    QVERIFY(f.popup.isVisible());
}

void TestPopups::otherWindowCaptionClosesNextTurn()
{
    OtherWindow other;
    QVERIFY(other.window.titleBar());
    PopupFixture f;
    moveCursor(other.window.titleBar()->mapToGlobal(QPoint(100, other.window.titleBar()->height() / 2)));
    pressOn(&f.popup);
    QVERIFY(f.popup.isVisible());
    QTRY_VERIFY(!f.popup.isVisible());
}

void TestPopups::otherWindowClientClosesAtOnce()
{
    OtherWindow other;
    PopupFixture f;
    moveCursor(other.window.contentWidget()->mapToGlobal(other.window.contentWidget()->rect().center()));
    pressOn(&f.popup);
    QVERIFY(!f.popup.isVisible());
}

void TestPopups::ownBackgroundClosesNothing()
{
    PopupFixture f;
    moveCursor(centreOf(&f.popup));
    pressOn(&f.popup);
    QVERIFY(f.popup.isVisible());
    CWindowPopup second(1);
    second.setGeometry(600, 50, 100, 100);
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    moveCursor(centreOf(&f.popup));
    pressOn(&second);
    QVERIFY(second.isVisible());
    QVERIFY(f.popup.isVisible());
}

void TestPopups::hidingWithAHeldButtonReleasesOnce()
{
    PopupFixture f;
    moveCursor(centreOf(f.opener));
    pressOn(&f.popup);
    QCOMPARE(f.opener->presses, 1);
    f.popup.hide();
    QCOMPARE(f.opener->releases, 1);
    QCOMPARE(f.opener->lastRelease, Qt::LeftButton);
}

void TestPopups::openingPressReleasesOnTheOpener()
{
    QWidget host;
    host.setGeometry(50, 50, 300, 200);
    auto *opener = new CButton(11, &host);
    opener->setGeometry(10, 10, 100, 30);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    moveCursor(centreOf(opener));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(opener, &enter);
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(50, 15), opener->mapToGlobal(QPoint(50, 15)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(opener, &press);
    QVERIFY(opener->isDown());

    // Opened from the press: the release that ends it belongs to the opener.
    CWindowPopup popup(1, 0, opener);
    popup.setGeometry(60, 40, 120, 120);
    popup.show();
    QSignalSpy clicked(opener, &CButton::clicked);
    releaseOn(&popup);
    QVERIFY(!opener->isDown());
    QTRY_COMPARE(clicked.count(), 1);
}

void TestPopups::closeAllPopupsClosesNested()
{
    CWindowMenu menu(Qt::Vertical);
    CButtonMenuItem *item = menu.addSubMenu(17, Qt::RightEdge, Qt::AlignTop);
    item->setText(QStringLiteral("Sub"));
    menu.move(300, 300);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    item->showMenu();
    QTRY_VERIFY(item->menu()->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), item->menu());
    CWindowPopup::closeAllPopups();
    QVERIFY(!item->menu()->isVisible());
    QVERIFY(!menu.isVisible());
    QVERIFY(!item->isChecked());
}

void TestPopups::escapeCloses()
{
    PopupFixture f;
    QTest::keyClick(&f.popup, Qt::Key_Escape);
    QVERIFY(!f.popup.isVisible());
}

void TestPopups::subMenuDelay()
{
    CWindowMenu menu(Qt::Vertical);
    QCOMPARE(menu.subMenuDelay(), 150);
    CButtonMenuItem *sub = menu.addSubMenu(17, Qt::RightEdge, Qt::AlignTop);
    sub->setText(QStringLiteral("Sub-menu"));
    sub->menu()->addButton(16)->setText(QStringLiteral("Inner"));
    CButton *plain = menu.addButton(16);
    plain->setText(QStringLiteral("Plain"));
    menu.move(300, 300);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    // Moving on within the delay opens nothing: the next row is entered
    // before the event loop runs, however slow it is.
    enterRow(sub);
    QEvent enterPlain(QEvent::Enter);
    QCoreApplication::sendEvent(plain, &enterPlain);
    moveCursor(centreOf(plain));
    QTest::qWait(300);
    QVERIFY(!sub->menu()->isVisible());

    // Resting opens it, not before the delay (less the 5 % a coarse timer may
    // come early): a lower bound, which a slow event loop cannot break.
    QElapsedTimer clock;
    clock.start();
    enterRow(sub);
    QTRY_VERIFY(sub->menu()->isVisible());
    QVERIFY2(clock.elapsed() >= 140, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(sub->isChecked());

    // Onto the sub-menu: it stays.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(plain, &enter);
    moveCursor(centreOf(sub->menu()));
    QTest::qWait(300);
    QVERIFY(sub->menu()->isVisible());

    // Resting on a plain row closes it.
    enterRow(plain);
    QTRY_VERIFY(!sub->menu()->isVisible());
    QVERIFY(menu.isVisible());
}

void TestPopups::closeRules()
{
    CWindowMenu menu(Qt::Vertical);
    CButton *plain = menu.addButton(16);
    CButton *check = menu.addButton(13);
    CButtonMenuItem *sub = menu.addSubMenu(17, Qt::RightEdge, Qt::AlignTop);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    // A sub-menu row swallows its presses and never clicks.
    QTest::mouseClick(sub, Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(menu.isVisible());

    emit plain->clicked();
    QVERIFY(!menu.isVisible());

    menu.setCloseOnClick(false);
    menu.show();
    emit plain->clicked();
    QVERIFY(menu.isVisible());

    menu.setCloseOnClick(true);
    check->setCheckedSilently(true);
    emit check->toggled(false);
    QVERIFY(menu.isVisible());
    emit check->toggled(true);
    QVERIFY(!menu.isVisible());
}

void TestPopups::scrollingMenuBringsRowIntoView()
{
    CWindowMenu menu(Qt::Vertical);
    menu.enableScrolling(Qt::Vertical, 39);
    CScrollArea *area = menu.scrollArea();
    menu.enableScrolling(Qt::Vertical, 39);
    QCOMPARE(menu.scrollArea(), area);
    QCOMPARE(menu.findChildren<CScrollArea *>().size(), 1);
    QList<CButton *> rows;
    for (int i = 0; i < 40; ++i) {
        rows << menu.addButton(16);
        rows.last()->setText(QStringLiteral("Row %1").arg(i));
    }
    QCOMPARE(rows.first()->parentWidget(), area->widget());
    area->setMaximumHeight(150);
    menu.ensureItemVisible(rows.at(10));
    menu.ensureItemVisible(rows.at(35));
    menu.move(300, 200);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QTRY_VERIFY(area->verticalScrollBar()->value() > 0);
    const QRect row(rows.at(35)->mapTo(area->viewport(), QPoint(0, 0)), rows.at(35)->size());
    QVERIFY(area->viewport()->rect().contains(row));
}

void TestPopups::comboByData()
{
    CComboBase combo(18, QSizePolicy::Preferred, 1);
    CButton *a = combo.addItem(1, QStringLiteral("One"));
    CButton *b = combo.addItem(2);
    QCOMPARE(b->text(), QStringLiteral("2"));
    QSignalSpy changed(&combo, &CComboBase::currentDataChanged);
    QSignalSpy clicked(&combo, &CComboBase::itemClicked);

    combo.setCurrentData(1);
    QCOMPARE(changed.count(), 1);
    QVERIFY(a->isChecked());
    QCOMPARE(combo.text(), QStringLiteral("One"));
    combo.setCurrentData(1);
    QCOMPARE(changed.count(), 1);

    combo.setCurrentDataSilently(7, QStringLiteral("Seven"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(combo.text(), QStringLiteral("Seven"));
    QVERIFY(!a->isChecked());
    QVERIFY(!b->isChecked());
    QVERIFY(!combo.currentRow());

    combo.setCurrentData(8);
    QCOMPARE(combo.text(), QStringLiteral("8"));
    QCOMPARE(clicked.count(), 0);

    combo.setItemText(8, QStringLiteral("Eight"));
    QCOMPARE(combo.text(), QStringLiteral("Eight"));
    combo.setItemText(2, QStringLiteral("Two"));
    QCOMPARE(b->text(), QStringLiteral("Two"));
}

void TestPopups::comboClick()
{
    CComboBase combo(18, QSizePolicy::Preferred, 1);
    CButton *a = combo.addItem(1, QStringLiteral("One"));
    CButton *b = combo.addItem(2, QStringLiteral("Two"));
    combo.setCurrentData(1);
    QStringList order;
    connect(&combo, &CComboBase::currentDataChanged, this,
            [&](const QVariant &v) { order << QStringLiteral("changed %1").arg(v.toInt()); });
    connect(&combo, &CComboBase::itemClicked, this,
            [&](const QVariant &v) { order << QStringLiteral("clicked %1").arg(v.toInt()); });
    b->setChecked(true); // as the user's release does
    QTRY_COMPARE(order, QStringList({QStringLiteral("changed 2"), QStringLiteral("clicked 2")}));
    QVERIFY(!a->isChecked());
    QCOMPARE(combo.text(), QStringLiteral("Two"));
    QCOMPARE(combo.currentData(), QVariant(2));
}

void TestPopups::clickOnOpenComboClosesItsList_data()
{
    QTest::addColumn<QPoint>("jitter");
    QTest::newRow("still") << QPoint(0, 0);
    QTest::newRow("moved 1 px during the click") << QPoint(1, 0);
    QTest::newRow("moved 3 px down") << QPoint(0, 3);
}

// The user's mouse, through the window system: while the list is open its
// pop-up gets the events and hands them to the combo box, which must see them
// at its own positions.
void TestPopups::clickOnOpenComboClosesItsList()
{
    QFETCH(QPoint, jitter);
    QWidget host;
    host.setGeometry(50, 50, 300, 200);
    CComboBase combo(18, QSizePolicy::Preferred, 1, &host);
    combo.addItem(1, QStringLiteral("One"));
    combo.addItem(2, QStringLiteral("Two"));
    combo.setCurrentData(1);
    combo.setGeometry(20, 20, 160, 32);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QWindow *window = host.windowHandle();
    const QPoint at = combo.geometry().center();
    // Presses, moves and releases come through the window system with the
    // held button, as a mouse reports them, a second apart so that none makes
    // a double click. The pop-up looks for the widget under the real cursor,
    // which is put there before each press; moving it later would report
    // moves without the button.
    using WSI = QWindowSystemInterface;
    ulong time = 1000;
    auto send = [&](QPoint pos, Qt::MouseButtons buttons, Qt::MouseButton button, QEvent::Type type) {
        WSI::handleMouseEvent<WSI::SynchronousDelivery>(window, time += 10, QPointF(pos),
                                                        QPointF(host.mapToGlobal(pos)), buttons, button, type);
    };
    auto click = [&](QPoint from, QPoint to) {
        time += 1000;
        // In from beside the combo box, so that it sees the cursor enter.
        moveCursor(host.mapToGlobal(QPoint(5, from.y())));
        QTRY_VERIFY(!combo.isHovered());
        moveCursor(host.mapToGlobal(from));
        QTRY_VERIFY(combo.isHovered());
        send(from, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        if (to != from)
            send(to, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
        send(to, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    };

    send(at, Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
    click(at, at);
    QTRY_VERIFY(combo.menu()->isVisible());
    QVERIFY(combo.isChecked());

    click(at, at + jitter);
    QTRY_VERIFY(!combo.menu()->isVisible());
    QVERIFY(!combo.isChecked());
}

void TestPopups::dropDownOpensBelowAndFollowsChecked()
{
    QWidget host;
    host.setGeometry(100, 100, 300, 200);
    auto *combo = new CComboBase(18, QSizePolicy::Preferred, 1, &host);
    combo->setGeometry(20, 20, 150, 30);
    combo->addItem(1, QStringLiteral("One"));
    combo->addItem(2, QStringLiteral("Two"));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QSignalSpy toggled(combo, &CButton::toggled);

    combo->setChecked(true);
    QTRY_VERIFY(combo->menu()->isVisible());
    const QRect anchor = globalRect(combo) - combo->margins();
    QTRY_VERIFY(combo->menu()->geometry().top() >= anchor.bottom() - 30);
    QVERIFY(combo->menu()->contentWidget()->minimumWidth() >= anchor.width() - 2);
    toggled.clear();

    // A press elsewhere closes it and unchecks without toggled().
    moveCursor(QPoint(1500, 900));
    pressOn(combo->menu());
    QVERIFY(!combo->menu()->isVisible());
    QVERIFY(!combo->isChecked());
    QCoreApplication::processEvents();
    QCOMPARE(toggled.count(), 0);

    // Disabled or hidden: no menu.
    combo->setEnabled(false);
    combo->showMenu();
    QVERIFY(!combo->menu()->isVisible());
    combo->setEnabled(true);
    combo->showMenu();
    QTRY_VERIFY(combo->menu()->isVisible());
    combo->hide();
    QVERIFY(!combo->menu()->isVisible());
}

void TestPopups::menuOffsets()
{
    CWindowMenu menu(Qt::Vertical);
    CButtonMenuItem *sub = menu.addSubMenu(17, Qt::RightEdge, Qt::AlignTop);
    QCOMPARE(sub->menuOffset(), QPoint(-3, 3));
    sub->setMenuOffset(5, 6);
    sub->applyStyle();
    QCOMPARE(sub->menuOffset(), QPoint(5, 6));
    CComboBase combo(18, QSizePolicy::Preferred, 1);
    QCOMPARE(combo.menuOffset(), QPoint(0, 0));
    QCOMPARE(combo.menu()->styleType(), 5);
}

UILIB_THEMED_TEST_MAIN(TestPopups)
#include "tst_popups.moc"
