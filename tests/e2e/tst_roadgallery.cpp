// The road from the editor to the gallery and back, as a user walks it: the
// footer names the open picture, a saved copy shows in the folder grid, the
// viewer turns it on disk and sends it to the trash, and the editor comes
// back with the original, which the gallery shows as saved over.

#include "roadsupport.h"

#include "app/application.h"
#include "app/hotkey.h"
#include "app/mainwindow.h"
#include "dialogs/fileinfodialog.h"
#include "document/document.h"
#include "pages/editor/editorpage.h"
#include "pages/editor/mainfooter.h"
#include "pages/editor/sidebar.h"
#include "pages/gallery/grid/listview.h"
#include "pages/gallery/grid/selectimagewidget.h"
#include "pages/gallery/librarypage.h"
#include "pages/gallery/viewer/viewimagebar.h"
#include "pages/gallery/viewer/viewimagewidget.h"
#include "toolpanels/abstracttool.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cdialog.h"

#include "../src/widgettest.h"

#include <QDir>
#include <QImageReader>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

using namespace Road;

QImage picture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(60, 120, 190));
    // A warm top, so that a turn is visible.
    for (int y = 0; y < size.height() / 4; ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(240, 170, 80));
    }
    return image;
}

// Its parent is the main window when there is one.
FileInfoDialog *shownFileInfo()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<FileInfoDialog *>(widget);
        if (dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class RoadGallery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void footerNamesThePicture();
    void savedCopyInTheGallery();
    void viewerTurnsTheCopyAndTrashesIt();
    void backToTheEditor();
    void fileInformationFromTheFooter();
    void savedOverInTheGallery();

private:
    QString file(const QString &name) const { return m_dir->filePath(name); }
    LibraryPage *library() const { return m_program->window->libraryPage(); }

    // The trash is the desktop's, under the test's own home.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramWindow> m_program;
};

void RoadGallery::initTestCase()
{
    QVERIFY(QDir::home().mkpath(QStringLiteral("Pictures")));
    m_dir.reset(new QTemporaryDir(QDir::homePath() + QStringLiteral("/Pictures/road-XXXXXX")));
    QVERIFY(m_dir->isValid());
    QVERIFY(picture(QSize(1200, 800)).save(file("sunset.png")));
    QVERIFY(app()->init());
    m_program.reset(new ProgramWindow);
    QVERIFY(m_program->window && m_program->page && library());
    QVERIFY(showProgram(m_program->window));
    openInEditor(*m_program, file("sunset.png"));
}

void RoadGallery::cleanup()
{
    CDialog::setExecAnswer(nullptr);
}

void RoadGallery::footerNamesThePicture()
{
    auto *footer = m_program->page->findChild<MainFooter *>();
    QVERIFY(footer->isVisible());
    QVERIFY(texts(footer).contains("sunset"));
    QVERIFY(texts(footer).contains("1200x800"));
}

void RoadGallery::savedCopyInTheGallery()
{
    // What the save dialog hands on.
    QVERIFY(app()->saveTo(file("sunset copy.jpg"), "jpg", 95));
    auto *footer = m_program->page->findChild<MainFooter *>();
    QVERIFY(texts(footer).contains("sunset copy"));

    WidgetTest::click(buttonNamed(footer, "Библиотека"));
    QTRY_VERIFY(library()->isVisible());
    QVERIFY(!m_program->page->isVisible());
    QAbstractItemModel *cells = library()->grid()->listView()->model();
    QTRY_COMPARE(cells->rowCount(), 2);
    QStringList listed;
    for (int row = 0; row < cells->rowCount(); ++row)
        listed << QDir::cleanPath(cells->index(row, 0).data().toString());
    QVERIFY(listed.contains(QDir::cleanPath(file("sunset copy.jpg"))));
}

void RoadGallery::viewerTurnsTheCopyAndTrashesIt()
{
    ListView *view = library()->grid()->listView();
    QAbstractItemModel *cells = view->model();
    QModelIndex copy;
    for (int row = 0; row < cells->rowCount(); ++row) {
        if (cells->index(row, 0).data().toString().endsWith("sunset copy.jpg"))
            copy = cells->index(row, 0);
    }
    QVERIFY(copy.isValid());
    const QPoint cell = view->visualRect(copy).center();
    // Two quick presses: the window system makes the second a double click.
    WidgetTest::click(view->viewport(), cell);
    WidgetTest::press(view->viewport(), cell);
    WidgetTest::release(view->viewport(), cell);
    QTRY_VERIFY(library()->isViewerOpen());
    ViewImageBar *bar = library()->viewerBar();
    QTRY_VERIFY(bar->isVisible());
    QTRY_VERIFY(texts(bar).contains("sunset copy.jpg") || texts(bar).contains("sunset copy"));

    QTRY_VERIFY_WITH_TIMEOUT(!library()->viewer()->currentImage().isNull(), 10000);
    // A right turn is written into the file.
    QTRY_VERIFY(bar->button(ViewImageBar::RotateRight)->isEnabled());
    WidgetTest::click(bar->button(ViewImageBar::RotateRight));
    QTRY_COMPARE_WITH_TIMEOUT(QImageReader(file("sunset copy.jpg")).size(), QSize(800, 1200), 10000);

    // Delete, confirmed: the file is in the desktop's trash.
    CDialog::setExecAnswer([](CDialog *) { return 2; });
    WidgetTest::click(bar->button(ViewImageBar::Delete));
    QTRY_VERIFY(!QFile::exists(file("sunset copy.jpg")));
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
    QVERIFY(!QDir(trash).entryList({"sunset copy*.jpg"}).isEmpty());
    QTRY_COMPARE(cells->rowCount(), 1);
}

void RoadGallery::backToTheEditor()
{
    // The viewer went on to the folder's other picture; editing it returns.
    ViewImageBar *bar = library()->viewerBar();
    QTRY_VERIFY(library()->isViewerOpen());
    QTRY_VERIFY(bar->button(ViewImageBar::Edit)->isEnabled());
    WidgetTest::click(bar->button(ViewImageBar::Edit));
    QTRY_VERIFY(m_program->page->isVisible());
    QCOMPARE(QDir::cleanPath(app()->document()->filePath()), QDir::cleanPath(file("sunset.png")));
    auto *footer = m_program->page->findChild<MainFooter *>();
    QVERIFY(texts(footer).contains("sunset"));
    QVERIFY(texts(footer).contains("1200x800"));

    QTest::qWait(200);
    QVERIFY(screenshot(m_program->window, "roadgallery-editor.png"));
}

void RoadGallery::fileInformationFromTheFooter()
{
    auto *footer = m_program->page->findChild<MainFooter *>();
    QString shownText;
    bool shown = false;
    // Polled from inside the dialog's own event loop.
    QTimer poll;
    poll.setInterval(50);
    connect(&poll, &QTimer::timeout, this, [&] {
        FileInfoDialog *dialog = shownFileInfo();
        if (!dialog)
            return;
        poll.stop();
        shown = true;
        QTest::qWait(300);
        shownText = texts(dialog).join('|');
        screenshot(dialog, "roadgallery-fileinfo.png");
        QTest::keyClick(dialog, Qt::Key_Escape);
        // Ends the run should the key not close it; the checks below tell.
        QTimer::singleShot(5000, dialog, [dialog] { dialog->done(9); });
    });
    poll.start();
    WidgetTest::click(buttonNamed(footer, "Свойства файла"));
    QTRY_VERIFY(shown);
    QTRY_VERIFY(!shownFileInfo());
    QVERIFY2(shownText.contains("sunset.png"), qPrintable(shownText));
    QVERIFY(shownText.contains("1200 x 800 px"));
    QVERIFY(shownText.contains("PNG"));
}

// Turned in the editor and saved over its file by Ctrl+S, the picture shows
// turned in the grid and the viewer, which had it the old way up.
void RoadGallery::savedOverInTheGallery()
{
    EditorPage *page = m_program->page;
    backToTheWindow(m_program->window);
    QVERIFY(pickTool(page, HotKey::KI_Rotate, Enums::Tool::Flip));
    AbstractTool *panel = page->findChild<SideBar *>()->tools().value(int(Enums::Tool::Flip));
    QTRY_VERIFY(panel->isVisible());
    // Turn left, turn right, ...: a right turn.
    const QList<CButton *> buttons = panel->findChildren<CButton *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(buttons.size() > 1);
    WidgetTest::click(buttons.at(1));
    QTRY_VERIFY(app()->document()->isModified());

    QStringList asked;
    CDialog::setExecAnswer([&asked](CDialog *dialog) {
        asked << dialog->metaObject()->className();
        // "Да, перезаписать"
        return 2;
    });
    backToTheWindow(m_program->window);
    QTest::keyClick(page, Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!app()->document()->isModified());
    CDialog::setExecAnswer(nullptr);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(QImageReader(file("sunset.png")).size(), QSize(800, 1200));

    WidgetTest::click(buttonNamed(page->findChild<MainFooter *>(), "Библиотека"));
    QTRY_VERIFY(library()->isVisible());
    ListView *view = library()->grid()->listView();
    // Found afresh each time: the grid lists the folder again when the save's
    // rename reaches its watcher.
    const auto cell = [view] {
        QAbstractItemModel *cells = view->model();
        for (int row = 0; row < cells->rowCount(); ++row) {
            if (cells->index(row, 0).data().toString().endsWith("sunset.png"))
                return cells->index(row, 0);
        }
        return QModelIndex();
    };
    QVERIFY(cell().isValid());
    QTRY_COMPARE_WITH_TIMEOUT(cell().data(Qt::DecorationRole).value<QImage>().size(), QSize(289, 434), 10000);

    const QPoint at = view->visualRect(cell()).center();
    WidgetTest::click(view->viewport(), at);
    WidgetTest::press(view->viewport(), at);
    WidgetTest::release(view->viewport(), at);
    QTRY_VERIFY(library()->isViewerOpen());
    QCOMPARE(library()->viewerBar()->sizeLabel()->text(), QString("800x1200"));
    // The turned picture, from its thumbnail to the picture itself; never the old one.
    QVERIFY(library()->viewer()->currentImage().height() > library()->viewer()->currentImage().width());
    QTRY_COMPARE_WITH_TIMEOUT(library()->viewer()->currentImage().size(), QSize(720, 1080), 10000);
    QVERIFY(screenshot(m_program->window, "roadgallery-saved-over.png"));
}

ROAD_TEST_MAIN(RoadGallery)

#include "tst_roadgallery.moc"
