// The side bar taking the width of the panel a user's action changes, seen
// in the main window: the panel shows whole, and the canvas beside it keeps
// the picture fitted and centred, or, zoomed in, where it was on the screen.

#include "../../toolpanels/editorprogram.h"

#include "pages/editor/mainfooter.h"
#include "pages/layers/layeritemwidget.h"
#include "pages/layers/layerview.h"

#include "pages/editor/maintoolbar.h"
#include "toolpanels/widgets/shrinkablebutton.h"

#include <QClipboard>
#include <QLayout>
#include "toolpanels/select/selectitemtool.h"

using namespace EditorProgram;

namespace {

SideBar *sideBar()
{
    return page()->findChild<SideBar *>();
}

CButton *footerButton(const QString &toolTip)
{
    for (CButton *button : page()->findChild<MainFooter *>()->findChildren<CButton *>()) {
        if (button->toolTip() == toolTip)
            return button;
    }
    return nullptr;
}

bool openPictureOfSize(QTemporaryDir &dir, const QSize &size)
{
    static int count = 0;
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 60));
    const QString path = dir.filePath(QStringLiteral("sized%1.png").arg(++count));
    if (!picture.save(path))
        return false;
    Application::instance()->openImage(path, false);
    return document() && document()->scene() && QFileInfo(document()->filePath()) == QFileInfo(path);
}

// The picture with its margin, as the screen shows it.
QRect shownOnScreen(WorkplaceView *view)
{
    const QRect shown = view->mapFromScene(view->scene()->sceneRect()).boundingRect();
    return shown.translated(view->viewport()->mapToGlobal(QPoint(0, 0)));
}

bool samePlace(const QRect &a, const QRect &b)
{
    return std::abs(a.left() - b.left()) <= 1 && std::abs(a.top() - b.top()) <= 1
           && std::abs(a.width() - b.width()) <= 1 && std::abs(a.height() - b.height()) <= 1;
}

// How far the picture's centre lies from the canvas's.
QPoint offCentre(WorkplaceView *view)
{
    const QRect canvas(view->viewport()->mapToGlobal(QPoint(0, 0)), view->viewport()->size());
    return shownOnScreen(view).center() - canvas.center();
}

bool centred(WorkplaceView *view)
{
    return std::abs(offCentre(view).x()) <= 1 && std::abs(offCentre(view).y()) <= 1;
}

// The picture's place on the screen each time the canvas paints.
class CanvasPaints : public QObject
{
public:
    explicit CanvasPaints(WorkplaceView *view) : m_view(view) { view->viewport()->installEventFilter(this); }
    QList<QRect> places;

    // Shown where it was, then where it is now, and nowhere else.
    bool movedOnce(const QRect &before) const
    {
        QList<QRect> moves = places;
        if (!moves.isEmpty() && moves.first() == before)
            moves.removeFirst();
        return moves == QList<QRect>{shownOnScreen(m_view)};
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view->viewport() && event->type() == QEvent::Paint
            && (places.isEmpty() || places.last() != shownOnScreen(m_view)))
            places.append(shownOnScreen(m_view));
        return false;
    }

private:
    WorkplaceView *m_view;
};

// The view shows the whole scene at the scale that fits it to the viewport,
// less room for the frames' dots on its edges.
bool fitted(WorkplaceView *view)
{
    const QRectF room = QRectF(view->viewport()->rect()).adjusted(10, 10, -10, -10);
    const QRectF scene = view->scene()->sceneRect();
    const double fit = std::min(room.width() / scene.width(), room.height() / scene.height());
    const QRect shown = view->mapFromScene(scene).boundingRect();
    return qFuzzyCompare(view->transform().m11(), fit) && view->viewport()->rect().adjusted(-1, -1, 1, 1).contains(shown);
}

// The side bar is as wide as the select panel and the layer list ask, the
// title is not cut and the bar keeps to the window's right edge.
bool settled(const QString &title)
{
    auto *select = sideBar()->findChild<SelectItemTool *>();
    auto *layers = sideBar()->findChild<LayerView *>();
    auto *label = select->findChild<CWidgetText *>();
    // Asked anew, whatever the layouts have kept from before.
    for (QLayout *layout : sideBar()->findChildren<QLayout *>())
        layout->invalidate();
    const int wanted = std::max(select->sizeHint().width(), layers->sizeHint().width()) + 1;
    return select->isVisible() && label->text() == title && label->width() >= label->sizeHint().width()
           && sideBar()->width() == wanted && sideBar()->geometry().right() == sideBar()->parentWidget()->width() - 1;
}

// Counts the paints of a label that show its text cut to a narrower width
// than the text needs.
class CutPaints : public QObject
{
public:
    explicit CutPaints(CWidgetText *label) : m_label(label) { label->installEventFilter(this); }
    int cut = 0;
    int painted = 0;
    QString firstCut;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label && event->type() == QEvent::Paint) {
            ++painted;
            const int needed = m_label->fontMetrics().horizontalAdvance(m_label->text());
            if (m_label->contentsRect().width() < needed && !cut++)
                firstCut = QStringLiteral("%1: %2 of %3 px").arg(m_label->text()).arg(m_label->contentsRect().width()).arg(needed);
        }
        return false;
    }

private:
    CWidgetText *m_label;
};

} // namespace

class TestSideBarWidth : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void canvasBesideAWiderPanel_data();
    void canvasBesideAWiderPanel();
    void titleNeverPaintedCut();
    void windowResizeKeepsItCentred();
    void layerRowPressUnderAnotherTool();
    void copyLeavesThePictureInPlace();

private:
    QTemporaryDir m_dir;
};

void TestSideBarWidth::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(page());
    QVERIFY(openPicture(m_dir));
}

void TestSideBarWidth::canvasBesideAWiderPanel_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<int>("zoomIns");
    QTest::addColumn<bool>("keepsScale");

    // As opened: fitted, by its width or by its height. Fitted by its
    // height, the picture keeps its scale and is centred on the narrower
    // canvas; fitted by its width, it is fitted to that.
    QTest::newRow("fitted by width") << QSize(1800, 500) << 0 << false;
    QTest::newRow("fitted by height") << QSize(900, 600) << 0 << true;
    QTest::newRow("zoomed in") << QSize(900, 600) << 3 << false;
    QTest::newRow("fitted by height with room") << QSize(600, 600) << 0 << true;
}

void TestSideBarWidth::canvasBesideAWiderPanel()
{
    QFETCH(QSize, pictureSize);
    QFETCH(int, zoomIns);
    QFETCH(bool, keepsScale);
    QVERIFY(openPictureOfSize(m_dir, pictureSize));
    WorkplaceView *view = WorkplaceView::instance();
    GraphicsItem *shape = drawRectangle(QRectF(40, 40, 200, 150));
    QVERIFY(shape);
    setTool(Enums::Tool::Select);
    QTRY_VERIFY(settled(QStringLiteral("Выбор объектов")));
    QVERIFY(fitted(view));
    CButton *zoomIn = footerButton(QStringLiteral("Увеличить"));
    QVERIFY(zoomIn && zoomIn->isVisible() && zoomIn->isEnabled());
    for (int i = 0; i < zoomIns; ++i) {
        const double scale = view->transform().m11();
        WidgetTest::click(zoomIn);
        QTRY_VERIFY(view->transform().m11() > scale);
    }
    QVERIFY(fitted(view) == (zoomIns == 0));

    const int narrowWidth = sideBar()->width();
    const QPointF leftEdge = view->mapToScene(QPoint(0, view->viewport()->height() / 2));
    const QPoint leftEdgeOnScreen = view->viewport()->mapToGlobal(view->mapFromScene(leftEdge));
    const QRect before = shownOnScreen(view);
    const double scale = view->transform().m11();
    // The title names the object and widens the panel.
    CanvasPaints paints(view);
    QVERIFY(pick(shape));
    const QString title = QStringLiteral("Настройки объекта \"%1\"").arg(shape->object()->name());
    QTRY_VERIFY(settled(title));
    QVERIFY(sideBar()->width() > narrowWidth);
    QVERIFY(mainWindow()->grab().save(QStringLiteral(SCREENSHOT_DIR "/wider-panel-%1.png").arg(QTest::currentDataTag())));
    if (zoomIns == 0) {
        QVERIFY(fitted(view));
        QCOMPARE(qFuzzyCompare(view->transform().m11(), scale), keepsScale);
        QVERIFY2(centred(view), qPrintable(QStringLiteral("%1 px off").arg(offCentre(view).x())));
        QTRY_VERIFY(!paints.places.isEmpty());
        QVERIFY2(paints.movedOnce(before), "the picture was shown between its two places");
    } else {
        QCOMPARE(view->viewport()->mapToGlobal(view->mapFromScene(leftEdge)), leftEdgeOnScreen);
    }

    // And back when nothing is selected.
    // Below the rectangle, where the view shows the picture.
    clickEmptyCanvas(view->mapToScene(QPoint(view->viewport()->width() / 3, view->viewport()->height() - 20)));
    QTRY_VERIFY(settled(QStringLiteral("Выбор объектов")));
    QCOMPARE(sideBar()->width(), narrowWidth);
    if (zoomIns == 0) {
        QVERIFY(fitted(view));
        QVERIFY(centred(view));
        QVERIFY(samePlace(shownOnScreen(view), before));
    } else {
        QCOMPARE(view->viewport()->mapToGlobal(view->mapFromScene(leftEdge)), leftEdgeOnScreen);
    }
}

// Centred beside the wider bar, the picture stays fitted and centred when
// the user resizes the window.
void TestSideBarWidth::windowResizeKeepsItCentred()
{
    QVERIFY(openPictureOfSize(m_dir, QSize(600, 600)));
    WorkplaceView *view = WorkplaceView::instance();
    GraphicsItem *shape = drawRectangle(QRectF(40, 40, 200, 150));
    QVERIFY(shape);
    setTool(Enums::Tool::Select);
    QTRY_VERIFY(settled(QStringLiteral("Выбор объектов")));
    QVERIFY(pick(shape));
    QTRY_VERIFY(settled(QStringLiteral("Настройки объекта \"%1\"").arg(shape->object()->name())));
    QVERIFY(centred(view));

    const QSize before = mainWindow()->size();
    mainWindow()->resize(before - QSize(40, 0));
    QTRY_COMPARE(view->window()->size(), before - QSize(40, 0));
    QTRY_VERIFY(fitted(view));
    QTRY_VERIFY(centred(view));
    mainWindow()->resize(before);
    QTRY_COMPARE(view->window()->size(), before);
    QTRY_VERIFY(fitted(view));
    QVERIFY(centred(view));
}

// Centred beside the wider bar of the selected object's settings, the picture
// stays there when the tool bar's "Копировать" renders it: the object stays
// selected.
void TestSideBarWidth::copyLeavesThePictureInPlace()
{
    // Opened beside the narrow bar.
    setTool(Enums::Tool::Select);
    document()->scene()->deselectAll();
    QTRY_VERIFY(settled(QStringLiteral("Выбор объектов")));
    QVERIFY(openPictureOfSize(m_dir, QSize(600, 600)));
    WorkplaceView *view = WorkplaceView::instance();
    GraphicsItem *shape = drawRectangle(QRectF(40, 40, 200, 150));
    QVERIFY(shape);
    setTool(Enums::Tool::Select);
    QTRY_VERIFY(settled(QStringLiteral("Выбор объектов")));
    QVERIFY(pick(shape));
    QTRY_VERIFY(settled(QStringLiteral("Настройки объекта \"%1\"").arg(shape->object()->name())));
    QTRY_VERIFY(centred(view));
    const QRect kept = shownOnScreen(view);

    CButton *copy = nullptr;
    for (ShrinkableButton *button : page()->findChild<MainToolBar *>()->findChildren<ShrinkableButton *>()) {
        if (button->text() == QStringLiteral("Копировать") || button->toolTip() == QStringLiteral("Копировать"))
            copy = button;
    }
    QVERIFY(copy);
    QGuiApplication::clipboard()->clear();
    WidgetTest::click(copy);
    QTRY_VERIFY(!QGuiApplication::clipboard()->image().isNull());
    // Whatever the copy left for the next turns of the loop has run.
    QCoreApplication::processEvents();
    QVERIFY2(samePlace(shownOnScreen(view), kept), "the copy moved the picture");
    QVERIFY(shape->isSelected());
    document()->scene()->deselectAll();
    QTRY_VERIFY(settled(QStringLiteral("Выбор объектов")));
}

// Each paint of the select panel's title shows it whole, from the first one
// after a click names the object in it.
void TestSideBarWidth::titleNeverPaintedCut()
{
    QVERIFY(openPictureOfSize(m_dir, QSize(900, 600)));
    GraphicsItem *shape = drawRectangle(QRectF(40, 40, 200, 150));
    QVERIFY(shape);
    setTool(Enums::Tool::Select);
    QTRY_VERIFY(settled(QStringLiteral("Выбор объектов")));
    auto *label = sideBar()->findChild<SelectItemTool *>()->findChild<CWidgetText *>();
    CutPaints paints(label);
    QVERIFY(pick(shape));
    const QString title = QStringLiteral("Настройки объекта \"%1\"").arg(shape->object()->name());
    QTRY_VERIFY(settled(title));
    QTRY_VERIFY(paints.painted > 0);
    QVERIFY2(!paints.cut, qPrintable(paints.firstCut));
}

void TestSideBarWidth::layerRowPressUnderAnotherTool()
{
    QVERIFY(openPictureOfSize(m_dir, QSize(900, 600)));
    GraphicsItem *shape = drawRectangle(QRectF(40, 40, 200, 150));
    QVERIFY(shape);
    clickEmptyCanvas(QPointF(600, 500));
    QTRY_VERIFY(!document()->selectedObject());
    LayerItemWidget *row = nullptr;
    for (LayerItemWidget *candidate : LayerWidget::instance()->findChildren<LayerItemWidget *>()) {
        if (candidate->object() == shape)
            row = candidate;
    }
    QVERIFY(row && row->isVisible());
    // The drag reads the real pointer: kept off the list, a drag that starts
    // gives up at once.
    const QPoint away = mainWindow()->mapToGlobal(QPoint(5, 5));
    QCursor::setPos(away);
    QTRY_COMPARE(QCursor::pos(), away);
    QSignalSpy moved(row, &LayerItemWidget::moved);

    // The press switches to the select tool, whose panel names the object and
    // widens the side bar: the row slides under the still pointer.
    const QPoint pressed = row->mapToGlobal(row->rect().center());
    WidgetTest::moveTo(row, row->mapFromGlobal(pressed));
    WidgetTest::press(row, row->mapFromGlobal(pressed));
    QTRY_COMPARE(document()->selectedObject(), shape->object());
    QTRY_VERIFY(settled(QStringLiteral("Настройки объекта \"%1\"").arg(shape->object()->name())));
    QVERIFY(row->mapFromGlobal(pressed) != row->rect().center());
    QVERIFY(row->isChecked());
    const int distance = QApplication::startDragDistance();
    WidgetTest::sendMouse(row, row->mapFromGlobal(pressed + QPoint(0, 2)), Qt::LeftButton, Qt::NoButton,
                          QEvent::MouseMove);
    QVERIFY(moved.isEmpty());
    WidgetTest::sendMouse(row, row->mapFromGlobal(pressed + QPoint(0, distance + 3)), Qt::LeftButton, Qt::NoButton,
                          QEvent::MouseMove);
    QCOMPARE(moved.count(), 1);
    WidgetTest::release(row, row->mapFromGlobal(pressed + QPoint(0, distance + 3)));
}

EDITOR_PICTURE_TEST_MAIN(TestSideBarWidth)
#include "tst_sidebarwidth.moc"
