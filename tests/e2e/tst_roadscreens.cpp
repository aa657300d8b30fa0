// The program's window on a small or scaled screen, as the start-up places
// it: the window and every button it shows stay on the screen, on the start
// page, in the editor, in the gallery's viewer of a file with a long name and
// when the window takes the whole screen as a window manager's maximise makes
// it; the fitted picture is centred beside each tool's panel. Each screen
// size runs this test on an X server of its own.

#include "roadsupport.h"

#include "app/application.h"
#include "app/hotkey.h"
#include "app/mainwindow.h"
#include "canvas/workplaceview.h"
#include "document/document.h"
#include "pages/editor/editorpage.h"
#include "pages/gallery/librarypage.h"
#include "pages/layers/layerview.h"
#include "pages/gallery/viewer/viewimagebar.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgettext.h"

#include "../src/pages/gallery/testpictures.h"
#include "../src/widgettest.h"

#include <QDir>
#include <QScreen>
#include <QTemporaryDir>

#include <memory>

using namespace Road;

class RoadScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startPageFits();
    void editorFits();
    void longNameFitsInTheViewer();
    void longNameFitsInTheEditor();
    void shortNameGivesTheWidthBack();
    void pictureCentredBesideEachPanel_data();
    void pictureCentredBesideEachPanel();
    void maximisedFits();

private:
    QString file(const QString &name) const { return m_dir->filePath(name); }
    LibraryPage *library() const { return m_program->window->libraryPage(); }
    QRect screenArea() const { return m_program->window->screen()->availableGeometry(); }
    // What of the window lies off the screen: the window's frame, or the
    // buttons it shows, by their text or tip.
    QStringList offScreen() const;
    void settle() const;
    // A screenshot's name by what it shows and the screen it was taken on.
    QString shotName(const char *what) const
    {
        const QScreen *screen = m_program->window->screen();
        return QStringLiteral("roadscreens-%1-%2x%3-%4.png")
            .arg(QLatin1String(what))
            .arg(screen->geometry().width())
            .arg(screen->geometry().height())
            .arg(screen->devicePixelRatio());
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramWindow> m_program;
    QString m_longName;
    int m_firstWidth = 0;
};

QStringList RoadScreens::offScreen() const
{
    QWidget *window = m_program->window;
    const QRect area = screenArea();
    QStringList outside;
    if (!area.contains(window->frameGeometry()))
        outside << QStringLiteral("window %1,%2 %3x%4")
                       .arg(window->x())
                       .arg(window->y())
                       .arg(window->width())
                       .arg(window->height());
    for (CButton *button : window->findChildren<CButton *>()) {
        if (!button->isVisible())
            continue;
        const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
        if (!area.contains(place)) {
            const QString name = !button->text().isEmpty() ? button->text() : button->toolTip();
            outside << QStringLiteral("%1 at %2").arg(name.isEmpty() ? QStringLiteral("button") : name).arg(place.x());
        }
    }
    return outside;
}

// Layouts and the window's size follow a change through posted events.
void RoadScreens::settle() const
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void RoadScreens::initTestCase()
{
    QVERIFY(QDir::home().mkpath(QStringLiteral("Pictures")));
    m_dir.reset(new QTemporaryDir(QDir::homePath() + QStringLiteral("/Pictures/screens-XXXXXX")));
    QVERIFY(m_dir->isValid());
    // 196 characters before the suffix, words a user might give a picture.
    m_longName = QString("Summer holiday at the lake with the whole family ").repeated(4).left(196).trimmed();
    QVERIFY(TestPictures::write(file(m_longName + ".jpg"), TestPictures::gradient(QSize(437, 353), 200)));
    QVERIFY(TestPictures::write(file("harbour.jpg"), TestPictures::gradient(QSize(900, 600), 120)));

    QVERIFY(app()->init());
    m_program.reset(new ProgramWindow);
    QVERIFY(m_program->window && m_program->page);
    // Shown where the start-up placed it.
    QVERIFY(WidgetTest::showAndActivate(m_program->window));
    qInfo("screen %dx%d, window %dx%d at %d,%d", screenArea().width(), screenArea().height(),
          m_program->window->width(), m_program->window->height(), m_program->window->x(), m_program->window->y());
}

void RoadScreens::startPageFits()
{
    settle();
    QVERIFY(screenshot(m_program->window, shotName("start")));
    QVERIFY2(offScreen().isEmpty(), qPrintable(offScreen().join(", ")));
    m_firstWidth = m_program->window->width();
}

void RoadScreens::editorFits()
{
    openInEditor(*m_program, file("harbour.jpg"));
    settle();
    QVERIFY(screenshot(m_program->window, shotName("editor")));
    QVERIFY2(offScreen().isEmpty(), qPrintable(offScreen().join(", ")));
    // The layer list shows rows, not one row and a scroll bar.
    auto *layers = m_program->page->findChild<LayerView *>();
    QVERIFY(layers && layers->isVisible());
    QVERIFY2(layers->height() >= LayerView::heightForRows(3), qPrintable(QString::number(layers->height())));
    // Every tool button is there to be clicked.
    for (CButton *button : m_program->page->findChildren<CButton *>()) {
        if (button->property("Shortcut").isValid())
            QVERIFY2(button->isVisible() && button->width() > 0, qPrintable(button->toolTip()));
    }
}

namespace {

// The fitted picture's place on the screen each time the canvas paints.
class CanvasPaints : public QObject
{
public:
    explicit CanvasPaints(WorkplaceView *view) : m_view(view) { view->viewport()->installEventFilter(this); }
    QList<QRect> places;

    static QRect shown(WorkplaceView *view)
    {
        const QRect rect = view->mapFromScene(view->scene()->sceneRect()).boundingRect();
        return rect.translated(view->viewport()->mapToGlobal(QPoint(0, 0)));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view->viewport() && event->type() == QEvent::Paint
            && (places.isEmpty() || places.last() != shown(m_view)))
            places.append(shown(m_view));
        return false;
    }

private:
    WorkplaceView *m_view;
};

// How far the picture's centre lies from the canvas's, on the screen.
QPoint offCentre(WorkplaceView *view)
{
    const QRect canvas(view->viewport()->mapToGlobal(QPoint(0, 0)), view->viewport()->size());
    return CanvasPaints::shown(view).center() - canvas.center();
}

QString describe(const QList<QRect> &places)
{
    QStringList list;
    for (const QRect &r : places)
        list << QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    return list.join(QStringLiteral(", "));
}

} // namespace

void RoadScreens::pictureCentredBesideEachPanel_data()
{
    QTest::addColumn<int>("shortcut");
    QTest::addColumn<Enums::Tool>("tool");
    QTest::newRow("crop") << int(HotKey::KI_Crop) << Enums::Tool::Crop;
    QTest::newRow("pen") << int(HotKey::KI_Pen_Tool) << Enums::Tool::Pen;
}

// A panel of another width beside the canvas: the fitted picture is
// centred on the narrower or wider canvas in the frame that shows the
// panel, in one move.
void RoadScreens::pictureCentredBesideEachPanel()
{
    QFETCH(int, shortcut);
    QFETCH(Enums::Tool, tool);
    QVERIFY(pickTool(m_program->page, HotKey::KI_Select, Enums::Tool::Select));
    WorkplaceView *view = WorkplaceView::instance();
    QVERIFY(view && view->scene());
    QTRY_VERIFY(std::abs(offCentre(view).x()) <= 1);
    settle();
    const QRect before = CanvasPaints::shown(view);
    const int canvasWidth = view->viewport()->width();

    CanvasPaints paints(view);
    QVERIFY(pickTool(m_program->page, shortcut, tool));
    settle();
    QTRY_VERIFY(!paints.places.isEmpty());
    QVERIFY2(view->viewport()->width() != canvasWidth, "the panel is as wide as the one before");
    QVERIFY2(std::abs(offCentre(view).x()) <= 1 && std::abs(offCentre(view).y()) <= 1,
             qPrintable(QStringLiteral("%1,%2 off").arg(offCentre(view).x()).arg(offCentre(view).y())));
    // Painted where it was, then where it is now, and nowhere else.
    const QRect now = CanvasPaints::shown(view);
    QList<QRect> moves = paints.places;
    if (moves.first() == before)
        moves.removeFirst();
    QVERIFY2(moves == QList<QRect>{now}, qPrintable(describe(paints.places)));
    QVERIFY(pickTool(m_program->page, HotKey::KI_Select, Enums::Tool::Select));
}

void RoadScreens::longNameFitsInTheViewer()
{
    app()->openGallery(file(m_longName + ".jpg"));
    QTRY_VERIFY(library()->isViewerOpen());
    QTRY_VERIFY(library()->viewerBar()->isVisible());
    QCOMPARE(library()->viewerBar()->titleLabel()->text(), m_longName);
    settle();
    QVERIFY(screenshot(m_program->window, shotName("viewer")));
    QVERIFY2(offScreen().isEmpty(), qPrintable(offScreen().join(", ")));
    QCOMPARE(m_program->window->width(), m_firstWidth);
}

void RoadScreens::longNameFitsInTheEditor()
{
    CButton *edit = library()->viewerBar()->button(ViewImageBar::Edit);
    QTRY_VERIFY(edit->isEnabled());
    WidgetTest::click(edit);
    QTRY_COMPARE(m_program->currentPage(), static_cast<QWidget *>(m_program->page.data()));
    QTRY_COMPARE(QFileInfo(document()->filePath()).completeBaseName(), m_longName);
    settle();
    QVERIFY(screenshot(m_program->window, shotName("longname")));
    QVERIFY2(offScreen().isEmpty(), qPrintable(offScreen().join(", ")));
    QCOMPARE(m_program->window->width(), m_firstWidth);
}

void RoadScreens::shortNameGivesTheWidthBack()
{
    openPictureByKey(m_program->page, m_program->window, file("harbour.jpg"));
    settle();
    QVERIFY2(offScreen().isEmpty(), qPrintable(offScreen().join(", ")));
    QCOMPARE(m_program->window->width(), m_firstWidth);
}

void RoadScreens::maximisedFits()
{
    // What a window manager's maximise asks: the whole of the screen's
    // working area, which the window takes only when its minimum allows.
    const QRect area = screenArea();
    QVERIFY2(m_program->window->minimumSizeHint().width() <= area.width(),
             qPrintable(QString::number(m_program->window->minimumSizeHint().width())));
    QVERIFY2(m_program->window->minimumSizeHint().height() <= area.height(),
             qPrintable(QString::number(m_program->window->minimumSizeHint().height())));
    m_program->window->setGeometry(area);
    QTRY_COMPARE(m_program->window->geometry().size(), area.size());
    settle();
    QVERIFY(screenshot(m_program->window, shotName("whole")));
    QVERIFY2(offScreen().isEmpty(), qPrintable(offScreen().join(", ")));
}

ROAD_TEST_MAIN(RoadScreens)

#include "tst_roadscreens.moc"
