/*
 * Tests a themed spin box: its layout, step buttons, keys, focus signals and painting. A small
 * theme is registered and selected before the first test, and it styles boxes of type 1000 with a
 * one-pixel border and 16 x 10 buttons, which makes the rectangles predictable. The step arrows
 * get their enabled or disabled state while the box is painted, so tests render the box before
 * asking their animators. Signals are checked for order as well as number, since callers may rely
 * on a press being reported before the value it causes.
 */
#include <QtTest>

#include <QLineEdit>
#include <QVBoxLayout>
#include <QStyleOptionSpinBox>

#include "../themedtestmain.h"
#include "uilib/animation/canimationwidget.h"
#include "uilib/paint/cdrawarrow.h"
#include "uilib/style/cpalette.h"
#include "uilib/widgets/cspinbox.h"

namespace {

ArrowParams arrow(Qt::ArrowType direction)
{
    // 8 x 4 with margins: the button's size hint is 16 x 10.
    return ArrowParams(QSize(8, 4), QMargins(4, 3, 4, 3), direction);
}

// A one-pixel frame and two 16 x 10 step buttons.
class SpinTheme : public Cpalette
{
public:
    using Cpalette::Cpalette;
    QString styleId() const override { return QStringLiteral("Spin"); }
    // Only type 1000 is set up here, so the tests must create their boxes with that number to get
    // the sizes they expect.
    void setupSpinBox(CSpinBoxDraw *spinBox, int type) override
    {
        if (type != 1000)
            return;
        spinBox->setBorderWidths(QMargins(1, 1, 1, 1));
        spinBox->setBorderColors(makeStateColors(Qt::darkGray));
        spinBox->setBackgroundColors(makeStateColors(Qt::white));
        // The arrow's size and margins decide the button's size, and through it the width left for
        // the text and the box's size hint.
        spinBox->upArrow()->setIndicator(arrow(Qt::UpArrow), ArrowParams());
        spinBox->downArrow()->setIndicator(arrow(Qt::DownArrow), ArrowParams());
        spinBox->upArrow()->setIndicatorColors(makeStateColors(Qt::black));
        spinBox->downArrow()->setIndicatorColors(makeStateColors(Qt::black));
    }
};

QLineEdit *edit(QSpinBox *box)
{
    // The line edit is created inside QSpinBox and has no public accessor there, so it's looked up
    // as a child.
    return box->findChild<QLineEdit *>();
}

// Asks the box's own style where a part lies, as Qt does during layout and hit testing. The button
// symbols must be copied from the box, because the style reads them from the option and would
// otherwise keep room for buttons the box doesn't show.
QRect subControl(CSpinBox &box, QStyle::SubControl control)
{
    QStyleOptionSpinBox option;
    option.initFrom(&box);
    option.rect = box.rect();
    option.buttonSymbols = box.buttonSymbols();
    option.subControls = QStyle::SC_All;
    return box.style()->subControlRect(QStyle::CC_SpinBox, &option, control, &box);
}

} // namespace

class TestSpinBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void subControlRects();
    void noButtonsSpanTheEditField();
    void stepButtonsFollowTheBounds();
    void disabledBoxDrawsDisabledArrows();
    void keys_data();
    void keys();
    void stepButtonPresses();
    void valueSilently();
    void focusReasonAfterQt();
    void boxChangesMoveTextAndSize();
    void arrowChangesReachTheBox();
    void frameOfLibraryBoxOnly();
    void grab();
};

// QtTest runs this once before the other tests and skips them if it fails. The theme is registered
// first because setStyle() finds it by the id it returns from styleId().
void TestSpinBox::initTestCase()
{
    auto *theme = new SpinTheme(CSystemTools::instance());
    CSystemTools::instance()->style()->registerStyle(theme);
    QVERIFY(CSystemTools::instance()->style()->setStyle(QStringLiteral("Spin")));
}

void TestSpinBox::subControlRects()
{
    CSpinBox box(1000);
    box.resize(100, 24);
    // The border leaves 98 x 22 of the 100 x 24 box. The 16 px buttons take the right end, which
    // leaves 98 - 16 = 82 for the text.
    QCOMPARE(subControl(box, QStyle::SC_SpinBoxEditField), QRect(1, 1, 82, 22));
    const QRect up = subControl(box, QStyle::SC_SpinBoxUp);
    const QRect down = subControl(box, QStyle::SC_SpinBoxDown);
    // The two buttons are 20 px high together in a 22 px space, so the pair starts 1 px below the
    // border, at y = 2. QRect::bottom() is the last row inside, 11, so the down button at 12
    // touches the up button without overlapping it.
    QCOMPARE(up, QRect(83, 2, 16, 10));
    QCOMPARE(up.bottom(), 11);
    QCOMPARE(down, QRect(83, 12, 16, 10));
    // Qt places the inner line edit in the edit field.
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(edit(&box)->geometry(), QRect(1, 1, 82, 22));
}

void TestSpinBox::noButtonsSpanTheEditField()
{
    CSpinBox box(1000);
    box.resize(100, 24);
    box.setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The text takes over the 16 px of the buttons: 82 + 16 = 98. The button rectangles are
    // invalid rather than merely empty at some place, so no point can hit them.
    QCOMPARE(subControl(box, QStyle::SC_SpinBoxEditField), QRect(1, 1, 98, 22));
    QVERIFY(!subControl(box, QStyle::SC_SpinBoxUp).isValid());
    QVERIFY(!subControl(box, QStyle::SC_SpinBoxDown).isValid());
    // Nothing painted, so the arrows' animators never get a state.
    box.setRange(0, 0);
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    box.render(&image);
    QVERIFY(!box.upArrow()->animation()->isDisabled());
}

void TestSpinBox::stepButtonsFollowTheBounds()
{
    CSpinBox box(1000);
    box.setRange(0, 5);
    box.setValue(5);
    box.resize(100, 24);
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    // Painting is what passes the state to the arrows' animators. Without this call they would
    // still hold the state from before setValue().
    box.render(&image);
    QVERIFY(box.upArrow()->animation()->isDisabled());
    QVERIFY(!box.downArrow()->animation()->isDisabled());
    // The box doesn't wrap, so a step up at the maximum leaves 5.
    box.stepUp();
    QCOMPARE(box.value(), 5);

    box.setValue(0);
    // The state is only refreshed by painting again: at the minimum the two arrows swap roles.
    box.render(&image);
    QVERIFY(!box.upArrow()->animation()->isDisabled());
    QVERIFY(box.downArrow()->animation()->isDisabled());
}

void TestSpinBox::disabledBoxDrawsDisabledArrows()
{
    CSpinBox box(1000);
    box.setRange(0, 10);
    // 5 is away from both limits, so the arrows can be off only because the whole box is disabled.
    box.setValue(5);
    box.resize(100, 24);
    box.setEnabled(false);
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    box.render(&image);
    for (CDrawArrow *a : {box.upArrow(), box.downArrow()}) {
        QVERIFY(a->animation()->isDisabled());
        QVERIFY(!a->animation()->isHovered());
        QVERIFY(!a->animation()->isPressed());
        // Not visible: the states are taken without animation.
        QCOMPARE(a->animation()->disabledProgress(), 1.0);
    }
}

// The cursor column is a position in the whole text, prefix included: 0 is before "<" and 7 after
// ">". Left and Right ask for a neighbouring widget only at these ends, and an empty signal name
// means that the key just moves the cursor.
void TestSpinBox::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<bool>("reachesParent");

    // The text is "<12 px>": 7 characters with prefix and suffix.
    QTest::newRow("return") << int(Qt::Key_Return) << 3 << "enterPressed" << false;
    QTest::newRow("enter") << int(Qt::Key_Enter) << 3 << "enterPressed" << false;
    QTest::newRow("escape") << int(Qt::Key_Escape) << 3 << "escPressed" << false;
    QTest::newRow("left at 0") << int(Qt::Key_Left) << 0 << "prevWidgetRequested" << false;
    QTest::newRow("left inside") << int(Qt::Key_Left) << 2 << "" << false;
    QTest::newRow("right at end") << int(Qt::Key_Right) << 7 << "nextWidgetRequested" << false;
    QTest::newRow("right inside") << int(Qt::Key_Right) << 2 << "" << false;
}

void TestSpinBox::keys()
{
    QFETCH(int, key);
    QFETCH(int, cursor);
    QFETCH(QString, signal);

    struct Parent : QWidget
    {
        // Counts keys the box leaves unaccepted, since Qt passes those on to the parent. The count
        // must stay 0 even for Return and Escape, which a surrounding dialog might otherwise act
        // on.
        int keys = 0;
        void keyPressEvent(QKeyEvent *) override { ++keys; }
    } parent;
    auto *box = new CSpinBox(1000, &parent);
    box->setRange(0, 100);
    box->setValue(12);
    box->setPrefix(QStringLiteral("<"));
    box->setSuffix(QStringLiteral(" px>"));
    QCOMPARE(edit(box)->text(), QStringLiteral("<12 px>"));

    // No row expects editingFinished, so its spy must stay at 0: Return and Enter report
    // enterPressed only.
    const char *names[] = {"enterPressed", "escPressed", "prevWidgetRequested", "nextWidgetRequested",
                           "editingFinished"};
    QList<QSignalSpy *> spies;
    for (const char *name : names) {
        // The SIGNAL() macro works on literal names only, so the same string is built by hand
        // here: the code digit, then the signature.
        const QByteArray signature = QByteArray::number(QSIGNAL_CODE) + name + "()";
        spies.append(new QSignalSpy(box, signature.constData()));
    }
    // The cursor is set after value, prefix and suffix, because changing the text could move it.
    edit(box)->setCursorPosition(cursor);
    // The key goes to the box, not to its line edit, so the box's own handling runs first.
    QTest::keyClick(box, Qt::Key(key));

    for (int i = 0; i < spies.size(); ++i)
        QCOMPARE(spies.at(i)->count(), signal == QLatin1String(names[i]) ? 1 : 0);
    QCOMPARE(parent.keys, 0);
    if (signal.isEmpty()) // the cursor moved instead
        QCOMPARE(edit(box)->cursorPosition(), key == Qt::Key_Left ? cursor - 1 : cursor + 1);
    QCOMPARE(box->value(), 12);
    qDeleteAll(spies);
}

void TestSpinBox::stepButtonPresses()
{
    CSpinBox box(1000);
    box.setRange(0, 10);
    box.setValue(9);
    box.resize(100, 24);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    // One list takes all three signals, because separate spies would give the counts but not the
    // order between them.
    QStringList order;
    connect(&box, &CSpinBox::buttonPressed, this, [&] { order << "pressed"; });
    connect(&box, &CSpinBox::buttonReleased, this, [&] { order << "released"; });
    connect(&box, &CSpinBox::intValueChanged, this, [&](int v) { order << QString::number(v); });
    // valueChanged can have an overload for QString as well, so the int form has to be named.
    QSignalSpy values(&box, QOverload<int>::of(&QSpinBox::valueChanged));

    // The centre is (90, 6), well inside the up button.
    const QPoint up = QRect(83, 2, 16, 10).center();
    // The right button must not step, nor report a press or release.
    QTest::mousePress(&box, Qt::RightButton, Qt::NoModifier, up);
    QTest::mouseRelease(&box, Qt::RightButton, Qt::NoModifier, up);
    QVERIFY(order.isEmpty());

    // The release follows at once, before auto-repeat can start, so there is exactly one step,
    // from 9 to 10.
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, up);
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, up);
    QCOMPARE(order, QStringList({"pressed", "10", "released"}));
    QCOMPARE(values.count(), 1);

    // At the maximum the up button is off: nothing is reported.
    order.clear();
    // The value is 10 now, the maximum, so the same click finds the button switched off and
    // neither the press nor the release is reported.
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, up);
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, up);
    QVERIFY(order.isEmpty());

    // The text area is no button.
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 12));
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 12));
    QVERIFY(order.isEmpty());

    // The down button still works at the maximum and takes 10 to 9, with the signals in the same
    // order.
    const QPoint down = QRect(83, 12, 16, 10).center();
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, down);
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, down);
    QCOMPARE(order, QStringList({"pressed", "9", "released"}));
}

void TestSpinBox::valueSilently()
{
    CSpinBox box(1000);
    box.setRange(0, 100);
    box.setValue(4);
    QSignalSpy values(&box, QOverload<int>::of(&QSpinBox::valueChanged));
    QSignalSpy ints(&box, &CSpinBox::intValueChanged);
    // The first call repeats the current value and the second changes it; neither valueChanged nor
    // intValueChanged may be emitted.
    setSpinBoxValueSilently(&box, 4);
    setSpinBoxValueSilently(&box, 7);
    QCOMPARE(box.value(), 7);
    QCOMPARE(values.count(), 0);
    QCOMPARE(ints.count(), 0);
    // An ordinary change afterwards has to be reported again, which shows that the silent calls
    // left no signals blocked.
    box.setValue(8);
    QCOMPARE(ints.count(), 1);
    QCOMPARE(ints.at(0).at(0).toInt(), 8);
}

void TestSpinBox::focusReasonAfterQt()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit(&window);
    auto *box = new CSpinBox(1000, &window);
    layout->addWidget(first);
    layout->addWidget(box);
    window.show();
    // Qt gives keyboard focus only within the active window, so being visible isn't enough here.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());

    bool hadFocus = false;
    // Starts with a reason other than the expected one, so TabFocusReason below can only have come
    // from the signal.
    Qt::FocusReason reason = Qt::OtherFocusReason;
    connect(box, &CSpinBox::focused, this, [&](Qt::FocusReason r) {
        reason = r;
        // QSpinBox has handled the event: its line edit shows the focus.
        hadFocus = edit(box)->hasFocus();
    });
    QSignalSpy lost(box, &CSpinBox::focusLost);
    // Tab order follows the order of creation, so Tab leads from the first line edit to the box.
    QTest::keyClick(first, Qt::Key_Tab);
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(reason, Qt::TabFocusReason);
    QVERIFY(hadFocus);
    // Moving the focus back has to give exactly one focusLost.
    first->setFocus();
    QTRY_COMPARE(lost.count(), 1);
}

// The text margins are border plus padding: 1 + 3 = 4 at the sides and 1 + 2 = 3 above and below.
// Changes to either must reach the line edit and the size hint without the box being shown.
void TestSpinBox::boxChangesMoveTextAndSize()
{
    CSpinBox box(1000);
    const QSize before = box.sizeHint();
    box.setPadding(QMargins(3, 2, 3, 2));
    QCOMPARE(edit(&box)->contentsMargins(), QMargins(4, 3, 4, 3));
    QCOMPARE(box.sizeHint().width(), before.width() + 6);
    QVERIFY(box.sizeHint().height() > before.height());
    box.setBorderWidths(QMargins(2, 2, 2, 2));
    QCOMPARE(edit(&box)->contentsMargins(), QMargins(5, 4, 5, 4));
    // The width grows by 3 + 3 for the padding and by 1 + 1 for the border, which went from 1 to 2
    // on each side: 8 in all.
    QCOMPARE(box.sizeHint().width(), before.width() + 8);
}

void TestSpinBox::arrowChangesReachTheBox()
{
    CSpinBox box(1000);
    box.resize(100, 24);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QSize before = box.sizeHint();
    // A 12 px arrow makes its button 4 + 12 + 4 = 20 px wide instead of 16, so the box needs 4 px
    // more. The button's height stays at 3 + 4 + 3 = 10.
    box.upArrow()->setIndicator(ArrowParams(QSize(12, 4), QMargins(4, 3, 4, 3), Qt::UpArrow), ArrowParams());
    QCOMPARE(box.sizeHint(), before + QSize(4, 0));

    // A colour change repaints the box.
    struct Counter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            // Returning false lets the event go on to the box; the filter only counts.
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    // Handles the repaints still pending from the earlier changes before counting begins, so that
    // the colour change has to cause the counted one.
    QCoreApplication::processEvents();
    box.installEventFilter(&counter);
    box.downArrow()->setIndicatorColors(makeStateColors(Qt::red));
    QTRY_VERIFY(counter.paints > 0);
}

// The library's box draws its border through a style of its own, which it also owns, and so
// switches QSpinBox's frame off. A plain QSpinBox in the same application keeps its frame and the
// application's style.
void TestSpinBox::frameOfLibraryBoxOnly()
{
    QSpinBox plain;
    CSpinBox box(1000);
    QVERIFY(plain.hasFrame());
    QVERIFY(!box.hasFrame());
    QCOMPARE(plain.style(), QApplication::style());
    QVERIFY(box.style() != QApplication::style());
    QCOMPARE(box.style()->parent(), &box);
    // With this hint Qt takes a step button out of use once the value reaches its limit; the step
    // button tests above depend on it.
    QCOMPARE(box.style()->styleHint(QStyle::SH_SpinControls_DisableOnBounds, nullptr, &box), 1);
}

void TestSpinBox::grab()
{
    CSpinBox box(1000);
    box.setRange(0, 100);
    box.setValue(42);
    box.setSuffix(QStringLiteral(" px"));
    box.resize(100, 24);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QImage image = box.grab().toImage();
    // Writes the picture beside the test program, so that directory must be writable or the test
    // fails here.
    QVERIFY(image.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("cspinbox.png"))));
    // The frame and the two arrows.
    QCOMPARE(image.pixelColor(50, 0), QColor(Qt::darkGray));
    // The arrow starts at 83 + 4 = 87 and 2 + 3 = 5 and covers 87..94 by 5..8, so (91, 6) lies
    // near its middle. Image pixels equal widget coordinates only at a device pixel ratio of 1.
    QCOMPARE(image.pixelColor(91, 6), QColor(Qt::black));
}

UILIB_THEMED_TEST_MAIN(TestSpinBox)
#include "tst_cspinbox.moc"
