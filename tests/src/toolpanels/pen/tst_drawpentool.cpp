/*
 * Checks the pen's tool panel inside the running editor: the values it starts with, how changes in
 * its selectors reach the pen object, and when the canvas takes strokes. One fixture, panel and
 * open picture are set up in initTestCase and shared by the tests, which run in declaration order,
 * so what one test sets is still there for the next. The helpers fetch the document, pen layer and
 * canvas anew on each call, while storedValues builds a second panel of its own on the same pen.
 */
#include "../../pages/editor/editorapptest.h"
#include "../../pages/editor/editorfixture.h"
#include "../../widgettest.h"
#include "../panelparts.h"

#include "app/settingsprovider.h"
#include "canvas/layers/graphicspenlayer.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "toolpanels/pen/drawpentool.h"
#include "toolpanels/selectors/colorselector.h"
#include "toolpanels/selectors/intselector.h"

using namespace EditorTest;

namespace {

// The QLatin1String only points at the characters, so pass literals or other text that outlives
// the key.
QLatin1String penKey(const char *name)
{
    return QLatin1String(name);
}

GraphicsObject *penObject()
{
    return document()->scene()->penLayer()->object();
}

QWidget *canvas()
{
    return WorkplaceView::instance()->viewport();
}

// Takes both ends in the pen layer's coordinates and maps them through the scene to viewport
// pixels, so the stroke lands on the same spot of the picture at any zoom.
void strokeOnCanvas(const QPointF &from, const QPointF &to)
{
    WorkplaceView *view = WorkplaceView::instance();
    GraphicsPenLayer *layer = document()->scene()->penLayer();
    const QPoint start = view->mapFromScene(layer->mapToScene(from));
    const QPoint end = view->mapFromScene(layer->mapToScene(to));
    WidgetTest::moveTo(canvas(), start);
    WidgetTest::press(canvas(), start);
    // Four moves at a quarter, half, three quarters and the full distance; multiplying before
    // dividing makes the last one land exactly on the end point.
    for (int i = 1; i <= 4; ++i)
        WidgetTest::sendMouse(canvas(), start + (end - start) * i / 4, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    WidgetTest::release(canvas(), end);
}

} // namespace

class TestDrawPenTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstRunValuesReachThePen();
    void penDrawsOnlyWhileThePanelIsActive();
    void storedValues_data();
    void storedValues();
    void screenshot();

private:
    Fixture *f = nullptr;
    DrawPenTool *panel = nullptr;
};

void TestDrawPenTool::initTestCase()
{
    f = new Fixture;
    QVERIFY(WidgetTest::showAndActivate(&f->window));
    panel = qobject_cast<DrawPenTool *>(f->sideBar->tools().value(int(Enums::Tool::Pen)));
    QVERIFY(panel);
    QCOMPARE(panel->title(), QString("Инструмент «Рисование»"));
    f->picture(QStringLiteral("picture.png"), QSize(800, 600));
    f->open(QStringLiteral("picture.png"));
}

void TestDrawPenTool::firstRunValuesReachThePen()
{
    // These are the first-run values, so this test has to run before the next one sets the
    // thickness to 60 and the opacity to 70 on the same panel.
    QCOMPARE(selectorCaptioned(panel, "Непрозрачность")->value(), 100);
    QCOMPARE(selectorCaptioned(panel, "Толщина")->value(), 25);
    QCOMPARE(panel->findChild<ColorSelector *>()->color(), QColor(Qt::black));
    QCOMPARE(penObject()->value(penKey("Size")).toInt(), 25);
    QCOMPARE(penObject()->value(penKey("FillColor")).value<QColor>(), QColor(Qt::black));
    QVERIFY(!penObject()->value(penKey("PenAllowed")).toBool());
}

void TestDrawPenTool::penDrawsOnlyWhileThePanelIsActive()
{
    GraphicsPenLayer *layer = document()->scene()->penLayer();
    click(f->toolButton(HotKey::KI_Pen_Tool));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Pen);
    QVERIFY(panel->isVisible());
    QVERIFY(penObject()->value(penKey("PenAllowed")).toBool());
    QCOMPARE(canvas()->cursor().shape(), Qt::BitmapCursor);
    // Width of the cursor at thickness 25, kept to compare with the one at 60.
    const int brush = canvas()->cursor().pixmap().width();

    // A thicker pen: the layer and the cursor follow at once.
    selectorCaptioned(panel, "Толщина")->setIntValue(60);
    QCOMPARE(penObject()->value(penKey("Size")).toInt(), 60);
    QVERIFY(canvas()->cursor().pixmap().width() > brush);
    selectorCaptioned(panel, "Непрозрачность")->setIntValue(70);
    QCOMPARE(penObject()->value(penKey("Opacity")).toInt(), 70);

    strokeOnCanvas(QPointF(100, 300), QPointF(500, 320));
    QCOMPARE(layer->strokes().size(), 1);
    QCOMPARE(layer->strokes().first().width, 60.0);

    click(f->toolButton(HotKey::KI_Select));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
    QVERIFY(!penObject()->value(penKey("PenAllowed")).toBool());
    QVERIFY(canvas()->cursor().shape() != Qt::BitmapCursor);
    // The same gesture as before, now under the select tool: the count staying at 1 shows that the
    // pen layer took nothing.
    strokeOnCanvas(QPointF(100, 100), QPointF(500, 120));
    QCOMPARE(layer->strokes().size(), 1);
}

void TestDrawPenTool::storedValues_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("opacity");
    QTest::addColumn<int>("thickness");
    QTest::addColumn<QColor>("colour");
    const Properties above{{penKey("Opacity"), 60}, {penKey("Size"), 150}, {penKey("FillColor"), QColor(Qt::red)}};
    // 150 is brought down to 99, while the opacity of 60 lies in range and passes unchanged.
    QTest::newRow("thickness above the range") << QVariant::fromValue(above) << 60 << 99 << QColor(Qt::red);
    const Properties below{{penKey("Opacity"), -5}, {penKey("Size"), 0}, {penKey("FillColor"), QString("no colour")}};
    // -5 and 0 rise to the lower limits 0 and 1. The text is no colour name, so an invalid QColor
    // is expected rather than the default black.
    QTest::newRow("below the ranges") << QVariant::fromValue(below) << 0 << 1 << QColor();
    QTest::newRow("not a table") << QVariant(QStringLiteral("junk")) << 100 << 25 << QColor(Qt::black);
}

// A panel made over what an earlier run left, bound to the same pen.
void TestDrawPenTool::storedValues()
{
    QFETCH(QVariant, stored);
    QFETCH(int, opacity);
    QFETCH(int, thickness);
    QFETCH(QColor, colour);
    SettingsProvider *settings = settingsProvider();
    settings->beginGroup(QString());
    settings->setValue(QStringLiteral("PenSettings"), stored);
    settings->endGroup();
    // 33 is none of the opacities expected in the rows, so the check below can tell a value sent
    // by the new panel from one left alone.
    penObject()->setValue(penKey("Opacity"), 33);

    auto *made = new DrawPenTool;
    made->setDocument(document());
    QCOMPARE(selectorCaptioned(made, "Непрозрачность")->value(), opacity);
    QCOMPARE(selectorCaptioned(made, "Толщина")->value(), thickness);
    QCOMPARE(made->findChild<ColorSelector *>()->color(), colour);
    // The pen gets what the panel shows; an opacity of 100 is already shown, so it is not sent.
    QCOMPARE(penObject()->value(penKey("Size")).toInt(), thickness);
    QCOMPARE(penObject()->value(penKey("FillColor")).value<QColor>(), colour);
    QCOMPARE(penObject()->value(penKey("Opacity")).toInt(), opacity == 100 ? 33 : opacity);
    delete made;
    // Written back as applied.
    QCOMPARE(settings->penSettings().value(penKey("Size")).toInt(), thickness);
}

void TestDrawPenTool::screenshot()
{
    click(f->toolButton(HotKey::KI_Pen_Tool));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Pen);
    QTest::qWait(300);
    const QString path = QStringLiteral(SCREENSHOT_DIR "/penpanel.png");
    QVERIFY(f->sideBar->grab().save(path));
    qInfo("screenshot: %s", qPrintable(path));
}

EDITOR_APP_TEST_MAIN(TestDrawPenTool)
#include "tst_drawpentool.moc"
