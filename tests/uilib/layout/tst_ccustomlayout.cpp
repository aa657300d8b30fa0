/*
 * Feeds items of known size to a flow layout and compares the rectangles it gives them. Items run
 * from left to right and start a new row when the next one would pass the right edge; a row is as
 * tall as its tallest item. A counting subclass shows when a measurement is served from the cache
 * and when the layout is really run. Further tests cover where a spacing of -1 is taken from,
 * ownership of removed items and real widgets in a shown window.
 */
#include "uilib/layout/ccustomlayout.h"

#include <QHBoxLayout>
#include <QProxyStyle>
#include <QSpacerItem>
#include <QWidget>
#include <QtTest>

// The test data columns store their values through Qt's meta-type system, so the type has to be
// declared. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(QMargins)

namespace {

// A fixed-size item: its size hint and minimum size are given.
class FixedItem : public QSpacerItem
{
public:
    // The hint is kept by QSpacerItem, which also remembers the rectangle given to it. The minimum
    // is stored apart, because the spacer's own would be derived from the hint.
    explicit FixedItem(QSize hint, QSize minimum = QSize(0, 0))
        : QSpacerItem(hint.width(), hint.height()), m_minimum(minimum) {}
    QSize minimumSize() const override { return m_minimum; }

private:
    QSize m_minimum;
};

// Counts the measuring and placing passes.
class CountingLayout : public CCustomLayout
{
public:
    using CCustomLayout::CCustomLayout;
    int doLayout(const QRect &rect, QList<QLayoutItem *> items, bool testOnly) override
    {
        // Counts both kinds of pass, measuring and placing. The counter is not reset, so the tests
        // compare running totals.
        ++calls;
        return CCustomLayout::doLayout(rect, items, testOnly);
    }
    int calls = 0;
};

class SpacingStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        // Other metrics go to the real style; 6 differs from the spacings used elsewhere here, so
        // its source is clear.
        if (metric == PM_LayoutHorizontalSpacing || metric == PM_LayoutVerticalSpacing)
            return 6;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// The rectangles come in the order in which the items were added and mean something only after
// setGeometry.
QList<QRect> placed(const CCustomLayout &layout)
{
    QList<QRect> rects;
    for (int i = 0; i < layout.count(); ++i)
        rects << layout.itemAt(i)->geometry();
    return rects;
}

} // namespace

class TestCustomLayout : public QObject
{
    Q_OBJECT
private slots:
    void flow_data();
    void flow();
    void heightForWidthIsCached();
    void parentSpacing();
    void noParentSpacing();
    void minimumSize();
    void takeAt();
    void spacingSetters();
    void placesWidgets();
};

void TestCustomLayout::flow_data()
{
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QList<QRect>>("expected");
    QTest::addColumn<int>("height");

    const QSize s50(50, 50);
    // 50 + 10 + 50 + 10 + 50 is exactly 170, so the third item still fits. The fourth starts at y
    // = 50 + 10, and the height is 60 + 50 = 110.
    QTest::newRow("four in width 170")
        << QMargins() << QList<QSize>{s50, s50, s50, s50} << QRect(0, 0, 170, 300)
        << QList<QRect>{{0, 0, 50, 50}, {60, 0, 50, 50}, {120, 0, 50, 50}, {0, 60, 50, 50}}
        << 110;
    // The third item would end at 170, one past the 169 available.
    QTest::newRow("one pixel short wraps")
        << QMargins() << QList<QSize>{s50, s50, s50} << QRect(0, 0, 169, 300)
        << QList<QRect>{{0, 0, 50, 50}, {60, 0, 50, 50}, {0, 60, 50, 50}} << 110;
    // The first item of a row is placed however wide it is; wrapping it would leave an empty row
    // above.
    QTest::newRow("oversize item alone is not wrapped")
        << QMargins() << QList<QSize>{QSize(300, 20)} << QRect(0, 0, 100, 100)
        << QList<QRect>{{0, 0, 300, 20}} << 20;
    // The wide item is alone in its row, with both neighbours moved off it: rows start at 0, 60
    // and 60 + 20 + 10 = 90, and end at 140.
    QTest::newRow("oversize item after another starts its own row")
        << QMargins() << QList<QSize>{s50, QSize(300, 20), s50} << QRect(0, 0, 170, 100)
        << QList<QRect>{{0, 0, 50, 50}, {0, 60, 300, 20}, {0, 90, 50, 50}} << 140;
    // 126 less the side margins 5 and 11 leaves 110, just enough for two items. Positions count
    // from the rectangle's corner plus the margin: 100 + 5 and 200 + 7.
    QTest::newRow("margins and offset rect")
        << QMargins(5, 7, 11, 13) << QList<QSize>{s50, s50, s50} << QRect(100, 200, 126, 300)
        << QList<QRect>{{105, 207, 50, 50}, {165, 207, 50, 50}, {105, 267, 50, 50}}
        << 7 + 50 + 10 + 50 + 13;
    // The second row starts below the 40 high item, at 40 + 10 = 50, although the item directly
    // above is 20 high.
    QTest::newRow("rows take the tallest item")
        << QMargins() << QList<QSize>{QSize(50, 20), QSize(50, 40), QSize(50, 10)}
        << QRect(0, 0, 110, 300)
        << QList<QRect>{{0, 0, 50, 20}, {60, 0, 50, 40}, {0, 50, 50, 10}} << 60;
    // An item without size still has the spacing after it: it stands at 60 and the next one at 70.
    QTest::newRow("hidden item keeps its spacing")
        << QMargins() << QList<QSize>{s50, QSize(0, 0), s50} << QRect(0, 0, 300, 300)
        << QList<QRect>{{0, 0, 50, 50}, {60, 0, 0, 0}, {70, 0, 50, 50}} << 50;
    // Without items the height is that of the margins, 2 + 4.
    QTest::newRow("empty") << QMargins(1, 2, 3, 4) << QList<QSize>{} << QRect(0, 0, 100, 100)
                           << QList<QRect>{} << 6;
}

void TestCustomLayout::flow()
{
    QFETCH(QMargins, margins);
    QFETCH(QList<QSize>, sizes);
    QFETCH(QRect, rect);
    QFETCH(QList<QRect>, expected);
    QFETCH(int, height);

    CCustomLayout layout(nullptr, margins, 10, 10);
    for (const QSize &size : sizes)
        layout.addItem(new FixedItem(size));

    layout.setGeometry(rect);
    QCOMPARE(placed(layout), expected);
    // The width includes the margins, as in setGeometry, so measuring and placing have to arrive
    // at the same rows.
    QCOMPARE(layout.heightForWidth(rect.width()), height);
}

void TestCustomLayout::heightForWidthIsCached()
{
    CountingLayout layout(nullptr, QMargins(), 10, 10);
    for (int i = 0; i < 4; ++i)
        layout.addItem(new FixedItem(QSize(50, 50)));
    QVERIFY(layout.hasHeightForWidth());
    QCOMPARE(layout.expandingDirections(), Qt::Orientations(Qt::Horizontal));

    QCOMPARE(layout.heightForWidth(170), 110);
    QCOMPARE(layout.heightForWidth(170), 110);
    // The minimum height is the same question and has to come from the same cached value.
    QCOMPARE(layout.minimumHeightForWidth(170), 110);
    QCOMPARE(layout.calls, 1);

    // Two items need 110, so at 60 each has its own row: 4 * 50 + 3 * 10 = 230. Another width
    // means another run.
    QCOMPARE(layout.heightForWidth(60), 230);
    QCOMPARE(layout.calls, 2);

    // Drops the cached height, so the same width is measured again.
    layout.invalidate();
    QCOMPARE(layout.heightForWidth(60), 230);
    QCOMPARE(layout.calls, 3);

    // Placing twice at the same rectangle lays out once.
    layout.setGeometry(QRect(0, 0, 170, 110));
    layout.setGeometry(QRect(0, 0, 170, 110));
    QCOMPARE(layout.calls, 4);
}

void TestCustomLayout::parentSpacing()
{
    // Declared before the widget and so destroyed after it; the widget does not own a style set on
    // it.
    SpacingStyle style;
    QWidget parent;
    parent.setStyle(&style);
    // -1 asks the parent for the spacing, here a widget, so its style answers with 6: 50 + 6 = 56
    // in both directions.
    auto *layout = new CCustomLayout(&parent, QMargins(), -1, -1);
    for (int i = 0; i < 3; ++i)
        layout->addItem(new FixedItem(QSize(50, 50)));
    layout->setGeometry(QRect(0, 0, 110, 300));
    QCOMPARE(placed(*layout),
             (QList<QRect>{{0, 0, 50, 50}, {56, 0, 50, 50}, {0, 56, 50, 50}}));

    // Nested in another layout, the outer layout's spacing counts.
    QWidget outer;
    auto *outerLayout = new QHBoxLayout(&outer);
    outerLayout->setSpacing(4);
    auto *inner = new CCustomLayout(nullptr, QMargins(), -1, -1);
    // Makes the outer layout, not the widget, the parent of the inner one. Its spacing of 4 then
    // puts the second item at 54.
    outerLayout->addLayout(inner);
    QCOMPARE(inner->parent(), outerLayout);
    inner->addItem(new FixedItem(QSize(50, 50)));
    inner->addItem(new FixedItem(QSize(50, 50)));
    inner->setGeometry(QRect(0, 0, 300, 300));
    QCOMPARE(inner->itemAt(1)->geometry(), QRect(54, 0, 50, 50));
}

void TestCustomLayout::noParentSpacing()
{
    // With no parent to ask, the -1 is used as it is and the items overlap by one pixel. The
    // second one covers 49 to 98 and just fits into 99; the next row starts at y = 49.
    CCustomLayout layout(nullptr, QMargins(), -1, -1);
    layout.addItem(new FixedItem(QSize(50, 50)));
    layout.addItem(new FixedItem(QSize(50, 50)));
    layout.addItem(new FixedItem(QSize(50, 50)));
    layout.setGeometry(QRect(0, 0, 99, 300));
    QCOMPARE(placed(layout), (QList<QRect>{{0, 0, 50, 50}, {49, 0, 50, 50}, {0, 49, 50, 50}}));
}

void TestCustomLayout::minimumSize()
{
    CCustomLayout layout(nullptr, QMargins(1, 2, 3, 4), 10, 10);
    // Without items just the margins remain: 1 + 3 and 2 + 4.
    QCOMPARE(layout.minimumSize(), QSize(4, 6));
    layout.addItem(new FixedItem(QSize(50, 50), QSize(30, 5)));
    layout.addItem(new FixedItem(QSize(50, 50), QSize(10, 20)));
    // Width and height are taken separately from the largest minimum of each: 30 + 4 from the
    // first item and 20 + 6 from the second. The size hint is the same value, and the items' hints
    // of 50 play no part.
    QCOMPARE(layout.minimumSize(), QSize(34, 26));
    QCOMPARE(layout.sizeHint(), QSize(34, 26));
    // Adding an item drops the cached value.
    layout.addItem(new FixedItem(QSize(50, 50), QSize(40, 1)));
    QCOMPARE(layout.minimumSize(), QSize(44, 26));
}

void TestCustomLayout::takeAt()
{
    CountingLayout layout(nullptr, QMargins(), 10, 10);
    auto *first = new FixedItem(QSize(50, 50));
    layout.addItem(first);
    layout.addItem(new FixedItem(QSize(50, 50)));
    QCOMPARE(layout.heightForWidth(60), 110);

    // An index outside the list gives null and changes nothing; the cached height survives, as the
    // unchanged call count below shows.
    QCOMPARE(layout.takeAt(2), nullptr);
    QCOMPARE(layout.takeAt(-1), nullptr);
    QCOMPARE(layout.itemAt(2), nullptr);
    QCOMPARE(layout.itemAt(-1), nullptr);
    QCOMPARE(layout.count(), 2);
    QCOMPARE(layout.heightForWidth(60), 110);
    QCOMPARE(layout.calls, 1);

    QLayoutItem *taken = layout.takeAt(0);
    QCOMPARE(taken, first);
    // A taken item belongs to the caller, and the layout no longer touches it.
    delete taken;
    QCOMPARE(layout.count(), 1);
    QCOMPARE(layout.heightForWidth(60), 50);
    // A take that succeeds does drop the cached height.
    QCOMPARE(layout.calls, 2);
}

void TestCustomLayout::spacingSetters()
{
    CountingLayout layout(nullptr, QMargins(), 10, 10);
    layout.addItem(new FixedItem(QSize(50, 50)));
    layout.addItem(new FixedItem(QSize(50, 50)));
    QCOMPARE(layout.heightForWidth(100), 110);
    // Setting a value that is already in force keeps the cache, so no further run is counted.
    layout.setHorizontalSpacing(10);
    layout.setVerticalSpacing(10);
    QCOMPARE(layout.heightForWidth(100), 110);
    QCOMPARE(layout.calls, 1);

    // Without a gap 50 + 50 fits exactly into 100, and both items share one row.
    layout.setHorizontalSpacing(0);
    QCOMPARE(layout.heightForWidth(100), 50);
    layout.setHorizontalSpacing(10);
    layout.setVerticalSpacing(20);
    // Back to two rows, now with the wider gap: 50 + 20 + 50.
    QCOMPARE(layout.heightForWidth(100), 120);
}

void TestCustomLayout::placesWidgets()
{
    QWidget window;
    auto *layout = new CCustomLayout(&window, QMargins(), 10, 10);
    QList<QWidget *> widgets;
    for (int i = 0; i < 4; ++i) {
        auto *w = new QWidget;
        w->setFixedSize(50, 50);
        layout->addWidget(w);
        widgets << w;
    }
    window.resize(170, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The same flow as the first row of flow_data: three widgets fill the width of 170 and the
    // fourth wraps.
    QCOMPARE(widgets[3]->geometry(), QRect(0, 60, 50, 50));

    // A further widget while shown lands in the flow, not at the corner.
    auto *late = new QWidget;
    late->setFixedSize(50, 50);
    layout->addWidget(late);
    // The layout is redone from the event loop, so the result has to be waited for. The place is
    // the one after the fourth widget: 50 + 10 = 60 in the second row.
    QTRY_COMPARE(late->geometry(), QRect(60, 60, 50, 50));

    // Hiding keeps the place and the spacing after it.
    widgets[0]->hide();
    // The hidden widget shrinks to nothing but its gap of 10 remains, so the next one moves to x =
    // 10, not to 0.
    QTRY_COMPARE(widgets[1]->geometry(), QRect(10, 0, 50, 50));

    // Deleting a widget takes its item out of the layout, which leaves four of the five. The
    // pointer in the list is dangling from here on.
    delete widgets[2];
    QCOMPARE(layout->count(), 4);
}

QTEST_MAIN(TestCustomLayout)
#include "tst_ccustomlayout.moc"
