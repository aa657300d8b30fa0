// The side bar taking the width of the panel a user's action changes, seen
// in the main window: the panel shows whole, and the canvas beside it keeps
// the picture fitted, or, zoomed in, where it was on the screen.

#include "../../toolpanels/editorprogram.h"

#include "pages/editor/mainfooter.h"
#include "pages/layers/layeritemwidget.h"
#include "pages/layers/layerview.h"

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

// The view shows the whole scene at the scale that fits it to the viewport.
bool fitted(WorkplaceView *view)
{
    const QRectF room = QRectF(view->viewport()->rect()).adjusted(2, 2, -2, -2);
    const QRectF scene = view->sceneRect();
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

} // namespace

class TestSideBarWidth : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void canvasBesideAWiderPanel_data();
    void canvasBesideAWiderPanel();
    void layerRowPressUnderAnotherTool();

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

    // As opened: fitted, by its width or by its height.
    QTest::newRow("fitted by width") << QSize(1800, 500) << 0;
    QTest::newRow("fitted by height") << QSize(900, 600) << 0;
    QTest::newRow("zoomed in") << QSize(900, 600) << 3;
}

void TestSideBarWidth::canvasBesideAWiderPanel()
{
    QFETCH(QSize, pictureSize);
    QFETCH(int, zoomIns);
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
    // The title names the object and widens the panel.
    QVERIFY(pick(shape));
    const QString title = QStringLiteral("Настройки объекта \"%1\"").arg(shape->object()->name());
    QTRY_VERIFY(settled(title));
    QVERIFY(sideBar()->width() > narrowWidth);
    QVERIFY(mainWindow()->grab().save(QStringLiteral(SCREENSHOT_DIR "/wider-panel-%1.png").arg(QTest::currentDataTag())));
    if (zoomIns == 0) {
        QVERIFY(fitted(view));
    } else {
        QCOMPARE(view->viewport()->mapToGlobal(view->mapFromScene(leftEdge)), leftEdgeOnScreen);
    }

    // And back when nothing is selected.
    // Below the rectangle, where the view shows the picture.
    clickEmptyCanvas(view->mapToScene(QPoint(view->viewport()->width() / 3, view->viewport()->height() - 20)));
    QTRY_VERIFY(settled(QStringLiteral("Выбор объектов")));
    QCOMPARE(sideBar()->width(), narrowWidth);
    if (zoomIns == 0)
        QVERIFY(fitted(view));
    else
        QCOMPARE(view->viewport()->mapToGlobal(view->mapFromScene(leftEdge)), leftEdgeOnScreen);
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
