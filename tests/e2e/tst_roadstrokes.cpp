// The first strokes of the blur brush and the pen, made with the X server's
// own pointer right after the tool is picked on a 24 MP picture: the hand
// goes on moving while the program takes the press, and the stroke still
// passes every tooth of the saw it drew.

#include "roadsupport.h"

#include "app/application.h"
#include "app/hotkey.h"
#include "app/mainwindow.h"
#include "canvas/layers/graphicsblurlayer.h"
#include "canvas/layers/graphicspenlayer.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "pages/editor/editorpage.h"
#include "uilib/widgets/cbutton.h"

#include "../src/realinput.h"
#include "../src/widgettest.h"

#include <QImageWriter>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace Road;

const QSize kPictureSize(6000, 4000);
// The saw's teeth in view pixels: a line that skips a tooth passes its tip
// further off than the brushes reach.
const int kPoints = 41;
const int kToothWidth = 16;
const int kToothHeight = 80;

// One-pixel black and white columns: any blur turns them grey.
QImage stripes()
{
    QImage image(kPictureSize, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    return image;
}

QImage rootImage()
{
    return document()->rootObject()->valueAs<QImage>(QLatin1String("Image"));
}

// Tells, from the program's own thread, when the viewport took a press.
class PressSeen : public QObject
{
public:
    explicit PressSeen(QWidget *viewport)
        : m_viewport(viewport)
    {
        viewport->installEventFilter(this);
    }
    ~PressSeen() override { m_viewport->removeEventFilter(this); }

    std::atomic<bool> seen{false};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_viewport && event->type() == QEvent::MouseButtonPress)
            seen = true;
        return false;
    }

private:
    QWidget *m_viewport;
};

// A hand on the server's pointer in a thread of its own: it presses at the
// first point and, once the program has the press, goes on through the
// others at a hand's pace whatever the program is busy with, then lets go.
class Hand
{
public:
    Hand(const QVector<QPoint> &screenPoints, PressSeen *press)
        : m_thread([this, screenPoints, press] { run(screenPoints, press); })
    {
    }
    ~Hand() { m_thread.join(); }

    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};

private:
    void run(const QVector<QPoint> &points, PressSeen *press)
    {
        using namespace std::chrono;
        WidgetTest::ServerInput input;
        bool ok = input.moveTo(points.constFirst()) && input.press();
        const auto giveUp = steady_clock::now() + seconds(60);
        while (ok && !press->seen && steady_clock::now() < giveUp)
            std::this_thread::sleep_for(milliseconds(2));
        ok = ok && press->seen;
        for (int i = 1; ok && i < points.size(); ++i) {
            std::this_thread::sleep_for(milliseconds(10));
            ok = input.moveTo(points.at(i));
        }
        ok = input.release() && ok;
        failed = !ok;
        done = true;
    }

    std::thread m_thread;
};

} // namespace

class RoadStrokes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstBlurStrokeTouchesEveryTooth();
    void firstPenStrokeTouchesEveryTooth();

private:
    // The saw's points in view pixels, across the middle of the picture.
    QVector<QPoint> saw() const;
    // Draws the saw with the hand; the scene points it went through.
    void drawSaw(QVector<QPointF> *scenePoints);

    QTemporaryDir m_dir;
    std::unique_ptr<ProgramWindow> m_program;
};

void RoadStrokes::initTestCase()
{
    QVERIFY(WidgetTest::ServerInput().isValid());
    QVERIFY(m_dir.isValid());
    QImageWriter writer(m_dir.filePath("stripes.png"));
    writer.setCompression(1);
    QVERIFY(writer.write(stripes()));
    QVERIFY(app()->init());
    m_program.reset(new ProgramWindow);
    QVERIFY(m_program->window && m_program->page);
    QVERIFY(showProgram(m_program->window));
    openInEditor(*m_program, m_dir.filePath("stripes.png"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(rootImage().size(), kPictureSize);
    QTRY_VERIFY(QTest::qWaitForWindowExposed(WorkplaceView::instance()->viewport()));
}

QVector<QPoint> RoadStrokes::saw() const
{
    WorkplaceView *view = WorkplaceView::instance();
    const QRect picture = view->mapFromScene(QRectF(QPointF(0, 0), QSizeF(kPictureSize))).boundingRect();
    const QRect inside = picture & view->viewport()->rect();
    const QPoint start(inside.center().x() - kPoints * kToothWidth / 2, inside.center().y() - kToothHeight / 2);
    QVector<QPoint> points;
    for (int i = 0; i < kPoints; ++i)
        points << start + QPoint(i * kToothWidth, i % 2 ? kToothHeight : 0);
    return points;
}

// Where the picture's corner is on the screen.
QPoint pictureOnScreen()
{
    WorkplaceView *view = WorkplaceView::instance();
    return view->viewport()->mapToGlobal(view->mapFromScene(QPointF(0, 0)));
}

void RoadStrokes::drawSaw(QVector<QPointF> *scenePoints)
{
    // The tool's panel takes its room beside the canvas, which places the
    // picture anew: the hand aims once the picture stays where it is.
    QPoint placed = pictureOnScreen();
    int still = 0;
    QTRY_VERIFY([&] {
        const QPoint now = pictureOnScreen();
        still = now == placed ? still + 1 : 0;
        placed = now;
        return still >= 5;
    }());
    WorkplaceView *view = WorkplaceView::instance();
    QVector<QPoint> screen;
    for (const QPoint &point : saw()) {
        screen << view->viewport()->mapToGlobal(point);
        *scenePoints << view->mapToScene(point);
    }
    PressSeen press(view->viewport());
    Hand hand(screen, &press);
    QTRY_VERIFY_WITH_TIMEOUT(hand.done, 90000);
    QVERIFY(!hand.failed);
    QCOMPARE(pictureOnScreen(), placed);
}

void RoadStrokes::firstBlurStrokeTouchesEveryTooth()
{
    GraphicsBlurLayer *layer = document()->scene()->blurLayer();
    QVERIFY(layer);
    QVERIFY(pickTool(m_program->page, HotKey::KI_Blur, Enums::Tool::Blur));
    const int brush = layer->object()->value(QLatin1String("Size")).toInt();
    QVERIFY2(brush > 0 && brush < kToothHeight / 2, qPrintable(QString::number(brush)));

    QVector<QPointF> points;
    drawSaw(&points);
    // Every move the hand made is taken, however long the program needs.
    QTRY_COMPARE_WITH_TIMEOUT(layer->elements().size(), 1, 90000);
    // Left, the tool puts the stroke into the picture.
    QVERIFY(pickTool(m_program->page, HotKey::KI_Select, Enums::Tool::Select));

    const QImage blurred = rootImage();
    QCOMPARE(blurred.size(), kPictureSize);
    QStringList missed;
    for (int i = 0; i < points.size(); ++i) {
        const QPoint pixel = points.at(i).toPoint();
        const int grey = qGray(blurred.pixel(pixel));
        if (grey <= 40 || grey >= 215)
            missed << QString::number(i);
    }
    QVERIFY2(missed.isEmpty(), qPrintable("points left sharp: " + missed.join(' ')));
    // Far from the saw the picture is as sharp as it was.
    const int far = qGray(blurred.pixel(10, 10));
    QVERIFY(far == 0 || far == 255);
    QVERIFY(screenshot(m_program->window, QStringLiteral("roadstrokes-blur.png")));
}

void RoadStrokes::firstPenStrokeTouchesEveryTooth()
{
    GraphicsPenLayer *layer = document()->scene()->penLayer();
    QVERIFY(layer);
    QVERIFY(layer->strokes().isEmpty());
    QVERIFY(pickTool(m_program->page, HotKey::KI_Pen_Tool, Enums::Tool::Pen));

    QVector<QPointF> points;
    drawSaw(&points);
    QTRY_COMPARE_WITH_TIMEOUT(layer->strokes().size(), 1, 90000);

    const QImage canvas = layer->canvas().toImage();
    QVERIFY(!canvas.isNull());
    QStringList missed;
    for (int i = 0; i < points.size(); ++i) {
        const QPointF at = layer->mapFromScene(points.at(i));
        const QPoint pixel = ((at - layer->pictureRect().topLeft()) * layer->scale()).toPoint();
        if (!canvas.rect().contains(pixel) || qAlpha(canvas.pixel(pixel)) < 128)
            missed << QString::number(i);
    }
    QVERIFY2(missed.isEmpty(), qPrintable("points not drawn over: " + missed.join(' ')));
    QVERIFY(screenshot(m_program->window, QStringLiteral("roadstrokes-pen.png")));
}

ROAD_TEST_MAIN(RoadStrokes)

#include "tst_roadstrokes.moc"
