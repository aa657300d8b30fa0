/*
 * Checks that the colour selector keeps its custom button, palette, dialog and pipette in step
 * with one current colour. A colour can come from code, a palette click, the dialog or the
 * pipette; the last three are reported through selected(), while setting it from code stays
 * silent. Each test builds a new selector in a shown window, with or without a palette, because
 * the custom button is checkable only when there is a palette.
 */
#include "dialogs/color/colorbutton.h"
#include "dialogs/color/colordialog.h"
#include "dialogs/color/hexspinbox.h"
#include "dialogs/color/pipettedialog.h"
#include "toolpanels/selectors/colorselector.h"

#include "uilib/icons/cicon.h"
#include "uilib/widgets/cwidgettext.h"

#include "../../widgettest.h"

#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

// A horizontal selector in a shown window, with or without the palette
// white, black, transparent.
struct Fixture
{
    explicit Fixture(bool withPalette)
    {
        auto *layout = new QVBoxLayout(&window);
        selector = new ColorSelector(Qt::Horizontal);
        layout->addWidget(selector);
        if (withPalette) {
            // The order fixes the indexes used by the tests: 0 is white, 1 is black and 2 is
            // transparent.
            for (const QColor &c : {QColor(Qt::white), QColor(Qt::black), QColor(Qt::transparent)})
                selector->addColor(c);
        }
        // The dialog's own palette buttons are the dialog's children.
        const QList<ColorButton *> all = selector->findChildren<ColorButton *>(QString(), Qt::FindDirectChildrenOnly);
        // The custom button is the first direct child and the palette buttons follow it. Without a
        // palette the remaining list is empty, so checkedIndex() gives -1.
        custom = all.first();
        palette = all.mid(1);
        dialog = selector->findChild<ColorDialog *>();
        pipette = selector->findChild<PipetteDialog *>();
        window.move(300, 200);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("window not exposed");
    }

    // Looks at the palette only: -1 means that none of its colours is checked and says nothing
    // about the custom button.
    int checkedIndex() const
    {
        for (int i = 0; i < palette.size(); ++i) {
            if (palette.at(i)->isChecked())
                return i;
        }
        return -1;
    }

    QWidget window;
    ColorSelector *selector;
    ColorButton *custom;
    QList<ColorButton *> palette;
    ColorDialog *dialog;
    PipetteDialog *pipette;
};

} // namespace

class TestColorSelector : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void customCheck_data();
    void customCheck();
    void unreadableValue();
    void dialogPick();
    void paletteClicks();
    void pipettePick();
    void dialogByStrategy();
    void spacingAndPipette();
};

void TestColorSelector::construction()
{
    Fixture f(false);
    QVERIFY(!f.selector->color().isValid());
    QCOMPARE(f.custom->icon()->path(), QStringLiteral(":/svg/notcolor.svg"));
    QVERIFY(!f.custom->isCheckable());
    auto *title = f.selector->findChild<CWidgetText *>();
    // The title stays hidden until a title is set, and even an empty one shows it.
    QVERIFY(title->isHidden());
    f.selector->setTitle(QString());
    QVERIFY(title->isVisible());
    QCOMPARE(f.dialog->titleBar() != nullptr, true);
    QVERIFY(!f.dialog->isVisible());
}

void TestColorSelector::customCheck_data()
{
    QTest::addColumn<bool>("withPalette");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("checked");
    QTest::addColumn<bool>("customChecked");
    // The custom button is checked when there is a palette and the colour is not in it. An invalid
    // colour counts as one from outside, and without a palette nothing is checked.
    QTest::newRow("no palette: red") << false << QColor(Qt::red) << -1 << false;
    QTest::newRow("white") << true << QColor(Qt::white) << 0 << false;
    QTest::newRow("black") << true << QColor(Qt::black) << 1 << false;
    QTest::newRow("transparent") << true << QColor(Qt::transparent) << 2 << false;
    QTest::newRow("red is from outside") << true << QColor(Qt::red) << -1 << true;
    QTest::newRow("invalid") << true << QColor() << -1 << true;
}

void TestColorSelector::customCheck()
{
    QFETCH(bool, withPalette);
    QFETCH(QColor, color);
    QFETCH(int, checked);
    QFETCH(bool, customChecked);
    Fixture f(withPalette);
    // Gives a known previous value before the spies are attached. In the red rows the selector
    // then has to hold white as the old value and red as the new one.
    f.selector->setColor(QColor(Qt::white));
    QSignalSpy spy(f.selector, &ColorSelector::selected);
    QSignalSpy dialogSpy(f.dialog, &ColorDialog::colorSelected);
    f.selector->setColor(color);
    QCOMPARE(f.selector->color(), color);
    QCOMPARE(f.checkedIndex(), checked);
    QCOMPARE(f.custom->isChecked(), customChecked);
    QCOMPARE(f.custom->color(), color);
    QCOMPARE(f.dialog->color(), color);
    QCOMPARE(f.selector->oldValue, QVariant::fromValue(QColor(Qt::white)));
    QCOMPARE(f.selector->newValue, QVariant::fromValue(color));
    QTest::qWait(10);
    QCOMPARE(spy.count(), 0);
    // The dialog is given the new colour too, and it must not report that as a pick, or setting a
    // colour from code would look like a user's choice.
    QCOMPARE(dialogSpy.count(), 0);
}

void TestColorSelector::unreadableValue()
{
    Fixture f(true);
    f.selector->setValue(QVariant::fromValue(QColor(Qt::black)));
    QCOMPARE(f.checkedIndex(), 1);
    QSignalSpy spy(f.selector, &ColorSelector::selected);
    f.selector->setValue(QStringLiteral("no colour at all"));
    // Text that is not a colour resets the selector to an invalid colour instead of keeping black,
    // and the palette loses its check mark. Text in the #rrggbb form is read normally.
    QVERIFY(!f.selector->color().isValid());
    QCOMPARE(f.checkedIndex(), -1);
    f.selector->setValue(QStringLiteral("#00ff00"));
    QCOMPARE(f.selector->color(), QColor(Qt::green));
    QTest::qWait(10);
    QCOMPARE(spy.count(), 0);
}

void TestColorSelector::dialogPick()
{
    Fixture f(false);
    f.selector->setColor(QColor(Qt::red));
    QSignalSpy spy(f.selector, &ColorSelector::selected);
    WidgetTest::click(f.custom);
    QTRY_VERIFY(f.dialog->isVisible());
    // Editing the hex field stands for a pick: 0x0000ff has no red or green and full blue. The
    // signal is expected at once, while the dialog is still open.
    f.dialog->findChild<HexSpinBox *>()->setValue(0x0000ff);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().value<QColor>(), QColor(Qt::blue));
    QCOMPARE(f.selector->color(), QColor(Qt::blue));
    QCOMPARE(f.custom->color(), QColor(Qt::blue));
    // A pick by the user moves the current colour to the old value just as setColor() does.
    QCOMPARE(f.selector->oldValue, QVariant::fromValue(QColor(Qt::red)));
    QVERIFY(!f.custom->isChecked());
    f.dialog->close();
}

void TestColorSelector::paletteClicks()
{
    Fixture f(true);
    // Red is not in the palette, so the custom button starts out checked and the click on black
    // has to take the check mark away from it.
    f.selector->setColor(QColor(Qt::red));
    QSignalSpy spy(f.selector, &ColorSelector::selected);
    WidgetTest::click(f.palette.at(1));
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().value<QColor>(), QColor(Qt::black));
    QCOMPARE(f.selector->color(), QColor(Qt::black));
    QCOMPARE(f.checkedIndex(), 1);
    QVERIFY(!f.custom->isChecked());

    // Clicking the checked colour unchecks it and changes nothing else.
    WidgetTest::click(f.palette.at(1));
    QTRY_COMPARE(f.checkedIndex(), -1);
    QTest::qWait(10);
    QCOMPARE(spy.count(), 1);
    // The check mark and the colour can differ after this: no palette button is checked, yet the
    // current colour is still black.
    QCOMPARE(f.selector->color(), QColor(Qt::black));

    // The checked custom button still opens the dialog and stays checked.
    f.selector->setColor(QColor(Qt::red));
    QVERIFY(f.custom->isChecked());
    WidgetTest::click(f.custom);
    QTRY_VERIFY(f.dialog->isVisible());
    QVERIFY(f.custom->isChecked());
    f.dialog->close();
}

void TestColorSelector::pipettePick()
{
    Fixture f(true);
    QSignalSpy spy(f.selector, &ColorSelector::selected);
    // Emitting the dialog's signal directly tests the handling of a picked colour without taking
    // one from the screen. White is in the palette, so its button has to become checked.
    emit f.pipette->colorSelected(QColor(Qt::white));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(f.checkedIndex(), 0);
    QCOMPARE(f.selector->color(), QColor(Qt::white));
}

void TestColorSelector::dialogByStrategy()
{
    Fixture f(false);
    // With a show strategy set, a click on the custom button must still open the dialog.
    f.selector->setShowStrategy(CWindow::CenteredOnParent);
    WidgetTest::click(f.custom);
    QTRY_VERIFY(f.dialog->isVisible());
    f.dialog->close();
}

void TestColorSelector::spacingAndPipette()
{
    Fixture f(true);
    QHBoxLayout *row = nullptr;
    for (QHBoxLayout *layout : f.selector->findChildren<QHBoxLayout *>()) {
        // indexOf() returns -1 for a widget the layout does not hold, so this finds the row with
        // the palette among all the horizontal layouts.
        if (layout->indexOf(f.palette.first()) >= 0)
            row = layout;
    }
    QVERIFY(row);
    f.selector->setSpacing(10);
    QCOMPARE(row->spacing(), 10);
    QCOMPARE(row->contentsMargins(), QMargins(6, 0, 6, 0));
    CButton *pipetteButton = nullptr;
    for (CButton *b : f.selector->findChildren<CButton *>()) {
        // The button is recognised by its icon path; the null check covers buttons without an
        // icon.
        if (b->icon() && b->icon()->path() == QLatin1String(":/svg/colorpicker.svg"))
            pipetteButton = b;
    }
    QVERIFY(pipetteButton);
    QVERIFY(pipetteButton->isVisible());
    f.selector->setPipetteVisible(false);
    QVERIFY(pipetteButton->isHidden());
    // The transparent palette colour has its own picture.
    QCOMPARE(f.palette.at(2)->icon()->path(), QStringLiteral(":/svg/backgroundcolor/transparent.svg"));
    QCOMPARE(f.palette.at(0)->icon()->path(), QStringLiteral(":/svg/color.svg"));
}

EDITOR_THEMED_TEST_MAIN(TestColorSelector)
#include "tst_colorselector.moc"
