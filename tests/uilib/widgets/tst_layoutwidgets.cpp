/*
 * Tests widgets that arrange or divide others: a page stack, the moving bar under a row of tabs, a
 * splitter and a delimiter line. Stack pages report fixed hints, so each expected size can be
 * traced to a page. The tab tests share a fixture in which tab n covers n * 100 to n * 100 + 100,
 * and checking a button in the group sets the bar's two edges moving. The splitter is dragged
 * through real window events under a theme that widens its handle, while a right-button press goes
 * straight to the handle. Painted results are read back as pixels from a transparent image.
 */
#include <QtTest>

#include <QVariantAnimation>

#include "../themedtestmain.h"
#include "uilib/animation/canimationwidget.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/csplitter.h"
#include "uilib/widgets/csplitterhandle.h"
#include "uilib/widgets/cstack.h"
#include "uilib/widgets/ctabsbuttons.h"

namespace {

// A page with a known size. The minimum is half the hint, 300 x 200 giving 150 x 100, so a result
// shows which of the two hints it came from.
class HintWidget : public QWidget
{
public:
    explicit HintWidget(QSize hint) : m_hint(hint) {}
    QSize sizeHint() const override { return m_hint; }
    QSize minimumSizeHint() const override { return m_hint / 2; }

private:
    QSize m_hint;
};

QImage render(QWidget *w)
{
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Without the window background flag, pixels the widget doesn't paint keep alpha 0.
    w->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Three 100 px tabs in a row with a bottom bar over them.
struct Tabs
{
    Tabs()
    {
        parent.resize(300, 40);
        for (int i = 0; i < 3; ++i) {
            // The loop index is both the button's data and its place in the row, so expected edges
            // can be worked out from the data alone.
            CButton *button = group.addButton(i);
            button->setParent(&parent);
            button->setGeometry(i * 100, 0, 100, 40);
        }
        // Checked before the layer is created, so the bar begins at the first tab and has no
        // change to animate.
        group.setCheckedDataSilently(0);
        layer = new CTabsButtons(&parent, &group, 0);
        layer->setColor(Qt::red);
        layer->setBarHeight(3);
        layer->setBarRadius(0);
        parent.show();
    }
    void check(int data)
    {
        group.setCheckedData(data);
        QCoreApplication::processEvents(); // the toggle arrives from the event loop
    }
    // Declared before the group and so destroyed after it; the layer, a child of this widget, is
    // still there when the group goes.
    QWidget parent;
    CButtonGroup group{-1};
    CTabsButtons *layer;
};

// Gives splitter handles of type 1000 margins of 4 px all round.
class HandleTheme : public Cpalette
{
public:
    using Cpalette::Cpalette;
    QString styleId() const override { return QStringLiteral("HandleTheme"); }
    void setupButton(CButtonDraw *d, int type, const QString &iconPath) override
    {
        // The base sets the button up first; done the other way round, it could overwrite the
        // margins given here.
        Cpalette::setupButton(d, type, iconPath);
        if (type == 1000)
            d->setMargins(QMargins(4, 4, 4, 4));
    }
};

// Delivers the event directly and at once, with no search for the widget under the pointer.
void sendMouse(QWidget *w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, local, w->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

class TestLayoutWidgets : public QObject
{
    Q_OBJECT

private slots:
    void stackFollowsTheCurrentPage();
    void emptyStackHint();
    void tabBarJumpsToTheCheckedTab();
    void tabBarLeadsWithTheEdgeOfTravel_data();
    void tabBarLeadsWithTheEdgeOfTravel();
    void tabBarFollowsResizes();
    void tabBarPaintsUnderTheCheckedTab();
    void splitterHandleDrags();
    void splitterIgnoresRightButton();
    void delimiterLine();
    void delimiterFadesWhenDisabled();
};

void TestLayoutWidgets::stackFollowsTheCurrentPage()
{
    CStack stack;
    auto *wide = new HintWidget(QSize(300, 200));
    auto *short_ = new HintWidget(QSize(100, 50));
    stack.addWidget(wide);
    stack.addWidget(short_);
    // Width and height come from the largest page in each direction.
    QCOMPARE(stack.sizeHint(), QSize(300, 200));
    stack.setSizeFromAllPages(Qt::Vertical, false);
    QCOMPARE(stack.sizeHint(), QSize(300, 200));
    stack.setCurrentWidget(short_);
    // The height now follows the current page (50), while the width is still the widest of all
    // pages (300).
    QCOMPARE(stack.sizeHint(), QSize(300, 50));
    // The minimum obeys the same choice, with halved numbers: 300 / 2 and 50 / 2.
    QCOMPARE(stack.minimumSizeHint(), QSize(150, 25));
    stack.setSizeFromAllPages(Qt::Horizontal, false);
    QCOMPARE(stack.sizeHint(), QSize(100, 50));

    // The minimum alone follows the page: the stack keeps the widest width
    // it wants, and asks only for what the page shown needs.
    stack.setSizeFromAllPages(Qt::Horizontal, true);
    stack.setMinimumSizeFromAllPages(Qt::Horizontal, false);
    QCOMPARE(stack.sizeHint(), QSize(300, 50));
    // Only the minimum width follows the page now: 100 / 2 = 50, although the preferred width
    // stays at 300.
    QCOMPARE(stack.minimumSizeHint(), QSize(50, 25));
}

void TestLayoutWidgets::emptyStackHint()
{
    CStack stack;
    stack.setSizeFromAllPages(Qt::Horizontal, false);
    // With no page to ask, the stack returns an invalid size, which layouts take as no
    // recommendation.
    QCOMPARE(stack.sizeHint(), QSize(-1, -1));
    QCOMPARE(stack.minimumSizeHint(), QSize(-1, -1));
}

void TestLayoutWidgets::tabBarJumpsToTheCheckedTab()
{
    Tabs t;
    QCOMPARE(t.layer->geometry(), QRect(0, 0, 300, 40));
    QVERIFY(t.layer->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(t.layer->leftEdge(), 0);
    // The right edge is exclusive: a tab at 0 that is 100 wide ends at 100.
    QCOMPARE(t.layer->rightEdge(), 100);
}

void TestLayoutWidgets::tabBarLeadsWithTheEdgeOfTravel_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("leftDuration");
    QTest::addColumn<int>("rightDuration");
    // The edge in front takes 150 ms and the one behind 400 ms, so the bar stretches towards the
    // new tab and then draws itself in. Going right, the right edge leads; going left, the left
    // one does.
    QTest::newRow("to the right") << 0 << 2 << 400 << 150;
    QTest::newRow("to the left") << 2 << 1 << 150 << 400;
}

void TestLayoutWidgets::tabBarLeadsWithTheEdgeOfTravel()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, leftDuration);
    QFETCH(int, rightDuration);
    Tabs t;
    t.check(from);
    // Waits for the first move to finish. When it goes right the left edge is the slower one, so
    // once it has arrived the right edge is there too.
    QTRY_COMPARE(t.layer->leftEdge(), from * 100);
    t.check(to);
    QVariantAnimation *left = t.layer->leftEdgeAnimation();
    QVariantAnimation *right = t.layer->rightEdgeAnimation();
    QCOMPARE(left->state(), QAbstractAnimation::Running);
    QCOMPARE(left->duration(), leftDuration);
    QCOMPARE(right->duration(), rightDuration);
    // Both edges end on the target tab: for tab 2 that is 200 and 300.
    QCOMPARE(left->endValue().toInt(), to * 100);
    QCOMPARE(right->endValue().toInt(), to * 100 + 100);
    QCOMPARE(left->easingCurve().type(), QEasingCurve::OutCubic);
    QTRY_COMPARE(t.layer->leftEdge(), to * 100);
    QTRY_COMPARE(t.layer->rightEdge(), to * 100 + 100);
}

void TestLayoutWidgets::tabBarFollowsResizes()
{
    Tabs t;
    t.check(1);
    CButton *second = t.group.buttonByData(1);
    second->setGeometry(100, 0, 150, 40);
    // The resize arrives while the bar is on its way to this tab. The bar must jump to the new
    // place, 100 + 150 = 250, and drop the animation, whose end value no longer fits.
    QCOMPARE(t.layer->rightEdge(), 250);
    QCOMPARE(t.layer->rightEdgeAnimation()->state(), QAbstractAnimation::Stopped);
    t.parent.resize(400, 50);
    // The layer keeps covering the whole parent, so a larger parent must enlarge it too.
    QCOMPARE(t.layer->size(), QSize(400, 50));
}

void TestLayoutWidgets::tabBarPaintsUnderTheCheckedTab()
{
    Tabs t;
    QImage image = render(t.layer);
    QCOMPARE(image.pixelColor(50, 39), QColor(Qt::red));
    // A bar 3 px high at the bottom of 40 rows fills rows 37 to 39, so row 36 must be empty.
    // Column 150 belongs to the second tab, which isn't checked.
    QCOMPARE(image.pixelColor(50, 37), QColor(Qt::red));
    QCOMPARE(image.pixelColor(50, 36).alpha(), 0);
    QCOMPARE(image.pixelColor(150, 39).alpha(), 0);
    // Without a checked button nothing is painted.
    t.group.setAllowNoneChecked(true);
    t.group.uncheckAllSilently();
    image = render(t.layer);
    QCOMPARE(image.pixelColor(50, 39).alpha(), 0);
}

// Dragged with the mouse, as a user would: the events go to whatever widget is
// under the pointer. The handle takes no room of its own; the theme's box
// (margins, borders, padding) becomes its contents margins, by which the
// splitter lays it over its neighbours.
void TestLayoutWidgets::splitterHandleDrags()
{
    // The theme is made current before the splitter is created, so that the handle of type 1000 is
    // set up with its margins.
    auto *theme = new HandleTheme(CSystemTools::instance());
    CSystemTools::instance()->style()->registerStyle(theme);
    QVERIFY(CSystemTools::instance()->style()->setStyle(theme->styleId()));

    CSplitter splitter(1000, Qt::Horizontal);
    splitter.addWidget(new QWidget);
    splitter.addWidget(new QWidget);
    splitter.resize(300, 100);
    splitter.setSizes({150, 150});
    splitter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splitter));
    auto *handle = qobject_cast<CSplitterHandle *>(splitter.handle(1));
    QVERIFY(handle);
    QCOMPARE(handle->sizeHint(), QSize(0, 0));
    // The hint is 0, so the whole width comes from the margins: 4 + 4 = 8.
    QTRY_COMPARE(handle->width(), 8);
    const int before = splitter.sizes().at(0);
    QWindow *window = splitter.windowHandle();
    const QPoint grip = handle->geometry().center();
    // Makes sure the handle lies on top at this point; otherwise the events below would go to one
    // of the panes.
    QCOMPARE(splitter.childAt(grip), handle);
    QTest::mouseMove(window, grip);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, grip);
    QVERIFY(handle->isPressed());
    QVERIFY(handle->animation()->isPressed());
    QTest::mouseMove(window, grip + QPoint(10, 0));
    // The first pane grows by exactly the distance the pointer moved.
    QTRY_COMPARE(splitter.sizes().at(0), before + 10);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, grip + QPoint(10, 0));
    QVERIFY(!handle->isPressed());
    QVERIFY(!handle->animation()->isPressed());
    // Moving away afterwards drags nothing, and the hover goes down.
    QTest::mouseMove(window, QPoint(250, 50));
    QTRY_VERIFY(!handle->animation()->isHovered());
    QCOMPARE(splitter.sizes().at(0), before + 10);
}

void TestLayoutWidgets::splitterIgnoresRightButton()
{
    CSplitter splitter(-1, Qt::Vertical);
    splitter.addWidget(new QWidget);
    splitter.addWidget(new QWidget);
    splitter.resize(100, 306);
    splitter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splitter));
    auto *handle = qobject_cast<CSplitterHandle *>(splitter.handle(1));
    const QList<int> before = splitter.sizes();
    sendMouse(handle, QEvent::MouseButtonPress, QPoint(50, 2), Qt::RightButton, Qt::RightButton);
    QVERIFY(!handle->isPressed());
    // A move names no button of its own; the one held down appears only in the `buttons` state, as
    // in Qt's own move events.
    sendMouse(handle, QEvent::MouseMove, QPoint(50, 40), Qt::NoButton, Qt::RightButton);
    QCOMPARE(splitter.sizes(), before);
}

void TestLayoutWidgets::delimiterLine()
{
    CDelimiter line(-1, Qt::Horizontal);
    QCOMPARE(line.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    // Nothing is asked for along the line, and 1 px across it.
    QCOMPARE(line.sizeHint(), QSize(0, 1));
    line.setExtent(5);
    QCOMPARE(line.sizeHint(), QSize(0, 5));
    line.resize(100, 5);
    line.setColor(Qt::blue);
    line.setStartMargin(12);
    line.setEndMargin(12);
    line.setLineOffset(2);
    const QImage image = render(&line);
    // Margins of 12 on a 100 px widget leave columns 12 to 87, so 11 and 88 are the first clear
    // ones on either side. The offset puts the line in row 2, and it stays 1 px thick although the
    // extent is 5.
    QCOMPARE(image.pixelColor(11, 2).alpha(), 0);
    QCOMPARE(image.pixelColor(12, 2), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(87, 2), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(88, 2).alpha(), 0);
    QCOMPARE(image.pixelColor(50, 1).alpha(), 0);
    QCOMPARE(image.pixelColor(50, 3).alpha(), 0);

    CDelimiter vertical(-1, Qt::Vertical);
    QCOMPARE(vertical.sizeHint(), QSize(1, 0));
    QCOMPARE(vertical.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
}

void TestLayoutWidgets::delimiterFadesWhenDisabled()
{
    QWidget parent;
    auto *line = new CDelimiter(-1, Qt::Horizontal, &parent);
    line->setColor(Qt::blue);
    line->resize(100, 1);
    parent.show();
    QCOMPARE(render(line).pixelColor(50, 0).alpha(), 255);
    line->setEnabled(false);
    // Each retry renders again, so the check follows the fade as it goes on. The limit of 200 is
    // well under the opaque 255 and doesn't tie the test to the exact final opacity.
    QTRY_VERIFY(render(line).pixelColor(50, 0).alpha() < 200);
}

UILIB_THEMED_TEST_MAIN(TestLayoutWidgets)
#include "tst_layoutwidgets.moc"
