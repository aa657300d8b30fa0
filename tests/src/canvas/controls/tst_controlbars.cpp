/*
 * Checks how two floating bars laid over a canvas view, one for cropping and one for an area
 * selection, place themselves and report what the user does. Depending on the test, a bar gets an
 * anchor in scene coordinates and its pixel position is compared, or its signals are spied on
 * while the slider, keys and buttons are worked. Bars are children of the view's viewport, so they
 * are declared after the DocumentFixture and die before it. Free positions may be a pixel off
 * through rounding, while clamped ones must match exactly.
 */
#include "../../widgettest.h"
#include "../../document/documentfixture.h"
#include "app/theme/style.h"
#include "canvas/controls/areaselectioncontrolwidget.h"
#include "canvas/controls/cropcontrolwidget.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cslider.h"

#include <QScrollBar>
#include <QSignalSpy>

namespace {

// scale() multiplies into the current matrix, so the reset comes first: without it, 0.5 followed
// by 2.0 would end at 1.0. The view is then told the same factor as a plain number.
void setZoom(WorkplaceView &view, double zoom)
{
    view.resetTransform();
    view.scale(zoom, zoom);
    view.setZoom(zoom);
}

// Where a bar must be for its anchor: centred on it, its bottom edge gap
// pixels above the anchor's top.
QPoint wantedPlace(const WorkplaceView &view, const QWidget *bar, const QRectF &anchor, int gap)
{
    // The result is in viewport pixels, like bar->pos(), because the viewport is the bar's parent.
    // With the anchor's top centre at (400, 300), a bar of 201 x 40 and a gap of 19, the place is
    // (300, 241); the halved width loses its fraction.
    const QPoint top = view.mapFromScene(QPointF(anchor.center().x(), anchor.top()));
    return QPoint(top.x() - bar->width() / 2, top.y() - gap - bar->height());
}

bool closeTo(const QPoint &a, const QPoint &b)
{
    return qAbs(a.x() - b.x()) <= 1 && qAbs(a.y() - b.y()) <= 1;
}

// A name other than "crop" gives the selection bar. The caller must delete the result before the
// view goes, since the bar also has a Qt parent that would delete it.
AbstractControlWidget *makeBar(const QString &kind, WorkplaceView *view)
{
    if (kind == QLatin1String("crop"))
        return new CropControlWidget(view);
    return new AreaSelectionControlWidget(view);
}

} // namespace

class TestControlBars : public QObject
{
    Q_OBJECT
private slots:
    void followsItsAnchor_data();
    void followsItsAnchor();
    void staysInsideTheView_data();
    void staysInsideTheView();
    void showingResetsTheZoom();
    void cropButtons();
    void selectionKeysOnlyWhileShown_data();
    void selectionKeysOnlyWhileShown();
    void grabCursor();
};

void TestControlBars::followsItsAnchor_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("gap");
    QTest::newRow("crop") << QStringLiteral("crop") << 19;
    QTest::newRow("selection") << QStringLiteral("selection") << 12;
}

void TestControlBars::followsItsAnchor()
{
    QFETCH(QString, kind);
    QFETCH(int, gap);
    DocumentFixture f(QSize(2000, 1500));
    QScopedPointer<AbstractControlWidget> bar(makeBar(kind, &f.view));
    QCOMPARE(bar->parentWidget(), f.view.viewport());
    QVERIFY(!bar->isVisible());
    QVERIFY(bar->anchorRect().isNull());

    const QRectF anchor(700, 600, 400, 300);
    // Centring keeps the anchor away from the view's edges, where the clamp tested in
    // staysInsideTheView would push the bar off the wanted place.
    f.view.centerOn(anchor.center());
    bar->setAnchorRect(anchor);
    bar->show();
    QVERIFY(closeTo(bar->pos(), wantedPlace(f.view, bar.data(), anchor, gap)));

    for (double zoom : {0.5, 2.0, 1.25}) {
        // The anchor is not set again after a zoom or a scroll, so a match shows that the bar
        // follows changes of the view by itself.
        setZoom(f.view, zoom);
        f.view.centerOn(anchor.center());
        QVERIFY2(closeTo(bar->pos(), wantedPlace(f.view, bar.data(), anchor, gap)), qPrintable(QString::number(zoom)));
    }
    f.view.horizontalScrollBar()->setValue(f.view.horizontalScrollBar()->value() + 37);
    f.view.verticalScrollBar()->setValue(f.view.verticalScrollBar()->value() - 23);
    QVERIFY(closeTo(bar->pos(), wantedPlace(f.view, bar.data(), anchor, gap)));
}

void TestControlBars::staysInsideTheView_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QPointF>("anchorAt");
    QTest::addColumn<QString>("edge");
    for (const QString &kind : {QStringLiteral("crop"), QStringLiteral("selection")}) {
        // The view gets centred on (1000, 750). This anchor is 100 wide, so its middle lies at x
        // 950, close to the centre: the height is clamped while x stays free.
        QTest::addRow("%s at the top", qPrintable(kind)) << kind << QPointF(900, 0) << QStringLiteral("top");
        QTest::addRow("%s at the left", qPrintable(kind)) << kind << QPointF(-150, 700) << QStringLiteral("left");
        QTest::addRow("%s past the bottom-right", qPrintable(kind))
            << kind << QPointF(1960, 1490) << QStringLiteral("bottom-right");
    }
}

void TestControlBars::staysInsideTheView()
{
    QFETCH(QString, kind);
    QFETCH(QPointF, anchorAt);
    QFETCH(QString, edge);
    DocumentFixture f(QSize(2000, 1500));
    QScopedPointer<AbstractControlWidget> bar(makeBar(kind, &f.view));
    bar->show();
    f.view.centerOn(QPointF(1000, 750));
    const QRectF anchor(anchorAt, QSizeF(100, 80));
    bar->setAnchorRect(anchor);

    // The far limit leaves 8 pixels beside the bar: in a view 800 wide, a bar of 300 may start at
    // 492 at most.
    const int right = f.view.width() - bar->width() - 8;
    const int bottom = f.view.height() - bar->height() - 8;
    if (edge == QLatin1String("top")) {
        QCOMPARE(bar->y(), 8);
        QVERIFY(bar->x() > 8 && bar->x() < right);
    } else if (edge == QLatin1String("left")) {
        QCOMPARE(bar->x(), 8);
    } else {
        QCOMPARE(bar->pos(), QPoint(right, bottom));
    }

    // A view too small for the bar puts it at the far edges' bound.
    f.view.resize(bar->width(), bar->height());
    // With view and bar equally large, the far limit is w - w - 8 = -8, which contradicts the near
    // limit of 8. The far one has to win.
    bar->updatePosition();
    QCOMPARE(bar->pos(), QPoint(-8, -8));
}

void TestControlBars::showingResetsTheZoom()
{
    DocumentFixture f;
    CropControlWidget bar(&f.view);
    QSignalSpy zoom(&bar, &CropControlWidget::zoom);
    // The slider reports through the bar even while it is hidden. The values 40 here and 25 below
    // make up the two reports counted at the end, so the resets to 0 on showing must be silent.
    bar.zoomSlider()->setValue(40);
    QCOMPARE(zoom.count(), 1);
    QCOMPARE(zoom.first().first().toInt(), 40);

    bar.show();
    QCOMPARE(bar.zoomSlider()->value(), 0);
    bar.hide();
    bar.zoomSlider()->setValue(25);
    bar.show();
    QCOMPARE(bar.zoomSlider()->value(), 0);
    QCOMPARE(zoom.count(), 2);
}

void TestControlBars::cropButtons()
{
    DocumentFixture f;
    CropControlWidget bar(&f.view);
    bar.show();
    QSignalSpy center(&bar, &CropControlWidget::center);
    QSignalSpy cancel(&bar, &CropControlWidget::cancel);
    QSignalSpy apply(&bar, &CropControlWidget::apply);
    WidgetTest::click(bar.centerButton());
    // A button reports its click a little after the press and release are sent, so the count is
    // waited for rather than read at once.
    QTRY_COMPARE(center.count(), 1);
    WidgetTest::click(bar.cancelButton());
    QTRY_COMPARE(cancel.count(), 1);
    WidgetTest::click(bar.applyButton());
    QTRY_COMPARE(apply.count(), 1);
    QCOMPARE(center.count() + cancel.count(), 2);

    // Left to right: centre, zoom, cancel, apply; the ends round the bar off.
    QVERIFY(bar.centerButton()->x() < bar.zoomSlider()->x());
    QVERIFY(bar.zoomSlider()->x() < bar.cancelButton()->x());
    QVERIFY(bar.cancelButton()->x() < bar.applyButton()->x());
    // The first and last radii belong to the left end of the bar, the middle two to its right end.
    QCOMPARE(bar.centerButton()->borderRadius(), CornerRadii(16, 0, 0, 16));
    QCOMPARE(bar.applyButton()->borderRadius(), CornerRadii(0, 16, 16, 0));
    QCOMPARE(bar.cancelButton()->backgroundColors()[StateColors::Pressed], QColor(255, 210, 207));
    QCOMPARE(bar.applyButton()->backgroundColors()[StateColors::Pressed], QColor(95, 174, 17, 59));
}

void TestControlBars::selectionKeysOnlyWhileShown_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // The name in this column selects both the count that must rise and the button to click, so it
    // has to match the keys in counts().
    QTest::addColumn<QString>("signal");
    QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << QStringLiteral("removed");
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier) << QStringLiteral("cuted");
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << QStringLiteral("copied");
}

void TestControlBars::selectionKeysOnlyWhileShown()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, signal);
    DocumentFixture f;
    f.view.activateWindow();
    // Qt matches shortcuts in the active window. Without this wait, the zero counts before show()
    // would prove nothing.
    QVERIFY(QTest::qWaitForWindowActive(&f.view));
    AreaSelectionControlWidget bar(&f.view);
    QSignalSpy removed(&bar, &AreaSelectionControlWidget::removed);
    QSignalSpy cuted(&bar, &AreaSelectionControlWidget::cuted);
    QSignalSpy copied(&bar, &AreaSelectionControlWidget::copied);
    // The spies are captured by reference, so a call reads the counts of that moment. Comparing
    // the whole map also catches a key that sets off a second signal.
    auto counts = [&] {
        return QMap<QString, int>{{QStringLiteral("removed"), removed.count()},
                                  {QStringLiteral("cuted"), cuted.count()},
                                  {QStringLiteral("copied"), copied.count()}};
    };

    QTest::keyClick(f.view.viewport(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(counts(), (QMap<QString, int>{{"removed", 0}, {"cuted", 0}, {"copied", 0}}));

    bar.show();
    QTest::keyClick(f.view.viewport(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QMap<QString, int> wanted{{"removed", 0}, {"cuted", 0}, {"copied", 0}};
    wanted[signal] = 1;
    QCOMPARE(counts(), wanted);

    // The buttons give the same signals.
    CButton *button = signal == QLatin1String("removed") ? bar.removeButton()
                      : signal == QLatin1String("cuted") ? bar.cutButton()
                                                         : bar.copyButton();
    WidgetTest::click(button);
    // One report from the key and one from the click; the other two signals must still be at 0.
    wanted[signal] = 2;
    QTRY_COMPARE(counts(), wanted);
}

void TestControlBars::grabCursor()
{
    DocumentFixture f;
    AreaSelectionControlWidget bar(&f.view);
    bar.show();
    QCOMPARE(bar.cursor(), Style::cursor(2));
    CButton *button = bar.cutButton();
    // Press and release are sent separately so that the cursor can be read while the button is
    // held down.
    WidgetTest::press(button, button->rect().center());
    QCOMPARE(button->cursor(), Style::cursor(1));
    WidgetTest::release(button, button->rect().center());
    QCOMPARE(button->cursor(), Style::cursor(2));
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it, or the meta-object code would be missing.
EDITOR_THEMED_TEST_MAIN(TestControlBars)
#include "tst_controlbars.moc"
