/*
 * Checks both directions of ShadowSelector: a packed Shadow::Data becomes a switch, a checked
 * kind, an opacity in percent and a size, and a user's change comes back through valueChanged. The
 * blur radius selects the kind: 16 is Soft, 8 is Standard and 0 is Retro. Fixture::shown()
 * flattens the widgets into one string for comparison, while reported() unpacks the last signal.
 * Loading with setValue must stay silent, and reports are awaited with the event loop running.
 */
#include "app/properties.h"
#include "document/shadow.h"
#include "toolpanels/selectors/intselector.h"
#include "toolpanels/selectors/shadowselector.h"

#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cspinbox.h"
#include "uilib/widgets/cwidgettext.h"

#include "../../widgettest.h"

#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

// One offset fills both axes because the selector has a single size number. Opacity is a fraction
// here and a percentage in the selector, so 0.5 is shown as 50.
Shadow::Data shadow(bool enabled, int radius, double opacity, double offset)
{
    Shadow::Data data;
    data.enabled = enabled;
    data.blurRadius = radius;
    data.opacity = opacity;
    data.xOffset = data.yOffset = offset;
    return data;
}

// "on Standard 30 8": switch, checked kind, shown opacity and size.
struct Fixture
{
    Fixture()
    {
        auto *layout = new QVBoxLayout(&window);
        selector = new ShadowSelector;
        layout->addWidget(selector);
        // The widgets are told apart by their order among the selector's children: the first
        // button is the switch, the next three are the kinds, and the first number is the opacity,
        // the second the size. Building them in another order would silently swap them here.
        const QList<CButton *> buttons = selector->findChildren<CButton *>();
        toggle = buttons.at(0);
        kinds = buttons.mid(1, 3);
        const QList<IntSelector *> numbers = selector->findChildren<IntSelector *>();
        opacity = numbers.at(0);
        size = numbers.at(1);
        // The container that is shown and hidden together with the switch.
        body = opacity->parentWidget();
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("window not exposed");
    }

    // The names follow the order of the kind buttons, so names[i] belongs to kinds.at(i). With no
    // kind checked the text says "none", which matches no expected row.
    QString shown() const
    {
        const char *const names[] = {"Soft", "Standard", "Retro"};
        QString kind = QStringLiteral("none");
        for (int i = 0; i < kinds.size(); ++i) {
            if (kinds.at(i)->isChecked())
                kind = QLatin1String(names[i]);
        }
        return QStringLiteral("%1 %2 %3 %4")
            .arg(toggle->isChecked() ? "on" : "off", kind)
            .arg(opacity->value())
            .arg(size->value());
    }

    QWidget window;
    ShadowSelector *selector;
    CButton *toggle;
    QList<CButton *> kinds;
    IntSelector *opacity;
    IntSelector *size;
    QWidget *body;
};

// The signal carries a key at index 0 and the packed shadow at index 1. The spy must have recorded
// at least one signal, since last() needs an element.
Shadow::Data reported(const QSignalSpy &spy)
{
    return Shadow::fromVariant(spy.last().at(1).value<QVariant>());
}

} // namespace

class TestShadowSelector : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void values_data();
    void values();
    void radiusWithoutKindKeepsTheKind();
    void switchOnAndOff();
    void userChanges_data();
    void userChanges();
};

void TestShadowSelector::construction()
{
    Fixture f;
    QCOMPARE(f.shown(), QStringLiteral("off Standard 30 8"));
    QVERIFY(f.body->isHidden());
    QVERIFY(f.size->isHidden());
    QCOMPARE(f.opacity->mode(), IntSelector::Percent);
    QCOMPARE(f.toggle->text(), QStringLiteral("Тень"));
    QCOMPARE(f.toggle->iconPosition(), Qt::RightEdge);
    QStringList labels;
    // Direct children only, because the opacity and size selectors have captions of their own that
    // would otherwise mix with the names of the kinds.
    for (CWidgetText *label : f.body->findChildren<CWidgetText *>(QString(), Qt::FindDirectChildrenOnly))
        labels << label->text();
    QCOMPARE(labels, (QStringList{"Мягкая", "Стандартная", "Винтажная"}));
    QCOMPARE(f.opacity->findChild<CWidgetText *>()->text(), QStringLiteral("Непрозрачность тени"));
    QCOMPARE(f.size->findChild<CWidgetText *>()->text(), QStringLiteral("Размер тени"));
    QCOMPARE(f.size->findChild<CSpinBox *>()->minimum(), 1);
    QCOMPARE(f.size->findChild<CSpinBox *>()->maximum(), 20);
    // The size has a visibility switch of its own. isHidden reads just that flag, whereas
    // isVisible would also depend on the parents.
    f.selector->setSizeVisible(true);
    QVERIFY(!f.size->isHidden());
    f.selector->setSizeVisible(false);
    QVERIFY(f.size->isHidden());
}

void TestShadowSelector::values_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");
    // A plain int holds no shadow, so the selector falls back to its defaults whatever the number
    // is.
    QTest::newRow("int 5 is the default") << QVariant(5) << "off Standard 30 8";
    QTest::newRow("int 0 is the default") << QVariant(0) << "off Standard 30 8";
    QTest::newRow("soft") << Shadow::toVariant(shadow(true, 16, 0.5, 12)) << "on Soft 50 12";
    QTest::newRow("retro") << Shadow::toVariant(shadow(true, 0, 1.0, 3)) << "on Retro 100 3";
    // 0.29 * 100 is slightly below 29 in double arithmetic, so cutting off the fraction would show
    // 28. The size in the next row is cut instead: 5.9 shows as 5.
    QTest::newRow("opacity 0.29 rounds") << Shadow::toVariant(shadow(true, 8, 0.29, 8)) << "on Standard 29 8";
    QTest::newRow("size truncates") << Shadow::toVariant(shadow(false, 8, 0.3, 5.9)) << "off Standard 30 5";
}

void TestShadowSelector::values()
{
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    Fixture f;
    // Starts from "on Retro 70 4", which differs from the defaults in all four parts, so the
    // default rows prove a real reset.
    f.selector->setValue(Shadow::toVariant(shadow(true, 0, 0.7, 4)));
    QSignalSpy spy(f.selector, &ShadowSelector::valueChanged);
    f.selector->setValue(value);
    QCOMPARE(f.shown(), shown);
    QCOMPARE(f.body->isVisible(), f.toggle->isChecked());
    // Reports can arrive after the call has returned, so the event loop runs briefly before the
    // count of zero means anything.
    QTest::qWait(10);
    QCOMPARE(spy.count(), 0);
}

// Radius 5 belongs to none of the three kinds. Starting from Soft and not from the default
// Standard shows that the old kind is kept and not reset.
void TestShadowSelector::radiusWithoutKindKeepsTheKind()
{
    Fixture f;
    f.selector->setValue(Shadow::toVariant(shadow(true, 16, 0.3, 8)));
    f.selector->setValue(Shadow::toVariant(shadow(true, 5, 0.3, 8)));
    QCOMPARE(f.shown(), QStringLiteral("on Soft 30 8"));
}

// Switching flips the enabled flag alone: the radius 16, opacity 0.45 and size 12 loaded while the
// shadow was off come back unchanged in both reports.
void TestShadowSelector::switchOnAndOff()
{
    Fixture f;
    f.selector->setValue(Shadow::toVariant(shadow(false, 16, 0.45, 12)));
    QSignalSpy spy(f.selector, &ShadowSelector::valueChanged);
    WidgetTest::click(f.toggle);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).value<QLatin1String>(), QLatin1String("Shadow"));
    QCOMPARE(reported(spy), shadow(true, 16, 0.45, 12));
    QVERIFY(f.body->isVisible());

    WidgetTest::click(f.toggle);
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(reported(spy), shadow(false, 16, 0.45, 12));
    QVERIFY(f.body->isHidden());
}

// For "kind" the value is an index into the kind buttons; for the other actions it is the number
// to enter. Clicking the kind that is already checked is no change and expects no report.
void TestShadowSelector::userChanges_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("reports");
    QTest::addColumn<Shadow::Data>("result");
    QTest::newRow("soft") << "kind" << 0 << 1 << shadow(true, 16, 0.3, 8);
    QTest::newRow("retro") << "kind" << 2 << 1 << shadow(true, 0, 0.3, 8);
    QTest::newRow("the checked kind") << "kind" << 1 << 0 << shadow(true, 8, 0.3, 8);
    QTest::newRow("opacity") << "opacity" << 75 << 1 << shadow(true, 8, 0.75, 8);
    QTest::newRow("size") << "size" << 15 << 1 << shadow(true, 8, 0.3, 15);
}

void TestShadowSelector::userChanges()
{
    QFETCH(QString, action);
    QFETCH(int, value);
    QFETCH(int, reports);
    QFETCH(Shadow::Data, result);
    Fixture f;
    f.selector->setSizeVisible(true);
    f.selector->setValue(Shadow::toVariant(shadow(true, 8, 0.3, 8)));
    QSignalSpy spy(f.selector, &ShadowSelector::valueChanged);
    if (action == QLatin1String("kind"))
        WidgetTest::click(f.kinds.at(value));
    else if (action == QLatin1String("opacity"))
        f.opacity->setIntValue(value);
    else
        f.size->setIntValue(value);
    // A fixed wait instead of waiting for the count, because one row expects zero reports and a
    // surplus report should show up too.
    QTest::qWait(10);
    QCOMPARE(spy.count(), reports);
    // Without a report there is no last signal to unpack.
    if (reports)
        QCOMPARE(reported(spy), result);
}

EDITOR_THEMED_TEST_MAIN(TestShadowSelector)
#include "tst_shadowselector.moc"
