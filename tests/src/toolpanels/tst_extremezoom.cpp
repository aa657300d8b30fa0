// Every tool with a cursor, a handle or a preview used at the extremes of the
// zoom: a 1 x 1 picture fitted to the canvas (more than 600 times its size)
// and a 100-megapixel picture at the smallest zoom. The pointer goes over the
// canvas, presses, drags and lets go; the program stays alive and answers.

#include "canvas/workplaceview.h"
#include "uilib/windows/cdialog.h"

#include "editorprogram.h"

#include <QElapsedTimer>

using namespace EditorProgram;

Q_DECLARE_METATYPE(Enums::Tool)

namespace {

// What the event loop takes to run one turn: the program answers.
qint64 answerTime()
{
    QElapsedTimer timer;
    timer.start();
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    if (!QTest::qWaitFor([&ran] { return ran; }, 30000))
        return -1;
    return timer.elapsed();
}

double scale()
{
    return WorkplaceView::instance()->transform().m11();
}

} // namespace

class TestExtremeZoom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void toolsAnswer_data();
    void toolsAnswer();
    void cleanupTestCase();

private:
    bool open(const QImage &picture);

    QTemporaryDir m_dir;
    QSize m_opened;
};

void TestExtremeZoom::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(page());
    mainWindow()->resize(1600, 1000);
    QVERIFY(WidgetTest::showAndActivate(mainWindow()));
    // The blur tool asks about the objects drawn before: their picture is blurred alone.
    CDialog::setExecAnswer([](CDialog *) { return 1; });
}

bool TestExtremeZoom::open(const QImage &picture)
{
    static int count = 0;
    const QString path = m_dir.filePath(QStringLiteral("picture%1.png").arg(++count));
    if (!picture.save(path, "PNG", 100))
        return false;
    Application::instance()->openImage(path, false);
    return document() && document()->scene() && document()->rootImage().size() == picture.size();
}

void TestExtremeZoom::toolsAnswer_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Enums::Tool>("tool");
    const QList<QPair<const char *, Enums::Tool>> tools = {
        {"select", Enums::Tool::Select},  {"area", Enums::Tool::SelectionArea},
        {"pen", Enums::Tool::Pen},        {"shapes", Enums::Tool::Draw},
        {"text", Enums::Tool::Text},      {"blur", Enums::Tool::Blur},
        {"crop", Enums::Tool::Crop},      {"resize", Enums::Tool::Resize},
        {"turn", Enums::Tool::Flip},      {"hand", Enums::Tool::Hand},
        {"filters", Enums::Tool::Filters}, {"enhancement", Enums::Tool::ImageEnhancement},
    };
    for (const QSize &size : {QSize(1, 1), QSize(10000, 10000)}) {
        for (const auto &tool : tools) {
            QTest::newRow(qPrintable(QStringLiteral("%1x%2, %3").arg(size.width()).arg(size.height()).arg(tool.first)))
                << size << tool.second;
        }
    }
}

void TestExtremeZoom::toolsAnswer()
{
    QFETCH(QSize, size);
    QFETCH(Enums::Tool, tool);
    if (m_opened != size) {
        // Grey: a quarter of the memory of a colour picture that large.
        QImage picture(size, QImage::Format_Grayscale8);
        picture.fill(140);
        QVERIFY(open(picture));
        m_opened = size;
    }
    setTool(Enums::Tool::Select);
    // Fitted as a picture opens; the large one then zoomed out as far as it goes.
    QTest::keyClick(page(), Qt::Key_1, Qt::ControlModifier);
    if (size.width() > 1) {
        for (double last = 0; !qFuzzyCompare(last, scale());) {
            last = scale();
            QTest::keyClick(page(), Qt::Key_Minus, Qt::ControlModifier);
        }
        QCOMPARE(scale(), 0.05);
    } else {
        QVERIFY(scale() > 600);
    }

    setTool(tool);
    QWidget *canvas = WorkplaceView::instance()->viewport();
    const QPoint middle = onCanvas(QPointF(size.width() / 2.0, size.height() / 2.0));
    QVERIFY(canvas->rect().contains(middle));
    WidgetTest::moveTo(canvas, middle - QPoint(40, 30));
    WidgetTest::moveTo(canvas, middle);
    QVERIFY(answerTime() >= 0);
    WidgetTest::press(canvas, middle);
    for (int i = 1; i <= 4; ++i)
        WidgetTest::sendMouse(canvas, middle + QPoint(15 * i, 10 * i), Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    WidgetTest::release(canvas, middle + QPoint(60, 40));
    const qint64 answered = answerTime();
    QVERIFY2(answered >= 0 && answered < 5000, qPrintable(QString::number(answered)));
    QVERIFY(WorkplaceView::instance()->viewport()->cursor().pixmap().width() <= 256);
    QTest::keyClick(canvas, Qt::Key_Escape);
    setTool(Enums::Tool::Select);
    QVERIFY(answerTime() >= 0);
}

void TestExtremeZoom::cleanupTestCase()
{
    CDialog::setExecAnswer(nullptr);
}

EDITOR_PICTURE_TEST_MAIN(TestExtremeZoom)
#include "tst_extremezoom.moc"
