#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "dialogs/color/pipettedialog.h"
#include "dialogs/color/pipettepreview.h"
#include "document/document.h"
#include "pages/layers/layerwidget.h"

#include "../../widgettest.h"

#include <QCursor>
#include <QDir>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>

namespace {

// Stands for a side panel: records the presses that reach it.
class SidePanel : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

// Counts the presses that reach a widget past the application's filters.
class PressCounter : public QObject
{
public:
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
};

// The canvas view beside a side panel, showing a 400 x 300 picture: red on
// the left, transparent in the middle, half-transparent blue on the right.
struct Fixture
{
    Fixture()
    {
        LayerWidget::instance()->clear();
        view = WorkplaceView::instance();
        auto *layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(view);
        side = new SidePanel;
        side->setFixedWidth(200);
        layout->addWidget(side);
        window.setGeometry(100, 100, 800, 500);
        document.createScene(view);
        QImage picture(400, 300, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(0, 0, 150, 300, Qt::red);
        painter.fillRect(250, 0, 150, 300, QColor(0, 0, 255, 128));
        painter.end();
        document.openImage(QStringLiteral("/pictures/bands.png"), picture, false);
        view->resetTransform();
        view->centerOn(200, 150);
        if (!WidgetTest::showAndActivate(&window))
            qWarning("window not active");
        pipette = new PipetteDialog;
    }

    ~Fixture()
    {
        delete pipette;
        // The view is the process's single one: keep it for the next test.
        view->setParent(nullptr);
    }

    QPoint globalOf(const QPointF &scenePoint) const
    {
        return view->viewport()->mapToGlobal(view->mapFromScene(scenePoint));
    }

    QWidget window;
    WorkplaceView *view;
    SidePanel *side;
    Document document;
    PipetteDialog *pipette;
};

bool idle(const Fixture &f)
{
    return !f.pipette->isActive() && !QGuiApplication::overrideCursor() && f.view->isInteractive()
        && f.pipette->preview()->isHidden();
}

} // namespace

class TestPipetteDialog : public QObject
{
    Q_OBJECT

private slots:
    void pickOnCanvas_data();
    void pickOnCanvas();
    void escapeEndsWithoutColour();
    void pressOffTheScene();
    void pressOnSidePanel();
    void magnifierFlipsAtTheEdges();
    void overrideCursorStaysBalanced();
};

void TestPipetteDialog::pickOnCanvas_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QString>("name");
    QTest::newRow("red") << QPointF(60, 150) << "#FF0000";
    QTest::newRow("transparent") << QPointF(200, 150) << "#000000";
    QTest::newRow("half-transparent") << QPointF(320, 150) << "#0000FF";
}

void TestPipetteDialog::pickOnCanvas()
{
    QFETCH(QPointF, point);
    QFETCH(QString, name);
    Fixture f;
    QSignalSpy picked(f.pipette, &PipetteDialog::colorSelected);
    PressCounter canvas;
    f.view->viewport()->installEventFilter(&canvas);
    QCursor::setPos(f.globalOf(point));
    f.pipette->start();
    QVERIFY(f.pipette->isActive());
    QVERIFY(!f.view->isInteractive());
    QTRY_VERIFY(f.pipette->preview()->isVisible());
    QTRY_COMPARE(f.pipette->preview()->color().name().toUpper(), name);

    if (QTest::currentDataTag() == QLatin1String("red")) {
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pipette.png"));
        QVERIFY(f.window.grab().save(path));
    }

    WidgetTest::press(f.view->viewport(), f.view->mapFromScene(point));
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.at(0).at(0).value<QColor>().name().toUpper(), name);
    QCOMPARE(picked.at(0).at(0).value<QColor>().alpha(), 255);
    QVERIFY(idle(f));
    // The press was the pipette's: the canvas saw none.
    QCOMPARE(canvas.presses, 0);
    WidgetTest::release(f.view->viewport(), f.view->mapFromScene(point));
}

void TestPipetteDialog::escapeEndsWithoutColour()
{
    Fixture f;
    QSignalSpy picked(f.pipette, &PipetteDialog::colorSelected);
    QCursor::setPos(f.globalOf(QPointF(60, 150)));
    f.pipette->start();
    QTRY_VERIFY(f.pipette->preview()->isVisible());
    QTest::keyClick(f.view, Qt::Key_Escape);
    QVERIFY(idle(f));
    QCOMPARE(picked.count(), 0);
    // Picking is over: presses reach their widgets again.
    WidgetTest::press(f.side, QPoint(10, 10));
    QCOMPARE(f.side->presses, 1);
}

void TestPipetteDialog::pressOffTheScene()
{
    Fixture f;
    QSignalSpy picked(f.pipette, &PipetteDialog::colorSelected);
    QCursor::setPos(f.side->mapToGlobal(QPoint(100, 100)));
    f.pipette->start();
    // The magnifier stays hidden while the cursor is off the scene.
    QTRY_VERIFY(!f.pipette->preview()->sample().isNull());
    QVERIFY(f.pipette->preview()->isHidden());
    WidgetTest::press(f.side, QPoint(100, 100));
    QVERIFY(idle(f));
    QCOMPARE(picked.count(), 0);
    QCOMPARE(f.side->presses, 0);
    WidgetTest::release(f.side, QPoint(100, 100));
}

void TestPipetteDialog::pressOnSidePanel()
{
    Fixture f;
    // Zoomed in, the scene reaches beyond the view: the magnifier shows
    // while the cursor is already on the side panel.
    f.view->scale(4, 4);
    f.view->centerOn(200, 150);
    QSignalSpy picked(f.pipette, &PipetteDialog::colorSelected);
    QCursor::setPos(f.side->mapToGlobal(QPoint(10, 100)));
    f.pipette->start();
    QTRY_VERIFY(f.pipette->preview()->isVisible());
    WidgetTest::press(f.side, QPoint(10, 100));
    QVERIFY(idle(f));
    QCOMPARE(picked.count(), 0);
    QCOMPARE(f.side->presses, 1);
    WidgetTest::release(f.side, QPoint(10, 100));
}

void TestPipetteDialog::magnifierFlipsAtTheEdges()
{
    Fixture f;
    f.view->scale(4, 4);
    f.view->centerOn(200, 150);
    PipettePreview *preview = f.pipette->preview();
    const QSize size = preview->size();
    QCOMPARE(size, QSize(176, 176));
    QCOMPARE(f.view->size(), QSize(600, 500));
    f.pipette->start();

    // The placement is kept from one position to the next.
    const struct {
        QPoint cursor;
        bool left;
        bool above;
    } steps[] = {
        {{300, 300}, false, true},  // the start: right of and above the cursor
        {{500, 300}, true, true},   // too close to the right edge
        {{300, 300}, true, true},   // stays left until near the left edge
        {{100, 300}, false, true},  // too close to the left edge
        {{100, 100}, false, false}, // too close to the top
        {{100, 300}, false, false}, // stays below until near the bottom
        {{100, 400}, false, true},  // too close to the bottom
    };
    for (const auto &step : steps) {
        QCursor::setPos(f.view->mapToGlobal(step.cursor));
        const QPoint expected = step.cursor - QPoint(step.left ? size.width() : 0, step.above ? size.height() : 0);
        QTRY_COMPARE(preview->pos(), expected);
        QVERIFY(preview->isVisible());
    }
}

void TestPipetteDialog::overrideCursorStaysBalanced()
{
    Fixture f;
    QVERIFY(!QGuiApplication::overrideCursor());
    f.pipette->start();
    f.pipette->start();
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->hotSpot(), QPoint(4, 19));
    QTest::keyClick(f.view, Qt::Key_Escape);
    QVERIFY(!QGuiApplication::overrideCursor());

    // A pipette that goes while picking gives the cursor back.
    f.pipette->start();
    delete f.pipette;
    f.pipette = nullptr;
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(f.view->isInteractive());
}

EDITOR_THEMED_TEST_MAIN(TestPipetteDialog)
#include "tst_pipettedialog.moc"
