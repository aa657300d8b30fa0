/*
 * Drives small panel widgets through windows and input events: a folding box, a spin box that
 * gives up focus, a button that trades its text for a tool tip, and a question whose answer can be
 * remembered. init() gives the application a fresh settings file before each test and cleanup()
 * takes it away again, so no remembered answer leaks into the next test. The question is tested
 * through a callback that receives the dialog, inspects it, may tick its box and returns the
 * answer. Tests that depend on focus or on pointer events wait until their window is active or
 * exposed.
 */
#include "app/settingsprovider.h"
#include "toolpanels/widgets/expandablebox.h"
#include "toolpanels/widgets/notificationwidget.h"
#include "toolpanels/widgets/pespinbox.h"
#include "toolpanels/widgets/shrinkablebutton.h"
#include "uilib/application/capplicaiton.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgettext.h"

#include "../panelparts.h"

#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

namespace {

// A user's click: the pointer comes over the widget first.
void clickOn(QWidget *widget)
{
    // The native window exists once the widget's window has been shown, so this helper needs a
    // shown widget.
    QWindow *window = widget->window()->windowHandle();
    // The events go to the window, so the point is given in its coordinates and Qt finds the
    // widget beneath it.
    const QPoint at = widget->mapTo(widget->window(), widget->rect().center());
    QTest::mouseMove(window, at);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

QString buttonText(CDialog *dialog, int index)
{
    // A missing button or one of another class gives a readable text, so the list comparison fails
    // with a message instead of a crash.
    auto *button = qobject_cast<CButton *>(dialog->button(index));
    return button ? button->text() : QString("<none>");
}

// Asks with fixed texts. The result counts the buttons in the order of their texts: 1 cancels, 2
// saves under another name, 3 saves into the file; 0 means that the dialog was closed.
int ask(const QString &key = "showDialogSaveFile")
{
    // QLatin1String only points at its bytes. The temporary from toLatin1() lives to the end of
    // this full expression, so it outlasts the call.
    return NotificationWidget::askRemembered(nullptr, "Изменения перезапишут оригинальный файл.", "Отмена",
                                             "Сохранить как…", "Сохранить в исходный файл",
                                             QLatin1String(key.toLatin1()), "Больше не показывать");
}

// What the box looked like when it was asked.
struct Seen
{
    // Stays 0 when a remembered answer makes the dialog unnecessary.
    int times = 0;
    QString message;
    QStringList buttons;
    bool secondShown = false;
    QString checkText;
    bool checkShown = false;
};

} // namespace

class TestEditorWidgets : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void expandableBoxFolds();
    void spinBoxGivesUpFocus_data();
    void spinBoxGivesUpFocus();
    void spinBoxLosesFocusOnClickElsewhere();
    void spinBoxTakesTheWheelOnlyWithFocus();
    void shrinkableButton();
    void askRemembered_data();
    void askRemembered();
    void askRememberedTakesReturn();

private:
    // Held as a member because the folder is deleted together with this object, and the settings
    // file lies in it for the whole test.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsProvider> m_settings;
};

void TestEditorWidgets::init()
{
    m_dir.reset(new QTemporaryDir);
    m_settings.reset(new SettingsProvider(m_dir->filePath("settings.ini"), QSettings::IniFormat));
    // The application gets a plain pointer while m_settings stays the owner, so the pointer has to
    // be withdrawn before the object goes.
    static_cast<CApplicaiton *>(QCoreApplication::instance())->setSettings(m_settings.get());
}

// Runs after each test function and each data row, failed ones included. The callback may refer to
// locals of a test that has ended, so it is removed; the application's pointer is cleared before
// reset() deletes the settings behind it.
void TestEditorWidgets::cleanup()
{
    CDialog::setExecAnswer(nullptr);
    static_cast<CApplicaiton *>(QCoreApplication::instance())->setSettings(nullptr);
    m_settings.reset();
}

void TestEditorWidgets::expandableBoxFolds()
{
    ExpandableBox box;
    box.setTitle("Свет");
    auto *slider = new QWidget;
    slider->setMinimumHeight(30);
    box.addWidget(slider);
    // These margins apply inside the content, not around the box: the slider is expected at (12,
    // 16) within its container.
    box.setContentsMargins(QMargins(12, 16, 12, 16));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    auto *header = childOfStyle<CButton>(&box, 1050);
    QVERIFY(header);
    QCOMPARE(header->text(), QString("Свет"));
    // The box puts added widgets into an inner container, which is reached here through the
    // slider's parent.
    QWidget *content = slider->parentWidget();
    QCOMPARE(content->parentWidget(), &box);
    QCOMPARE(box.borderRadius(), CornerRadii(4));
    QCOMPARE(box.borderWidths(), QMargins(1, 1, 1, 1));
    QVERIFY(header->isChecked());
    QVERIFY(content->isVisible());
    // Open, the header has two corners of radius 4 and two square ones; folded, it is rounded by 4
    // throughout.
    QCOMPARE(header->borderRadius(), CornerRadii(4, 4, 0, 0));
    const QRect placed = slider->geometry();
    QCOMPARE(placed.topLeft(), QPoint(12, 16));

    clickOn(header);
    // The QTRY macros keep events running while they wait, so the test does not depend on how soon
    // folding ends.
    QTRY_VERIFY(!header->isChecked());
    QTRY_VERIFY(!content->isVisible());
    QCOMPARE(header->borderRadius(), CornerRadii(4));

    clickOn(header);
    QTRY_VERIFY(content->isVisible());
    QCOMPARE(header->borderRadius(), CornerRadii(4, 4, 0, 0));
    // Folding and unfolding must bring back the same margins and the same slider position as
    // before the first click.
    QCOMPARE(content->layout()->contentsMargins(), QMargins(12, 16, 12, 16));
    QTRY_COMPARE(slider->geometry().topLeft(), placed.topLeft());
}

void TestEditorWidgets::spinBoxGivesUpFocus_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("enter") << int(Qt::Key_Return);
    QTest::newRow("keypad enter") << int(Qt::Key_Enter);
    QTest::newRow("escape") << int(Qt::Key_Escape);
}

void TestEditorWidgets::spinBoxGivesUpFocus()
{
    QFETCH(int, key);
    QWidget window;
    auto *box = new PESpinBox(-1, &window);
    box->setRange(0, 1000);
    // Another widget that accepts focus. The test asks just that the box lets go, not that this
    // one receives the focus.
    auto *other = new QLineEdit(&window);
    other->move(0, 60);
    window.show();
    // hasFocus() is true only inside the active window, so the checks below would fail without
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Both signals are watched to show that the box uses up the key itself: focus goes, yet
    // neither signal is emitted.
    QSignalSpy enter(box, &CSpinBox::enterPressed);
    QSignalSpy escape(box, &CSpinBox::escPressed);
    QSignalSpy values(box, QOverload<int>::of(&QSpinBox::valueChanged));
    box->setFocus();
    QVERIFY(box->hasFocus());
    // With the old text selected, typing replaces it. Otherwise "42" could land beside the initial
    // 0 and read as 420.
    box->selectAll();
    QTest::keyClicks(box, "42");
    QTest::keyClick(box, Qt::Key(key));
    QVERIFY(!box->hasFocus());
    // Escape keeps the typed number just as the two enter keys do; it does not restore the old
    // value.
    QCOMPARE(box->value(), 42);
    QVERIFY(!values.isEmpty());
    QCOMPARE(enter.count(), 0);
    QCOMPARE(escape.count(), 0);
}

void TestEditorWidgets::spinBoxLosesFocusOnClickElsewhere()
{
    QWidget window;
    window.resize(300, 200);
    auto *box = new PESpinBox(-1, &window);
    box->setGeometry(10, 10, 100, 30);
    auto *plain = new QWidget(&window); // takes no focus itself
    plain->setGeometry(150, 10, 100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    box->setFocus();
    QVERIFY(box->hasFocus());
    // The point lies in the plain widget, which covers 150 to 249 across and 10 to 109 down. That
    // widget has no focus policy, so Qt's ordinary click handling would leave the focus in the
    // box.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 50));
    QVERIFY(!box->hasFocus());
}

void TestEditorWidgets::spinBoxTakesTheWheelOnlyWithFocus()
{
    // A field in a panel taller than its scroll area, as the side bar holds it.
    QScrollArea area;
    area.resize(200, 150);
    auto *panel = new QWidget;
    // 600 pixels of panel in an area 150 high leave room to scroll, so a wheel event that the box
    // passes on shows in the scroll bar.
    panel->resize(180, 600);
    auto *box = new PESpinBox(-1, panel);
    box->setRange(1, 10000);
    box->setValue(437);
    box->setGeometry(10, 40, 100, 30);
    // The area takes ownership of the panel, and the box goes with it as the panel's child.
    area.setWidget(panel);
    area.show();
    QVERIFY(QTest::qWaitForWindowActive(&area));
    // Keeps the focus out of the box for the first half of the test.
    area.setFocus();
    QLineEdit *field = box->findChild<QLineEdit *>();
    QVERIFY(field);
    // The wheel as the window system sends it: to the widget under the
    // pointer, the field's text, and on to its parents while none takes it.
    const auto wheel = [field, &area] {
        // Worked out at each call, since scrolling moves the field within the area.
        const QPoint at = field->mapTo(&area, field->rect().center());
        // The angle of -120 is one notch downwards; the empty point before it means that there is
        // no pixel distance.
        QWindowSystemInterface::handleWheelEvent(area.windowHandle(), at, area.mapToGlobal(at), QPoint(),
                                                 QPoint(0, -120));
        // Delivers the events that the window system interface has queued.
        QCoreApplication::processEvents();
    };

    // A box that took these notches without focus would fall from 437 to 432. It has to stay put
    // while the area scrolls.
    for (int notch = 0; notch < 5; ++notch)
        wheel();
    QCOMPARE(box->value(), 437);
    QVERIFY(!box->hasFocus());
    QVERIFY(area.verticalScrollBar()->value() > 0);

    // Back to the top, so that any scrolling by the next notch would show as a value above 0.
    area.verticalScrollBar()->setValue(0);
    box->setFocus();
    wheel();
    // With focus the box takes the notch, 437 - 1 = 436, and does not pass it on, so the area
    // stays still.
    QCOMPARE(box->value(), 436);
    QCOMPARE(area.verticalScrollBar()->value(), 0);
}

void TestEditorWidgets::shrinkableButton()
{
    const QSize fullSize = CStyle::current()->size(0);
    ShrinkableButton button(-1, ":/uilib/close-10.svg");
    // The tiny minimum lets a layout squeeze the button below its full size.
    QCOMPARE(button.minimumSize(), QSize(1, 1));
    QVERIFY(!button.isShrunk());
    QCOMPARE(button.fullTextWidth(), 0);

    button.setFullText("Сохранить");
    QCOMPARE(button.text(), QString("Сохранить"));
    QVERIFY(button.toolTip().isEmpty());
    QCOMPARE(button.sizeHint(), fullSize);
    const int saveWidth = button.fullTextWidth();
    QVERIFY(saveWidth > 0);

    // Shrinking moves the text into the tool tip, where the user can still read it; growing back
    // restores the text and empties the tip.
    button.setShrunk(true);
    QVERIFY(button.text().isEmpty());
    QCOMPARE(button.toolTip(), QString("Сохранить"));
    QVERIFY(button.sizeHint().height() >= fullSize.height());
    // Compared with the width of the text alone, so the hint cannot still have room for the text
    // in it.
    QVERIFY(button.sizeHint().width() < saveWidth);

    // A theme change keeps the minimum the bar may shrink it to.
    button.applyStyle();
    QCOMPARE(button.minimumSize(), QSize(1, 1));

    button.setShrunk(false);
    QCOMPARE(button.text(), QString("Сохранить"));
    QVERIFY(button.toolTip().isEmpty());

    ShrinkableButton longer(-1, ":/uilib/close-10.svg");
    longer.setFullText("Сохранить коллаж");
    QVERIFY(longer.fullTextWidth() > saveWidth);
}

void TestEditorWidgets::askRemembered_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<QVariant>("storedAfter");
    QTest::addColumn<bool>("askedAgain");

    // An invalid value means that the key is absent, both before and after the question.
    const QVariant none;
    QTest::newRow("ticked, save into the file") << none << true << 3 << 3 << QVariant(3) << false;
    QTest::newRow("ticked, save as") << none << true << 2 << 2 << QVariant(2) << false;
    // Cancelling and closing are not stored even with the box ticked, since a remembered refusal
    // would silently stop later saves.
    QTest::newRow("ticked, cancel") << none << true << 1 << 1 << none << true;
    QTest::newRow("ticked, closed") << none << true << 0 << 0 << none << true;
    QTest::newRow("not ticked") << none << false << 3 << 3 << none << true;
    // The stored 3 comes back without a dialog. The answer -1 marks this row as one in which the
    // callback must not run.
    QTest::newRow("remembered") << QVariant(3) << false << -1 << 3 << QVariant(3) << false;
    // 5 is none of the dialog's answers, so the question is asked, and the stored value is left as
    // it was because nothing is ticked.
    QTest::newRow("foreign number asks") << QVariant(5) << false << 1 << 1 << QVariant(5) << true;
    // A stored 1 does not count as an answer either; here the ticked 2 then takes its place.
    QTest::newRow("remembered cancel asks") << QVariant(1) << true << 2 << 2 << QVariant(2) << false;
    QTest::newRow("text asks") << QVariant("yes") << false << 0 << 0 << QVariant("yes") << true;
}

void TestEditorWidgets::askRemembered()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, tick);
    QFETCH(int, answer);
    QFETCH(int, result);
    QFETCH(QVariant, storedAfter);
    QFETCH(bool, askedAgain);

    if (stored.isValid())
        m_settings->setValue("showDialogSaveFile", stored);
    Seen seen;
    // The callback captures by reference, so it sees the changes made to tick and answer before
    // the second question.
    CDialog::setExecAnswer([&](CDialog *dialog) {
        ++seen.times;
        seen.message = childOfStyle<CWidgetText>(dialog, 1073)->text();
        for (int i = 1; i <= 3; ++i)
            seen.buttons << buttonText(dialog, i);
        // isHidden() tells about the button's own state; isVisible() would also be false while its
        // dialog is not on screen.
        seen.secondShown = !dialog->button(2)->isHidden();
        auto *check = childOfStyle<CButton>(dialog, 15);
        seen.checkText = check->text();
        seen.checkShown = !check->parentWidget()->isHidden();
        if (tick)
            check->setChecked(true);
        return answer;
    });

    QCOMPARE(ask(), result);
    QCOMPARE(seen.times, answer < 0 ? 0 : 1);
    // Without a dialog nothing was recorded, and these comparisons would fail on empty values.
    if (seen.times) {
        QCOMPARE(seen.message, QString("Изменения перезапишут оригинальный файл."));
        QCOMPARE(seen.buttons, QStringList({"Отмена", "Сохранить как…", "Сохранить в исходный файл"}));
        QVERIFY(seen.secondShown);
        QCOMPARE(seen.checkText, QString("Больше не показывать"));
        QVERIFY(seen.checkShown);
    }
    QCOMPARE(m_settings->value("showDialogSaveFile"), storedAfter);
    // The other key is a question of its own.
    QVERIFY(!m_settings->contains("showDialogSaveOriginalFile"));

    const int before = seen.times;
    // The second question is answered with an unticked cancel. A row that asks again therefore
    // returns 1, while "ticked, save as" returns its stored 2 and the counter does not move.
    tick = false;
    answer = 1;
    const int again = ask();
    QCOMPARE(seen.times - before, askedAgain ? 1 : 0);
    QCOMPARE(again, askedAgain ? 1 : storedAfter.toInt());
}

// Return has to pick the third button. The result is 3 although the callback returns -1, so that
// number is not taken as an answer and the key press decides.
void TestEditorWidgets::askRememberedTakesReturn()
{
    CDialog::setExecAnswer([](CDialog *dialog) {
        // The zero timer holds the key press back until events are processed, after the callback
        // has returned. With the dialog as context, the press is dropped if the dialog is gone by
        // then.
        QTimer::singleShot(0, dialog, [dialog] { QTest::keyClick(dialog, Qt::Key_Return); });
        return -1;
    });
    QCOMPARE(ask(), 3);
    QVERIFY(!m_settings->contains("showDialogSaveFile"));
}

// Written out because init() and cleanup() cast the application object to CApplicaiton; QTEST_MAIN
// would create another class and make that cast invalid.
int main(int argc, char **argv)
{
    CApplicaiton app(argc, argv);
    TestEditorWidgets test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_editorwidgets.moc"
