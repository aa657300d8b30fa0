/*
 * Tests the modal run of CDialog: how it starts, what ends it and which result it returns. A test
 * queues its action with a timer and then calls exec, whose event loop fires the timer, so the
 * action acts on a running dialog. Results are button indices, with 0 for Escape, the title bar's
 * close button and a dialog destroyed during its run. Other tests cover the button row, showing
 * under a minimised or hidden parent, and a hook that can answer in place of the user.
 */
#include <QtTest>

#include <QGridLayout>

#include "../themedtestmain.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cpanel.h"
#include "uilib/windows/cdialog.h"
#include "uilib/windows/ctitlebar.h"

namespace {

// Makes a button labelled with its index and hands it to the dialog. The returned pointer lets a
// test click it or find it in the layout.
CButton *addButton(CDialog &dialog, int index, bool isDefault, bool atFront = false)
{
    auto *button = new CButton(-1);
    button->setText(QString::number(index));
    button->setFixedSize(60, 24);
    dialog.addButton(index, button, isDefault, atFront);
    return button;
}

// Runs f once the dialog's loop is up.
template<class F>
void later(F f, int ms = 0)
{
    // Even with 0 ms the function does not run here but on the next turn of an event loop. It must
    // therefore be queued before exec, which blocks until the dialog ends.
    QTimer::singleShot(ms, f);
}

// A user's click on the button, as the button reports it.
void click(CButton *button)
{
    // Emits the signal directly, so the button needs no mouse event, focus or position on screen.
    emit button->clicked();
}

} // namespace

class TestDialog : public QObject
{
    Q_OBJECT

private slots:
    void widgetTree();
    void keys_data();
    void keys();
    void closeGivesStartResult();
    void buttonsFinishWithTheirIndex();
    void duplicateIndices();
    void firstDefaultWins();
    void buttonOrder();
    void noBoxLayoutNoButton();
    void deleteOnClose();
    void destroyedDuringExec();
    void execWhileRunning();
    void minimisedParent();
    void minimiseOptionKeepsWaiting();
    void execAnswerSeam();
};

void TestDialog::widgetTree()
{
    CDialog dialog(nullptr);
    QCOMPARE(dialog.styleType(), 1);
    // Both bits, 0x01 and 0x10, must be set. Other option bits are left open.
    QCOMPARE(dialog.options() & 0x11, 0x11);
    QCOMPARE(dialog.windowModality(), Qt::WindowModal);
    QVERIFY(dialog.titleBar());
    QCOMPARE(dialog.contentPanel()->parentWidget(), dialog.contentWidget());
    QCOMPARE(dialog.buttonPanel()->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(dialog.buttonLayout()->count(), 1); // the stretch
    // With no button added there is no default, and the call gives null.
    QVERIFY(!dialog.defaultButton());
}

void TestDialog::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("withDefault");
    QTest::addColumn<int>("result");
    // Escape gives 0 even though button 2 is the default.
    QTest::newRow("escape") << int(Qt::Key_Escape) << true << 0;
    QTest::newRow("return") << int(Qt::Key_Return) << true << 2;
    QTest::newRow("enter") << int(Qt::Key_Enter) << true << 2;
    // Without a default Return does nothing; Escape then ends the run.
    QTest::newRow("return without default") << int(Qt::Key_Return) << false << 0;
}

void TestDialog::keys()
{
    QFETCH(int, key);
    QFETCH(bool, withDefault);
    QFETCH(int, result);

    CDialog dialog(nullptr);
    addButton(dialog, 1, false);
    addButton(dialog, 2, withDefault);
    bool stillOpen = false;
    later([&] {
        QTest::keyClick(&dialog, Qt::Key(key));
        stillOpen = dialog.isVisible();
        // If the key did not end the run, Escape does. Otherwise exec would never return in the
        // row without a default.
        if (stillOpen)
            QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QCOMPARE(dialog.exec(CWindow::CenteredOnParent), result);
    // In every row with a default the first key closes the dialog. Only the row without one leaves
    // it open.
    QCOMPARE(stillOpen, !withDefault);
    QVERIFY(!dialog.isVisible());
}

void TestDialog::closeGivesStartResult()
{
    CDialog dialog(nullptr);
    addButton(dialog, 3, true);
    // Button 4 of the title bar is the one whose click ends the run with 0.
    CButton *close = dialog.titleBar()->button(4);
    QVERIFY(close);
    later([&] { emit close->clicked(); });
    QCOMPARE(dialog.exec(CWindow::CenteredOnParent), 0);
    QVERIFY(!dialog.isVisible());

    // An index stored before the close stays.
    later([&] {
        // The qualified name calls CDialog's own done, past any override. The same dialog runs a
        // second time here and returns 3, so the 0 of the first run does not stick.
        dialog.CDialog::done(3);
    });
    QCOMPARE(dialog.exec(CWindow::NoChange), 3);
}

void TestDialog::buttonsFinishWithTheirIndex()
{
    CDialog dialog(nullptr);
    CButton *one = addButton(dialog, 1, false);
    addButton(dialog, 2, true);
    // The index is kept on the button itself as a dynamic property.
    QCOMPARE(one->property("KESHPROP_ButtonIndex").toInt(), 1);
    later([&] { click(one); });
    QCOMPARE(dialog.exec(CWindow::CenteredOnParent), 1);
}

void TestDialog::duplicateIndices()
{
    CDialog dialog(nullptr);
    CButton *first = addButton(dialog, 4, false);
    CButton *second = addButton(dialog, 4, false);
    // Lookup by index finds the button added last, but the first stays in the row: the stretch and
    // two buttons make 3 items. Both still finish with 4.
    QCOMPARE(dialog.button(4), second);
    QCOMPARE(dialog.buttonLayout()->count(), 3);
    later([&] { click(first); });
    QCOMPARE(dialog.exec(CWindow::CenteredOnParent), 4);
    later([&] { click(second); });
    QCOMPARE(dialog.exec(CWindow::CenteredOnParent), 4);
}

void TestDialog::firstDefaultWins()
{
    CDialog dialog(nullptr);
    addButton(dialog, 0, true); // index 0 cannot be the default
    CButton *zero = qobject_cast<CButton *>(dialog.button(0));
    // The call still returns button 0 while no other default exists. Button 2 then takes its
    // place, and button 3 comes too late to replace it.
    QCOMPARE(dialog.defaultButton(), zero);
    CButton *two = addButton(dialog, 2, true);
    addButton(dialog, 3, true);
    QCOMPARE(dialog.defaultButton(), two);
    later([&] { QTest::keyClick(&dialog, Qt::Key_Return); });
    QCOMPARE(dialog.exec(CWindow::CenteredOnParent), 2);
}

void TestDialog::buttonOrder()
{
    // Buttons added at the front are inserted before what is already there, so the latest is
    // leftmost. Adding 1 and 2 normally and then 3 and 4 at the front gives 4, 3, stretch, 1, 2.
    CDialog dialog(nullptr);
    CButton *right1 = addButton(dialog, 1, false);
    CButton *right2 = addButton(dialog, 2, false);
    CButton *left1 = addButton(dialog, 3, false, true);
    CButton *left2 = addButton(dialog, 4, false, true);
    QBoxLayout *row = dialog.buttonLayout();
    QCOMPARE(row->itemAt(0)->widget(), left2);
    QCOMPARE(row->itemAt(1)->widget(), left1);
    QVERIFY(row->itemAt(2)->spacerItem());
    QCOMPARE(row->itemAt(3)->widget(), right1);
    QCOMPARE(row->itemAt(4)->widget(), right2);
}

void TestDialog::noBoxLayoutNoButton()
{
    CDialog dialog(nullptr);
    // The old layout has to go first, because a widget does not accept a second one.
    delete dialog.buttonPanel()->layout();
    new QGridLayout(dialog.buttonPanel());
    // The button lives on the stack, which works only because the dialog refuses it and does not
    // take it over.
    CButton button(-1);
    QCOMPARE(dialog.addButton(1, &button, true, false), nullptr);
    // A refused button must be left unmarked.
    QVERIFY(!button.property("KESHPROP_ButtonIndex").isValid());
    QCOMPARE(dialog.button(1), nullptr);
}

void TestDialog::deleteOnClose()
{
    // The dialog is on the heap because it deletes itself. The QPointer turns null when that
    // happens.
    QPointer<CDialog> dialog = new CDialog(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    CButton *button = addButton(*dialog, 2, true);
    later([&] {
        // Closing does not delete it while exec runs.
        click(button);
    });
    // The result must outlive the dialog: exec returns 2, and on the next line the object is
    // already gone.
    QCOMPARE(dialog->exec(CWindow::CenteredOnParent), 2);
    QVERIFY(!dialog);
}

void TestDialog::destroyedDuringExec()
{
    QPointer<CDialog> dialog = new CDialog(nullptr);
    addButton(*dialog, 1, true);
    // Deletes the dialog while its exec is still on the call stack. The call must then return 0
    // without touching the dead object.
    later([&] { delete dialog.data(); });
    QCOMPARE(dialog->exec(CWindow::CenteredOnParent), 0);
    QVERIFY(!dialog);
}

void TestDialog::execWhileRunning()
{
    CDialog dialog(nullptr);
    addButton(dialog, 1, true);
    // Starts at -1, so that a 0 at the end proves the inner call returned.
    int nested = -1;
    later([&] {
        // The inner call must return at once. Otherwise the Return key below would not be sent and
        // the outer run would not end.
        nested = dialog.exec(CWindow::CenteredOnParent);
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    QCOMPARE(dialog.exec(CWindow::CenteredOnParent), 1);
    QCOMPARE(nested, 0);
}

void TestDialog::minimisedParent()
{
    CWindow parent(-1, 0x03, nullptr, CWindow::Not_Set, false, QString());
    parent.setGeometry(200, 150, 600, 400);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    parent.showMinimized();
    QVERIFY(parent.isMinimized());

    CDialog dialog(&parent);
    dialog.resize(200, 100);
    // Under a minimised parent the call only notes that the dialog is wanted, and the dialog stays
    // hidden.
    dialog.showDialog(CWindow::CursorPos);
    QVERIFY(!dialog.isVisible());
    QCoreApplication::processEvents();
    // With no window manager the server can hand the parent back at once,
    // and then the dialog rightly follows it.
    if (parent.isMinimized())
        QVERIFY(!dialog.isVisible());

    // The parent comes back: the dialog follows, centred on it.
    parent.hide();
    parent.showNormal();
    QTRY_VERIFY(dialog.isVisible());
    // It is centred on the parent although the call asked for the cursor position.
    QCOMPARE(dialog.geometry().center(), parent.geometry().center());

    // A hidden parent defers as well, and a hide drops the wait.
    dialog.hide();
    parent.hide();
    dialog.showDialog(CWindow::NoChange);
    // Hiding while the show is still waiting cancels it, so the parent's return below must not
    // bring the dialog up.
    dialog.hide();
    parent.show();
    // Gives a show that was still queued the chance to happen before the check.
    QCoreApplication::processEvents();
    QVERIFY(!dialog.isVisible());
}

void TestDialog::minimiseOptionKeepsWaiting()
{
    CDialog dialog(-1, 0x04, nullptr, CWindow::Not_Set, false);
    CButton *button = addButton(dialog, 2, true);
    bool waited = false;
    later([&] {
        dialog.showMinimized();
        // The hide that comes with minimising on some systems.
        QHideEvent hide;
        // Delivered directly, so the dialog has handled it before the wait begins.
        QApplication::sendEvent(&dialog, &hide);
        // Time passes while minimised. The run must go on, so that the click after the restore
        // still decides the result.
        QTest::qWait(50);
        waited = true;
        dialog.showNormal();
        QTRY_VERIFY(dialog.isVisible());
        click(button);
    });
    QCOMPARE(dialog.exec(CWindow::CenteredOnParent), 2);
    QVERIFY(waited);
}

void TestDialog::execAnswerSeam()
{
    QList<CDialog *> asked;
    bool shownWhenAsked = true;
    // The hook is static and applies to each CDialog until it is replaced. It is asked before the
    // dialog is shown, and an answer of 0 or more becomes the result. This one captures locals by
    // reference, so it must not outlive the test.
    CDialog::setExecAnswer([&](CDialog *dialog) {
        asked << dialog;
        shownWhenAsked = dialog->isVisible();
        return 2;
    });
    CDialog dialog(nullptr);
    addButton(dialog, 2, true);
    QCOMPARE(dialog.exec(CWindow::CenteredOnParent), 2);
    // Asked exactly once, and with this dialog.
    QCOMPARE(asked, QList<CDialog *>({&dialog}));
    QVERIFY(!shownWhenAsked);
    QVERIFY(!dialog.isVisible());

    // An answered dialog that deletes itself on close still goes.
    QPointer<CDialog> heap = new CDialog(nullptr);
    heap->setAttribute(Qt::WA_DeleteOnClose);
    // No button 2 was added here, so the answer is returned as given.
    QCOMPARE(heap->exec(CWindow::CenteredOnParent), 2);
    QVERIFY(!heap);

    // A negative answer runs the dialog: here it takes the queued key.
    CDialog::setExecAnswer([](CDialog *dialog) {
        // Queued before the loop starts, so the key arrives once the dialog runs.
        later([dialog] { QTest::keyClick(dialog, Qt::Key_Return); });
        return -1;
    });
    QCOMPARE(dialog.exec(CWindow::CenteredOnParent), 2);

    // Removes the hook, so that the last run is ended by the user's key alone. With the hook still
    // set, its queued Return would be sent as well.
    CDialog::setExecAnswer(nullptr);
    later([&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QCOMPARE(dialog.exec(CWindow::CenteredOnParent), 0);
}

UILIB_THEMED_TEST_MAIN(TestDialog)
#include "tst_cdialog.moc"
