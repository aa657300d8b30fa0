// Picture sizes as the user sees them: a photo the camera stored lying on its
// side stands up, with its standing size, in the editor's footer and in the
// gallery's viewer; a turn in the gallery shows the new size at once.

#include "roadsupport.h"

#include "app/application.h"
#include "app/mainwindow.h"
#include "document/document.h"
#include "pages/editor/editorpage.h"
#include "pages/editor/mainfooter.h"
#include "pages/gallery/grid/listview.h"
#include "pages/gallery/grid/selectimagewidget.h"
#include "pages/gallery/librarypage.h"
#include "pages/gallery/viewer/viewimagebar.h"
#include "pages/gallery/viewer/viewimagewidget.h"
#include "pages/home/homepage.h"
#include "pages/home/mainhomewidget.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgettext.h"

#include "../src/pages/gallery/testpictures.h"
#include "../src/widgettest.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

using namespace Road;

// One window and one folder of pictures serve the whole walk: Qt Test runs the private slots in
// the order they are declared, and each test starts on the page where the one before it left the
// program. The photo goes through the start page's file dialog into the editor, from the footer to
// the gallery's grid, into the viewer, and by the viewer's edit button back to the editor. A slot
// moved or run alone would not find its page. Sizes are compared as the text the labels show.
class RoadSizes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void footerShowsTheStandingSize();
    void viewerShowsTheStandingSize();
    void turnShowsTheNewSizeAtOnce();
    void editorOpensTheTurnedPicture();

private:
    QString file(const QString &name) const { return m_dir->filePath(name); }
    MainFooter *footer() const { return m_program->page->findChild<MainFooter *>(); }
    LibraryPage *library() const { return m_program->window->libraryPage(); }
    QString viewerSize() const { return library()->viewerBar()->sizeLabel()->text(); }

    // Declared before the window, so destroyed after it: the pictures outlive the program that
    // shows them.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramWindow> m_program;
};

void RoadSizes::initTestCase()
{
    // QTemporaryDir does not create missing parent folders, so Pictures has to exist first.
    QVERIFY(QDir::home().mkpath(QStringLiteral("Pictures")));
    m_dir.reset(new QTemporaryDir(QDir::homePath() + QStringLiteral("/Pictures/sizes-XXXXXX")));
    QVERIFY(m_dir->isValid());
    // Stored 1200 x 800 with orientation 6: it shows 800 x 1200.
    QVERIFY(TestPictures::writeOrientedJpeg(file("portrait.jpg"), TestPictures::halves(QSize(1200, 800)), 6));
    // A second picture, so that the grid has two cells and the photo must be found among them.
    QVERIFY(TestPictures::write(file("harbour.jpg"), TestPictures::gradient(QSize(900, 600), 200)));
    QVERIFY(app()->init());
    m_program.reset(new ProgramWindow);
    QVERIFY(m_program->window && m_program->page);
    QVERIFY(showProgram(m_program->window));
}

void RoadSizes::footerShowsTheStandingSize()
{
    bool asked = false;
    // Set up before the click, so that it is already waiting when the dialog shows.
    WhenFileDialogShown choose(pickFile(file("portrait.jpg"), &asked));
    WidgetTest::click(m_program->window->homePage()->dropArea()->buttons().value(0));
    QTRY_VERIFY(asked);
    QTRY_COMPARE(m_program->currentPage(), static_cast<QWidget *>(m_program->page.data()));
    backToTheWindow(m_program->window);
    // Only the name is waited for; the size must already stand beside it.
    QTRY_VERIFY(texts(footer()).contains("portrait"));
    QVERIFY2(texts(footer()).contains("800x1200"), qPrintable(texts(footer()).join(", ")));
}

void RoadSizes::viewerShowsTheStandingSize()
{
    WidgetTest::click(buttonNamed(footer(), "Библиотека"));
    QTRY_VERIFY(library()->isVisible());
    ListView *grid = library()->grid()->listView();
    QAbstractItemModel *cells = grid->model();
    // The row order is not relied on: once both pictures are listed, the photo is found by its
    // file name.
    QTRY_COMPARE(cells->rowCount(), 2);
    QModelIndex portrait;
    for (int row = 0; row < cells->rowCount(); ++row) {
        if (QFileInfo(cells->index(row, 0).data().toString()).fileName() == "portrait.jpg")
            portrait = cells->index(row, 0);
    }
    QVERIFY(portrait.isValid());
    // Two quick presses: the window system makes the second a double click.
    const QPoint cell = grid->visualRect(portrait).center();
    WidgetTest::click(grid->viewport(), cell);
    WidgetTest::press(grid->viewport(), cell);
    WidgetTest::release(grid->viewport(), cell);
    QTRY_VERIFY(library()->isViewerOpen());
    QTRY_VERIFY(library()->viewerBar()->isVisible());
    QCOMPARE(library()->viewerBar()->titleLabel()->text(), QString("portrait"));
    // Checked before the wait for the picture, so the size may not depend on the picture having
    // loaded.
    QCOMPARE(viewerSize(), QString("800x1200"));
    QTRY_VERIFY_WITH_TIMEOUT(!library()->viewer()->currentImage().isNull(), 10000);
    QVERIFY(screenshot(m_program->window, "roadsizes-viewer.png"));
}

void RoadSizes::turnShowsTheNewSizeAtOnce()
{
    ViewImageBar *bar = library()->viewerBar();
    ViewImageWidget *viewer = library()->viewer();
    // Reads the viewer's picture afresh at each retry. 1200 x 800 is lying, 800 x 1200 is not; nor
    // is a null image, as 0 > 0 is false.
    const auto lying = [viewer] { return viewer->currentImage().width() > viewer->currentImage().height(); };
    QTRY_VERIFY(bar->button(ViewImageBar::RotateRight)->isEnabled());

    // Laid down to the right, then stood up again to the left.
    WidgetTest::click(bar->button(ViewImageBar::RotateRight));
    QTRY_COMPARE(viewerSize(), QString("1200x800"));
    QTRY_VERIFY_WITH_TIMEOUT(lying(), 10000);
    QVERIFY(screenshot(m_program->window, "roadsizes-turned.png"));

    WidgetTest::click(bar->button(ViewImageBar::RotateLeft));
    QTRY_COMPARE(viewerSize(), QString("800x1200"));
    QTRY_VERIFY_WITH_TIMEOUT(!lying(), 10000);
    // Asked again once the picture stands, so that its arrival has not put the old size back.
    QCOMPARE(viewerSize(), QString("800x1200"));
}

void RoadSizes::editorOpensTheTurnedPicture()
{
    CButton *edit = library()->viewerBar()->button(ViewImageBar::Edit);
    QTRY_VERIFY(edit->isEnabled());
    WidgetTest::click(edit);
    QTRY_COMPARE(m_program->currentPage(), static_cast<QWidget *>(m_program->page.data()));
    QCOMPARE(QDir::cleanPath(document()->filePath()), QDir::cleanPath(file("portrait.jpg")));
    // The right and left turns cancel out, so 1200x800 here would mean that only the first reached
    // the editor.
    QTRY_VERIFY2(texts(footer()).contains("800x1200"), qPrintable(texts(footer()).join(", ")));
}

ROAD_TEST_MAIN(RoadSizes)

#include "tst_roadsizes.moc"
