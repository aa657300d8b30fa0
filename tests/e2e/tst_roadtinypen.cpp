// The pen over tiny pictures fitted to the canvas, with the X server's own
// keys and pointer: Ctrl+D, the thickness typed, the pointer onto the canvas
// and a stroke. A brush wider than any cursor leaves the program alive and
// answering, its circle drawn on the canvas round the pointer.

#include "roadsupport.h"

#include "app/application.h"
#include "app/mainwindow.h"
#include "canvas/workplaceview.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "pages/editor/editorpage.h"
#include "toolpanels/pen/drawpentool.h"
#include "toolpanels/selectors/intselector.h"
#include "uilib/widgets/cspinbox.h"

#include "../src/realinput.h"
#include "../src/widgettest.h"

#include <QElapsedTimer>
#include <QScreen>
#include <QTemporaryDir>
#include <QUndoStack>

#include <memory>

namespace {

using namespace Road;

const QRgb kGrey = qRgb(160, 160, 160);

// Counts the pointer's moves over the canvas.
class MovesSeen : public QObject
{
public:
    explicit MovesSeen(QWidget *viewport) : m_viewport(viewport) { viewport->installEventFilter(this); }
    ~MovesSeen() override { m_viewport->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_viewport && event->type() == QEvent::MouseMove)
            ++count;
        return false;
    }

private:
    QWidget *m_viewport;
};

// The time the event loop takes to run one turn; -1 when it does not.
qint64 answerTime()
{
    QElapsedTimer timer;
    timer.start();
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    return QTest::qWaitFor([&ran] { return ran; }, 20000) ? timer.elapsed() : -1;
}

// Whether the screen's row shows a dark mark between the two columns.
bool darkMark(const QImage &screen, int y, int from, int to)
{
    for (int x = from; x <= to; ++x) {
        if (qGray(screen.pixel(x, y)) < 80)
            return true;
    }
    return false;
}

} // namespace

class RoadTinyPen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void penOverATinyPicture_data();
    void penOverATinyPicture();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ProgramWindow> m_program;
};

void RoadTinyPen::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(WidgetTest::ServerInput().isValid());
    QVERIFY(app()->init());
    m_program.reset(new ProgramWindow);
    QVERIFY(m_program->window && m_program->page);
    QVERIFY(showProgram(m_program->window));
}

void RoadTinyPen::penOverATinyPicture_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("thickness");
    QTest::addColumn<bool>("circleOnTheCanvas");
    // Brushes far wider than the canvas: nothing of the circle shows.
    QTest::newRow("1 x 1, thickness 25") << QSize(1, 1) << 25 << false;
    QTest::newRow("24 x 24, thickness 99") << QSize(24, 24) << 99 << false;
    QTest::newRow("200 x 150, thickness 99") << QSize(200, 150) << 99 << true;
}

void RoadTinyPen::penOverATinyPicture()
{
    QFETCH(QSize, size);
    QFETCH(int, thickness);
    QFETCH(bool, circleOnTheCanvas);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(kGrey);
    const QString path = m_dir.filePath(QStringLiteral("tiny %1.png").arg(size.width()));
    QVERIFY(picture.save(path));
    // The stroke before is not kept: "Нет" to saving it.
    CDialog::setExecAnswer([](CDialog *) { return 1; });
    openInEditor(*m_program, path);
    CDialog::setExecAnswer(nullptr);
    QCOMPARE(document()->rootImage().size(), size);
    QVERIFY(WidgetTest::showAndActivate(m_program->window));

    WidgetTest::ServerInput input;
    QVERIFY(input.keys({XK_Control_L, XK_d}));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Pen);
    auto *panel = m_program->page->findChild<DrawPenTool *>();
    QVERIFY(panel);
    auto *selector = captioned<IntSelector>(panel, QStringLiteral("Толщина"));
    QVERIFY(selector);
    auto *field = selector->findChild<CSpinBox *>();
    QTRY_VERIFY(field && field->isVisible());
    WidgetTest::click(field);
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QString::number(thickness));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(selector->value(), thickness);

    WorkplaceView *view = WorkplaceView::instance();
    QWidget *canvas = view->viewport();
    const QPoint middle = view->mapFromScene(QPointF(size.width() / 2.0, size.height() / 2.0));
    QVERIFY(canvas->rect().contains(middle));
    const QPoint onScreen = canvas->mapToGlobal(middle);
    MovesSeen moves(canvas);
    QVERIFY(input.moveTo(onScreen - QPoint(60, 40)));
    QVERIFY(input.moveTo(onScreen));
    QTRY_VERIFY(moves.count > 0);
    const qint64 answered = answerTime();
    QVERIFY2(answered >= 0 && answered < 2000, qPrintable(QString::number(answered)));
    QVERIFY(canvas->cursor().pixmap().width() <= 256);

    if (circleOnTheCanvas) {
        // Dark on the light picture, on both sides of the pointer's row.
        const int radius = int(thickness * view->transform().m11() / 2);
        QVERIFY(radius > 128 && radius < middle.x());
        const auto shows = [&] {
            const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            return darkMark(screen, onScreen.y(), onScreen.x() - radius - 3, onScreen.x() - radius + 3)
                   && darkMark(screen, onScreen.y(), onScreen.x() + radius - 3, onScreen.x() + radius + 3)
                   && !darkMark(screen, onScreen.y(), onScreen.x() - radius + 8, onScreen.x() - 20);
        };
        QTRY_VERIFY(shows());
        QVERIFY(screenshot(m_program->window, QStringLiteral("roadtinypen-circle.png")));
    }

    // A stroke is still drawn and recorded.
    const int index = document()->commandManager()->mainStack()->index();
    QVERIFY(input.press());
    QVERIFY(input.moveTo(onScreen + QPoint(20, 10)));
    QVERIFY(input.moveTo(onScreen + QPoint(40, 20)));
    QVERIFY(input.release());
    QTRY_COMPARE(document()->commandManager()->mainStack()->index(), index + 1);
    QVERIFY(answerTime() >= 0);
    QVERIFY(screenshot(m_program->window, QStringLiteral("roadtinypen-%1.png").arg(size.width())));
    QVERIFY(input.moveTo(onScreen + QPoint(0, 4000)));
}

ROAD_TEST_MAIN(RoadTinyPen)

#include "tst_roadtinypen.moc"
