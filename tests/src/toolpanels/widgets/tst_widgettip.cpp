/*
 * Checks a tool tip window of which one exists at a time: what it shows, where it stands and which
 * events remove it. init() builds a bar with one button that has a hot key and one that has none,
 * and the tests call showFor() directly and send wheel and leave events to the buttons. A tip
 * deletes itself after such events, so those tests hold it in a QPointer, which turns null with
 * it. cleanup() deletes a tip that is left over, then the bar.
 */
#include "app/hotkey.h"
#include "toolpanels/widgets/widgettip.h"
#include "uilib/application/capplicaiton.h"
#include "uilib/widgets/cwidgettext.h"

#include <QPointer>
#include <QPushButton>
#include <QWheelEvent>
#include <QtTest>

namespace {

// Returns null when the tip has no label of that style. The tests below look up the tip's text
// under 1084 and its hot key under 1085.
CWidgetText *label(WidgetTip *tip, int styleType)
{
    for (CWidgetText *child : tip->findChildren<CWidgetText *>()) {
        if (child->styleType() == styleType)
            return child;
    }
    return nullptr;
}

} // namespace

class TestWidgetTip : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void oneTipAtATime();
    void showsTextAndHotKeyBelowTheWidget();
    void widthFollowsText();
    void widgetWithoutTipStaysHidden();
    void wheelRemovesTip();
    void leaveRemovesTipLater();

private:
    // Made anew for each test and deleted by hand; the buttons are its children and go with it.
    QWidget *m_bar = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_plain = nullptr;
};

void TestWidgetTip::init()
{
    m_bar = new QWidget;
    m_bar->setGeometry(200, 200, 400, 80);
    m_save = new QPushButton("save", m_bar);
    m_save->setGeometry(20, 10, 60, 40);
    m_save->setToolTip("Сохранить");
    // The hot key is handed over as a dynamic property holding a number, which the tip shows as
    // "Ctrl+S".
    m_save->setProperty("Shortcut", int(HotKey::KI_Save));
    m_plain = new QPushButton("plain", m_bar);
    m_plain->setGeometry(120, 10, 60, 40);
    m_plain->setToolTip("Отменить");
    m_bar->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_bar));
}

void TestWidgetTip::cleanup()
{
    // instance() is null once a tip has closed itself, and deleting null does nothing. The tip
    // goes first, while the bar given to its constructor still exists.
    delete WidgetTip::instance();
    delete m_bar;
}

void TestWidgetTip::oneTipAtATime()
{
    QVERIFY(!WidgetTip::instance());
    QPointer<WidgetTip> first = new WidgetTip(1001, m_bar);
    QCOMPARE(WidgetTip::instance(), first.data());
    auto *second = new WidgetTip(1001, m_bar);
    // The first tip is already gone when the second constructor returns, without a turn of the
    // event loop.
    QVERIFY(!first);
    QCOMPARE(WidgetTip::instance(), second);
    delete second;
    QVERIFY(!WidgetTip::instance());
}

void TestWidgetTip::showsTextAndHotKeyBelowTheWidget()
{
    auto *tip = new WidgetTip(1001, m_bar);
    tip->showFor(m_save);
    QVERIFY(tip->isVisible());
    QCOMPARE(label(tip, 1084)->text(), QString("Сохранить"));
    CWidgetText *keys = label(tip, 1085);
    QVERIFY(keys->isVisible());
    QCOMPARE(keys->text(), QString("Ctrl+S"));

    const QSize size = tip->size();
    QCOMPARE(size, tip->sizeHint());
    const QPoint centre = m_save->mapToGlobal(m_save->rect().center());
    const int bottom = m_save->mapToGlobal(m_save->rect().bottomLeft()).y();
    // The tip is centred under the button and starts at its last pixel row. With the bar at (200,
    // 200), the centre is 200 + 20 + 29 = 249 and the bottom 200 + 10 + 39 = 249, so a tip 100
    // wide stands at (199, 249).
    QCOMPARE(tip->pos(), QPoint(centre.x() - size.width() / 2, bottom));

    // Moving on to a button without a hot key.
    tip->showFor(m_plain);
    QVERIFY(tip->isVisible());
    QCOMPARE(label(tip, 1084)->text(), QString("Отменить"));
    QVERIFY(!keys->isVisible());
}

void TestWidgetTip::widthFollowsText()
{
    auto *tip = new WidgetTip(1001, m_bar);
    tip->showFor(m_plain);
    const int shortWidth = tip->width();
    // An invalid value removes the property, so that the two widths compared differ by the text
    // alone.
    m_save->setProperty("Shortcut", QVariant());
    m_save->setToolTip("Сохранить изображение в выбранном формате");
    tip->showFor(m_save);
    QVERIFY(!label(tip, 1085)->isVisible());
    QVERIFY(tip->width() > shortWidth);
}

void TestWidgetTip::widgetWithoutTipStaysHidden()
{
    auto *tip = new WidgetTip(1001, m_bar);
    m_plain->setToolTip(QString());
    tip->showFor(m_plain);
    QVERIFY(!tip->isVisible());
    // Remembered: the tip given later is not shown for the same widget.
    m_plain->setToolTip("Отменить");
    tip->showFor(m_plain);
    QVERIFY(!tip->isVisible());
    // What is remembered concerns the last widget; a different one is looked at afresh.
    tip->showFor(m_save);
    QVERIFY(tip->isVisible());
}

void TestWidgetTip::wheelRemovesTip()
{
    QPointer<WidgetTip> tip = new WidgetTip(1001, m_bar);
    tip->showFor(m_save);
    QWheelEvent wheel(QPointF(5, 5), m_bar->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // The wheel goes to the other button, not to the one the tip belongs to, and still removes the
    // tip.
    QApplication::sendEvent(m_plain, &wheel);
    QTRY_VERIFY(!tip);
    QVERIFY(!WidgetTip::instance());
}

void TestWidgetTip::leaveRemovesTipLater()
{
    QPointer<WidgetTip> tip = new WidgetTip(1001, m_bar);
    tip->showFor(m_save);
    QEvent leave(QEvent::Leave);
    QElapsedTimer clock;
    clock.start();
    QApplication::sendEvent(m_save, &leave);
    QCoreApplication::processEvents();
    // One round of events after the leave must not close the tip yet.
    QVERIFY(tip);
    QTRY_VERIFY(!tip);
    // The clock was started before the leave event, so it covers the whole delay.
    QVERIFY(clock.elapsed() >= 300);

    // Showing for the next button stops a pending close.
    tip = new WidgetTip(1001, m_bar);
    tip->showFor(m_save);
    QApplication::sendEvent(m_save, &leave);
    tip->showFor(m_plain);
    // Longer than the delay of about 300 ms, so a close still pending from the first button would
    // have happened by now.
    QTest::qWait(500);
    QVERIFY(tip);
    QVERIFY(tip->isVisible());
}

int main(int argc, char **argv)
{
    CApplicaiton app(argc, argv);
    TestWidgetTip test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_widgettip.moc"
