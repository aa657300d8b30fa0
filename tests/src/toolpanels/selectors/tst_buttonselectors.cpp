/*
 * Checks the arrow size, shape type and z-index selectors through the check state of their buttons
 * and the signals they send. Each test builds its own selector in a shown window, so no state
 * passes from one test to another. The rule tested throughout is that a value set by code moves
 * the check mark silently, while a user's click also sends a signal. Check states are compared as
 * strings with one digit per button.
 */
#include "app/enums.h"
#include "toolpanels/selectors/arrowsizeselector.h"
#include "toolpanels/selectors/shapetypeselector.h"
#include "toolpanels/selectors/zindexselector.h"

#include "uilib/icons/cicon.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgettext.h"

#include "../../widgettest.h"

#include <QSignalSpy>
#include <QVBoxLayout>

// Lets a button pointer be stored in a QVariant, which is how QSignalSpy keeps the first argument
// of toggled().
Q_DECLARE_METATYPE(CButton *)

namespace {

// A selector in a shown window; its buttons in layout order.
template<typename Selector>
struct Fixture
{
    Fixture()
    {
        auto *layout = new QVBoxLayout(&window);
        selector = new Selector;
        // Adding the selector to the layout makes the window its parent, so the window deletes it.
        // The raw pointers kept here are valid as long as the fixture lives.
        layout->addWidget(selector);
        // The template keyword is required because the type of selector depends on the template
        // parameter.
        buttons = selector->template findChildren<CButton *>();
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("window not exposed");
    }

    // '1' for a checked button, '0' for the others.
    QString checked() const
    {
        // For three buttons with the last one checked the result is "001", so one comparison
        // covers both the checked button and the unchecked ones.
        QString s;
        for (CButton *b : buttons)
            s += b->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

    QWidget window;
    Selector *selector;
    QList<CButton *> buttons;
};

} // namespace

class TestButtonSelectors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<CButton *>(); }
    void arrowSizeAlwaysHasOneChecked_data();
    void arrowSizeAlwaysHasOneChecked();
    void arrowSizeUserChoice();
    void shapeTypeValues_data();
    void shapeTypeValues();
    void shapeTypeNoneThenUserPicksAgain();
    void captionsStayInLayout();
    void zIndexSteps();
};

void TestButtonSelectors::arrowSizeAlwaysHasOneChecked_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("checked");
    // A plain int is accepted like the enum, and a value that matches no size falls back to the
    // first button, so the group is never left without a check mark.
    QTest::newRow("big") << QVariant::fromValue(Enums::Big) << "001";
    QTest::newRow("medium as int") << QVariant(1) << "010";
    QTest::newRow("no such size") << QVariant(7) << "100";
    QTest::newRow("text") << QVariant(QStringLiteral("x")) << "100";
}

void TestButtonSelectors::arrowSizeAlwaysHasOneChecked()
{
    QFETCH(QVariant, value);
    QFETCH(QString, checked);
    Fixture<ArrowSizeSelector> f;
    QCOMPARE(f.buttons.size(), 3);
    QCOMPARE(f.checked(), QStringLiteral("100"));
    QSignalSpy spy(f.selector, &ArrowSizeSelector::valueChanged);
    f.selector->setValue(value);
    QCOMPARE(f.checked(), checked);
    // Runs the event loop briefly so that a signal sent with a delay would still be counted before
    // the spy is expected to be empty.
    QTest::qWait(10);
    QCOMPARE(spy.count(), 0);
}

void TestButtonSelectors::arrowSizeUserChoice()
{
    Fixture<ArrowSizeSelector> f;
    QSignalSpy spy(f.selector, &ArrowSizeSelector::valueChanged);
    WidgetTest::click(f.buttons.at(2));
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first(), QVariant::fromValue(Enums::Big));
    // The value and its type are checked apart: the payload has to be the enum itself, not just a
    // number equal to it.
    QCOMPARE(spy.first().first().userType(), qMetaTypeId<Enums::ArrowType>());
    QCOMPARE(f.checked(), QStringLiteral("001"));
    // The checked button stays checked when clicked again.
    WidgetTest::click(f.buttons.at(2));
    QTest::qWait(10);
    QCOMPARE(f.checked(), QStringLiteral("001"));
    // The repeated click is not a new choice, so no second signal may follow.
    QCOMPARE(spy.count(), 1);
}

void TestButtonSelectors::shapeTypeValues_data()
{
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("checked");
    QTest::newRow("star") << QVariant() << QVariant::fromValue(Enums::StarShape) << "0001";
    QTest::newRow("ellipse as int") << QVariant() << QVariant(4) << "0100";
    // Box and custom have no button of their own but are shown by the first and the third one.
    // None and unreadable text clear all four, where the arrow size selector would fall back to
    // its first button.
    QTest::newRow("box has no button") << QVariant(2) << QVariant::fromValue(Enums::BoxShape) << "1000";
    QTest::newRow("custom has no button") << QVariant(5) << QVariant::fromValue(Enums::CustomShape) << "0010";
    QTest::newRow("none") << QVariant(6) << QVariant::fromValue(Enums::None) << "0000";
    QTest::newRow("text") << QVariant(6) << QVariant(QStringLiteral("star")) << "0000";
}

void TestButtonSelectors::shapeTypeValues()
{
    QFETCH(QVariant, before);
    QFETCH(QVariant, value);
    QFETCH(QString, checked);
    Fixture<ShapeTypeSelector> f;
    QCOMPARE(f.checked(), QStringLiteral("0000"));
    // The earlier value is set before the spy exists. In the last two rows this checks that an
    // existing choice is really cleared, not just never made.
    f.selector->setValue(before);
    QSignalSpy spy(f.selector, &ShapeTypeSelector::toggled);
    f.selector->setValue(value);
    QCOMPARE(f.checked(), checked);
    QTest::qWait(10);
    QCOMPARE(spy.count(), 0);
}

void TestButtonSelectors::shapeTypeNoneThenUserPicksAgain()
{
    Fixture<ShapeTypeSelector> f;
    QSignalSpy spy(f.selector, &ShapeTypeSelector::toggled);
    CButton *star = f.buttons.at(3);
    WidgetTest::click(star);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<CButton *>(), star);
    QCOMPARE(spy.at(0).at(1), QVariant::fromValue(Enums::StarShape));

    // Clearing by code has to leave the star unchecked, or the next click would land on a checked
    // button and the same shape could not be picked again.
    f.selector->setValue(QVariant::fromValue(Enums::None));
    QCOMPARE(f.checked(), QStringLiteral("0000"));
    QTest::qWait(10);
    QCOMPARE(spy.count(), 1);

    WidgetTest::click(star);
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(1), QVariant::fromValue(Enums::StarShape));
    QCOMPARE(f.checked(), QStringLiteral("0001"));
}

void TestButtonSelectors::captionsStayInLayout()
{
    Fixture<ArrowSizeSelector> arrow;
    Fixture<ShapeTypeSelector> shape;
    // Both pointers are cast to the common base because the elements of a braced list in a
    // range-for must have one type.
    for (InterfaceSelector *selector : {static_cast<InterfaceSelector *>(arrow.selector),
                                        static_cast<InterfaceSelector *>(shape.selector)}) {
        auto *title = selector->findChild<CWidgetText *>();
        selector->setTitle(QStringLiteral("Размер"));
        QCOMPARE(title->text(), QStringLiteral("Размер"));
        selector->setTitle(QString());
        // An empty title must still take up its row, so visibility is checked separately from the
        // text.
        QVERIFY(title->isVisible());
        QVERIFY(title->text().isEmpty());
    }
}

void TestButtonSelectors::zIndexSteps()
{
    Fixture<ZIndexSelector> f;
    QCOMPARE(f.buttons.size(), 2);
    QCOMPARE(f.buttons.at(0)->text(), QStringLiteral("Назад"));
    QCOMPARE(f.buttons.at(1)->text(), QStringLiteral("Вперёд"));
    QCOMPARE(f.buttons.at(0)->icon()->path(), QStringLiteral(":/svg/toback.svg"));
    QSignalSpy spy(f.selector, &ZIndexSelector::valueChanged);
    // Waiting for each signal before the next click fixes the order of the records: the first is
    // backward, the second forward.
    WidgetTest::click(f.buttons.at(0));
    QTRY_COMPARE(spy.count(), 1);
    WidgetTest::click(f.buttons.at(1));
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).value<ZIndexSelector::Type>(), ZIndexSelector::BACKWARD);
    QCOMPARE(spy.at(1).at(0).value<ZIndexSelector::Type>(), ZIndexSelector::FORWARD);
    // It keeps no value.
    f.selector->setValue(3);
    QVERIFY(!f.selector->oldValue.isValid());
}

EDITOR_THEMED_TEST_MAIN(TestButtonSelectors)
#include "tst_buttonselectors.moc"
