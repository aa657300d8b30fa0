/*
 * Drives the gallery's thumbnail grid and its folder bar through real widgets, with pictures
 * written to a temporary folder that init() makes anew before each test. A grid test calls
 * makeGrid() for a shown window with a loader and a grid, then sets the folder and waits on the
 * event loop until the model holds the thumbnails it expects. The helpers read the grid through
 * its model and view only, so checks see what a user would see. Where the order or number of
 * decodes matters, a test holds the loader's workers on a semaphore, lets requests pile up, and
 * then releases them. The bar tests need no grid and build a bar of their own.
 */
#include "pages/gallery/grid/listview.h"
#include "pages/gallery/grid/selectimagebar.h"
#include "pages/gallery/grid/selectimagewidget.h"
#include "pages/gallery/libraryzoombox.h"
#include "pages/gallery/loader/imagecash.h"
#include "pages/gallery/loader/imagemanager.h"
#include "tools/util.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cslider.h"

#include "applicationtestmain.h"
#include "dialogdriver.h"
#include "failingrecyclebin.h"
#include "loaderpools.h"
#include "taggedjpeg.h"
#include "testpictures.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

namespace {

// The display role carries the full path of a picture; only the file name is kept, in row order,
// so that lists can be compared whatever the temporary folder is called.
QStringList names(const QAbstractItemModel *model)
{
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row)
        shown << QFileInfo(model->index(row, 0).data().toString()).fileName();
    return shown;
}

// An empty model gives true as well, so a caller that depends on rows being there has to check
// them separately.
bool allHavePreviews(const QAbstractItemModel *model)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        if (!model->index(row, 0).data(Qt::DecorationRole).isValid())
            return false;
    }
    return true;
}

// The cells on screen, top to bottom.
QModelIndexList visibleCells(const QListView *view)
{
    // Goes through the whole model rather than asking the view for a range, so cells cut by the
    // edge of the viewport count too, and cells side by side come in row order.
    QModelIndexList cells;
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (view->visualRect(index).intersects(view->viewport()->rect()))
            cells << index;
    }
    return cells;
}

// Whether every cell on screen shows its thumbnail.
bool visibleHavePreviews(const QListView *view)
{
    // True when no cell is on screen, for the same reason as in allHavePreviews(): nothing was
    // found lacking.
    for (const QModelIndex &index : visibleCells(view)) {
        if (!index.data(Qt::DecorationRole).isValid())
            return false;
    }
    return true;
}

// Counts the rows that hold a thumbnail now, on screen or not, which shows whether the grid has
// let go of those far away.
int previewCount(const QAbstractItemModel *model)
{
    int count = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        count += model->index(row, 0).data(Qt::DecorationRole).isValid() ? 1 : 0;
    return count;
}

// Sends one vertical wheel event to the middle of the target; a delta of 120 is one notch,
// positive away from the user. Despite the name, Ctrl is held only if the modifiers say so.
// sendEvent() delivers at once, so the direct effects can be checked on return.
void ctrlWheel(QWidget *target, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPoint at = target->rect().center();
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

// QtTest calls each private slot as a test, except init() and cleanup(), which run around every
// test and every data row, and the slots ending in _data, which supply the rows for the test of
// the same name.
class TestSelectImageWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listsReadableVisiblePictures();
    void newFileAppearsAfterASecond();
    void emptyStateText_data();
    void emptyStateText();
    void enterAndDoubleClickOpen();
    void deleteKey_data();
    void deleteKey();
    void deletingTheLastShowsTheEmptyState();
    void ctrlWheelAsksForACellSize();
    void visibleThumbnailsGoFirst();
    void bigFolderShowsEveryThumbnailButKeepsFew();
    void wheelScrollDecodesNotEveryRowPassed();
    void cellsWithoutThumbnailShareThePlaceholder();
    void cellsShowTheFilesOwnPicturesFirst();
    void barStoresTheFolder();
    void barChoosesAnotherFolderOnly();
    void barZoomStaysInRange();

private:
    // Paths are built from the temporary folder, so this works only between init() and cleanup().
    QString file(const QString &name) const { return m_dir->filePath(name); }
    void makeGrid(QSize size = QSize(900, 600));
    void listAndLoad();

    QScopedPointer<QTemporaryDir> m_dir;
    // Owns the loader and the grid below as its children; those two plain pointers are valid only
    // from makeGrid() until cleanup().
    QScopedPointer<QWidget> m_window;
    ImageManager *m_manager = nullptr;
    SelectImageWidget *m_grid = nullptr;
};

// Leaves three pictures the grid should list, b.jpg, A.png and c.jpg, beside a hidden picture and
// a text file that it should not. Row numbers and counts in the tests start from these three.
void TestSelectImageWidget::init()
{
    m_dir.reset(new QTemporaryDir(QDir::homePath() + QStringLiteral("/folder-XXXXXX")));
    for (const char *name : {"b.jpg", "A.png", "c.jpg"})
        QVERIFY(TestPictures::write(file(name), QSize(60, 40)));
    QVERIFY(TestPictures::write(file("New_image_2026_01_01.png"), QSize(60, 40)));
    Util::setHidden(file("New_image_2026_01_01.png"));
    QFile text(file("notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
}

void TestSelectImageWidget::cleanup()
{
    // The window goes first, taking grid and loader with it, so that neither is still using the
    // folder when the folder is removed.
    m_window.reset();
    m_dir.reset();
}

// Makes a new window with a loader and a grid, but sets no folder, so that a test can connect
// spies or hold workers before the first request is made.
void TestSelectImageWidget::makeGrid(QSize size)
{
    m_window.reset(new QWidget);
    m_manager = new ImageManager(m_window.data());
    m_grid = new SelectImageWidget(m_manager, m_window.data());
    // Cells of 100 are the base for later numbers, such as the 105 and 95 asked for by the wheel.
    m_grid->setCellSize(100);
    m_grid->setGeometry(QRect(QPoint(), size));
    m_window->resize(size);
    m_window->show();
    // Which cells are visible depends on the final layout, so the window has to be on screen
    // before a test goes on.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.data()));
}

// The rows are there as soon as setDirectory() returns; only the thumbnails come later, through
// the event loop, and are waited for here.
void TestSelectImageWidget::listAndLoad()
{
    m_grid->setDirectory(m_dir->path());
    QTRY_VERIFY_WITH_TIMEOUT(allHavePreviews(m_grid->listView()->model()), 10000);
}

void TestSelectImageWidget::listsReadableVisiblePictures()
{
    makeGrid();
    // Connected before the folder is set, or the signal for the listing itself would be missed.
    QSignalSpy changed(m_grid, &SelectImageWidget::modelChanged);
    listAndLoad();
    QCOMPARE(names(m_grid->listView()->model()), (QStringList{"A.png", "b.jpg", "c.jpg"}));
    QCOMPARE(m_grid->listView()->model()->index(0, 0).data().toString(), m_dir->path() + "/A.png");
    // Once for the listing, once for every thumbnail.
    QCOMPARE(changed.count(), 4);
    QVERIFY(m_grid->listView()->isVisible());
    QVERIFY(!m_grid->emptyStatePanel()->isVisible());

    // Back in the folder, thumbnails come from the loader's cache at once.
    m_grid->setDirectory(m_dir->path());
    // Checked without a wait: a thumbnail that needed another turn of the event loop would fail
    // here.
    QVERIFY(allHavePreviews(m_grid->listView()->model()));
}

void TestSelectImageWidget::newFileAppearsAfterASecond()
{
    makeGrid();
    listAndLoad();
    QElapsedTimer clock;
    // Started before the file is written, so the measured time can only be longer than the
    // gathering itself. The limit of 900 ms leaves a tenth of a second for an early timer.
    clock.start();
    QVERIFY(TestPictures::write(file("d.jpg"), QSize(60, 40)));
    QTRY_COMPARE_WITH_TIMEOUT(m_grid->listView()->model()->rowCount(), 4, 5000);
    QVERIFY2(clock.elapsed() >= 900, "changes are gathered for a second");
    QTRY_VERIFY_WITH_TIMEOUT(allHavePreviews(m_grid->listView()->model()), 10000);
}

void TestSelectImageWidget::emptyStateText_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("text");
    QTest::newRow("no search") << "" << "Изображения не найдены";
    QTest::newRow("short search") << "zebra" << "Изображения не найдены zebra";
    QTest::newRow("ten characters") << "abcdefghij" << "Изображения не найдены abcdefghij";
    // Thirteen characters are cut to the first ten plus three dots, while the row above, with
    // exactly ten, stays whole: the cut begins at the eleventh.
    QTest::newRow("longer is cut") << "abcdefghijklm" << "Изображения не найдены abcdefghij...";
}

void TestSelectImageWidget::emptyStateText()
{
    QFETCH(QString, search);
    QFETCH(QString, text);
    makeGrid();
    m_grid->retranslate();
    // A folder that does not exist lists nothing, which brings up the empty state whatever the
    // search is.
    m_grid->setDirectory(m_dir->path() + "/missing");
    m_grid->setFilterText(search);
    QVERIFY(m_grid->emptyStatePanel()->isVisible());
    QVERIFY(!m_grid->listView()->isVisible());
    QCOMPARE(m_grid->emptyText(), text);

    // The search survives a folder change and hides what does not match.
    m_grid->setDirectory(m_dir->path());
    // With no search the three pictures are back and the panel hides. None of the other searches
    // matches a name, so the panel stays.
    QCOMPARE(m_grid->emptyStatePanel()->isVisible(), !search.isEmpty());
    m_grid->setFilterText("b");
    QCOMPARE(names(m_grid->listView()->model()), QStringList{"b.jpg"});
}

void TestSelectImageWidget::enterAndDoubleClickOpen()
{
    makeGrid();
    listAndLoad();
    ListView *view = m_grid->listView();
    QSignalSpy selected(m_grid, &SelectImageWidget::imageSelected);
    // No cell has been made current by the test yet, so Return has nothing to open and must stay
    // silent.
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(selected.count(), 0);

    view->setCurrentIndex(view->model()->index(1, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Enter);
    const QRect cell = view->visualRect(view->model()->index(2, 0));
    // Makes sure the point to be clicked really belongs to row 2; otherwise a miss would look like
    // a double click that does not open.
    QCOMPARE(view->indexAt(cell.center()), view->model()->index(2, 0));
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // Two keys and one double click make three. The single click before the double click must not
    // open anything, or the count would be higher.
    QCOMPARE(selected.count(), 3);
    QCOMPARE(selected.at(0).at(0).toString(), file("b.jpg"));
    QCOMPARE(selected.at(1).at(0).toString(), file("b.jpg"));
    QCOMPARE(selected.at(2).at(0).toString(), file("c.jpg"));
}

// Each row gives one answer for every message box expected, in order. A row with a single "OK"
// therefore also says that no question is asked: the changed file is noticed before the user is
// asked to confirm.
void TestSelectImageWidget::deleteKey_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("failingBin");
    // What became of the file after its thumbnail showed.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QString>("lastBox");
    // An empty last text matches any box, since every string starts with the empty one; these rows
    // check the outcome only.
    QTest::newRow("yes") << QStringList{"Да"} << false << "" << true << "";
    QTest::newRow("no") << QStringList{"Нет"} << false << "" << false << "";
    QTest::newRow("bin refuses") << QStringList{"Да", "OK"} << true << "" << false
                                 << "Не удалось удалить указанный файл. Ошибка: The bin is full";
    QTest::newRow("file vanished") << QStringList{"OK"} << false << "vanished" << false << "Указанный файл не найден: ";
    QTest::newRow("file written again") << QStringList{"OK"} << false << "written again" << false
                                        << "Указанный файл изменился на диске: ";
    QTest::newRow("folder in its place") << QStringList{"OK"} << false << "folder" << false
                                         << "На месте указанного файла теперь папка: ";
}

void TestSelectImageWidget::deleteKey()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, failingBin);
    QFETCH(QString, change);
    QFETCH(bool, removed);
    QFETCH(QString, lastBox);
    // Lives until the end of the row, so it is still in place when Delete is pressed; for the
    // other rows the pointer is null.
    QScopedPointer<FailingRecycleBin> bin(failingBin ? new FailingRecycleBin : nullptr);
    makeGrid();
    listAndLoad();
    ListView *view = m_grid->listView();
    view->setCurrentIndex(view->model()->index(1, 0));
    // For the folder row the file has to go first, because a folder cannot be made under a name
    // that a file still holds.
    if (change == "vanished" || change == "folder")
        QVERIFY(QFile::remove(file("b.jpg")));
    // In place: no folder watcher tells.
    if (change == "written again")
        QVERIFY(TestPictures::write(file("b.jpg"), QSize(120, 40)));
    // The inner folder shows later that nothing inside b.jpg was deleted either.
    if (change == "folder")
        QVERIFY(QDir().mkpath(file("b.jpg/inside")));

    // Set up before the key is pressed, since the boxes open while the key is being handled.
    DialogDriver driver(DialogDriver::MessageBox, answers);
    QTest::keyClick(view, Qt::Key_Delete);
    // Fails both when a box was expected and did not come and when one box too many appeared.
    QCOMPARE(driver.texts.size(), answers.size());
    QVERIFY2(driver.texts.last().startsWith(lastBox), qPrintable(driver.texts.last()));
    // With a folder in its place the path still exists, so only a real removal and the vanished
    // file leave nothing behind.
    QCOMPARE(QFileInfo::exists(file("b.jpg")), !removed && change != "vanished");
    QCOMPARE(QFileInfo::exists(file("b.jpg/inside")), change == "folder");
    // The row leaves the list only after a successful delete. Even the vanished file keeps its row
    // at this point, because folder changes are gathered for a second first.
    QCOMPARE(names(view->model()), removed ? (QStringList{"A.png", "c.jpg"}) : (QStringList{"A.png", "b.jpg", "c.jpg"}));
    // The rewritten picture is 120 x 40. Its new thumbnail is 434 wide, and 40 * 434 / 120 =
    // 144.67 is cut to 144. Waiting for that size proves that the cell has the new content, after
    // which Delete asks its usual question again.
    if (change != "written again")
        return;
    // The cell shows the file as it is now; then it may go.
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->index(1, 0).data(Qt::DecorationRole).value<QImage>().size(),
                              QSize(434, 144), 10000);
    DialogDriver again(DialogDriver::MessageBox, {QStringLiteral("Да")});
    QTest::keyClick(view, Qt::Key_Delete);
    QVERIFY(!QFile::exists(file("b.jpg")));
}

void TestSelectImageWidget::deletingTheLastShowsTheEmptyState()
{
    // Only b.jpg is left to list; the hidden picture and the text file remain in the folder but
    // must not keep the empty state away.
    QFile::remove(file("A.png"));
    QFile::remove(file("c.jpg"));
    makeGrid();
    listAndLoad();
    ListView *view = m_grid->listView();
    view->setCurrentIndex(view->model()->index(0, 0));
    DialogDriver driver(DialogDriver::MessageBox, {QStringLiteral("Да")});
    QTest::keyClick(view, Qt::Key_Delete);
    // Checked right after the key, so the row has to go with the delete itself and not with the
    // later folder change.
    QCOMPARE(view->model()->rowCount(), 0);
    QVERIFY(m_grid->emptyStatePanel()->isVisible());
    QVERIFY(!view->isVisible());
}

void TestSelectImageWidget::ctrlWheelAsksForACellSize()
{
    makeGrid();
    ListView *view = m_grid->listView();
    QSignalSpy zoom(view, &ListView::zoomChanged);
    ctrlWheel(view->viewport(), 120, Qt::ControlModifier);
    ctrlWheel(view->viewport(), -120, Qt::ControlModifier);
    ctrlWheel(view->viewport(), 120, Qt::ControlModifier | Qt::ShiftModifier);
    // Ctrl alone asks for a size, one signal per notch; Ctrl with Shift asks for none.
    QCOMPARE(zoom.count(), 2);
    QCOMPARE(zoom.at(0).at(0).toSize(), QSize(105, 105));
    // 95 and not 100: the view only asks, and as nobody applies the 105, the second notch again
    // starts from 100.
    QCOMPARE(zoom.at(1).at(0).toSize(), QSize(95, 95));
    QCOMPARE(view->gridSize(), QSize(100, 100));
}

void TestSelectImageWidget::visibleThumbnailsGoFirst()
{
    for (int i = 0; i < 60; ++i)
        QVERIFY(TestPictures::write(file(QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0'))), QSize(30, 20)));
    makeGrid(QSize(420, 320));
    // One worker of each pool, held until the grid has asked for every
    // thumbnail; the decodes until every file was looked at for a picture
    // of its own, so that all are queued by then.
    QSemaphore reading;
    QSemaphore decoding;
    // The pools are found by object name among the loader's children, so renaming one there breaks
    // this test.
    QThreadPool *readers = m_manager->findChild<QThreadPool *>(QStringLiteral("own pictures"));
    LoaderPools::hold(readers, reading);
    LoaderPools::hold(m_manager->findChild<QThreadPool *>(QStringLiteral("decodes")), decoding);
    QStringList order;
    connect(m_manager, &ImageManager::previewLoaded, this,
            [&order](const QImage &, const QString &path) { order << QFileInfo(path).fileName(); });

    m_grid->setDirectory(m_dir->path());
    ListView *view = m_grid->listView();
    // By now the thumbnails were asked for with the top of the grid in view; the jump to the end
    // is what has to reorder them.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QStringList bottom;
    for (const QModelIndex &index : visibleCells(view))
        bottom << QFileInfo(index.data().toString()).fileName();
    QVERIFY(!bottom.isEmpty());
    // Were the first picture on screen, plain listing order could pass for the right one.
    QVERIFY(!bottom.contains("A.png"));
    // The scroll's own pass puts the visible cells first from a zero timer;
    // a timer due later runs after it, however late the event loop comes.
    QTimer::singleShot(1, this, [&reading] { reading.release(); });
    // Until the timer fires, the held worker keeps the pool busy. waitForDone(0) only asks and
    // does not block, so the event loop runs between tries and the timer gets its chance.
    QTRY_VERIFY_WITH_TIMEOUT(reading.available() == 0 && readers->waitForDone(0), 20000);
    // Delivers what the readers have posted to this thread while the decoding worker is still
    // held; released earlier, it could start on a picture before the visible ones were queued.
    QCoreApplication::sendPostedEvents();
    decoding.release();
    // The 60 pictures made here and the three from init().
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 63, 20000);
    // With one worker, thumbnails arrive in queue order, so the first ones must be the visible
    // cells, in the order they have on screen.
    QCOMPARE(order.mid(0, bottom.size()), bottom);
}

void TestSelectImageWidget::bigFolderShowsEveryThumbnailButKeepsFew()
{
    // More pictures than the grid keeps thumbnails of, a few of them hidden.
    QStringList expected{"A.png", "b.jpg", "c.jpg"};
    for (int i = 0; i < 600; ++i) {
        const QString name = QStringLiteral("p%1.png").arg(i, 3, 10, QLatin1Char('0'));
        QVERIFY(TestPictures::write(file(name), QSize(12, 8)));
        // Hides p007, p107 and so on to p507, six in all, which leaves 3 + 594 = 597 names to
        // expect.
        if (i % 100 == 7)
            Util::setHidden(file(name));
        else
            expected << name;
    }
    makeGrid();
    m_grid->setDirectory(m_dir->path());
    ListView *view = m_grid->listView();
    QCOMPARE(names(view->model()), expected);

    // Page by page down the grid, every cell shown gets its thumbnail.
    QScrollBar *bar = view->verticalScrollBar();
    // Without a scroll range the loop below would check a single page and prove nothing.
    QVERIFY(bar->maximum() > 0);
    // Waits before it looks for the end, so the last page is checked too. The bar limits a value
    // past its maximum, so the final step lands exactly on it and the loop ends.
    for (;;) {
        QTRY_VERIFY_WITH_TIMEOUT(visibleHavePreviews(view), 20000);
        if (bar->value() == bar->maximum())
            break;
        bar->setValue(bar->value() + bar->pageStep());
    }
    // Those far above went back to the loader.
    QVERIFY2(previewCount(view->model()) < expected.size() / 2, qPrintable(QString::number(previewCount(view->model()))));

    // The top cells may have lost their thumbnails on the way down and must get them again.
    bar->setValue(0);
    QTRY_VERIFY_WITH_TIMEOUT(visibleHavePreviews(view), 20000);

    // A picture added to the folder shows up in its place, with its thumbnail.
    QVERIFY(TestPictures::write(file("a_new.png"), QSize(12, 8)));
    // The new name sorts between A.png and b.jpg, not at the end where an append would put it.
    expected.insert(1, "a_new.png");
    QTRY_COMPARE_WITH_TIMEOUT(names(view->model()), expected, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(visibleHavePreviews(view), 20000);
}

void TestSelectImageWidget::wheelScrollDecodesNotEveryRowPassed()
{
    for (int i = 0; i < 600; ++i)
        QVERIFY(TestPictures::write(file(QStringLiteral("p%1.png").arg(i, 3, 10, QLatin1Char('0'))), QSize(12, 8)));
    makeGrid();
    // One worker, held while the wheel runs down the whole grid.
    QSemaphore release;
    // Held before the folder is set, so that requests gather in the queue while the wheel turns
    // and can still be taken back.
    LoaderPools::hold(*m_manager, release);
    int decoded = 0;
    connect(m_manager, &ImageManager::previewLoaded, this, [&decoded] { ++decoded; });

    m_grid->setDirectory(m_dir->path());
    ListView *view = m_grid->listView();
    QScrollBar *bar = view->verticalScrollBar();
    // 603 rows, so fewer than 301 thumbnails may arrive in the end.
    const int rows = view->model()->rowCount();
    while (bar->value() < bar->maximum()) {
        const int before = bar->value();
        ctrlWheel(view->viewport(), -120, Qt::NoModifier);
        // A notch that did not move the bar would keep this loop going for ever; the check ends
        // the test instead.
        QVERIFY(bar->value() > before);
        // Gives the grid a turn after each notch, as in real scrolling, to ask for the new rows
        // and give up those passed. Without it the grid might see only the last position.
        QCoreApplication::processEvents();
    }
    LoaderPools::release(*m_manager, release);
    QTRY_VERIFY_WITH_TIMEOUT(visibleHavePreviews(view), 20000);
    // Drained before counting, so that results still on their way are not left out of the number.
    QVERIFY(LoaderPools::drain(*m_manager));
    // The rows passed on the way went back unrun: a few hundred decodes of
    // cells long scrolled away would keep the bottom's waiting.
    QVERIFY2(decoded < rows / 2, qPrintable(QStringLiteral("%1 of %2 decoded").arg(decoded).arg(rows)));
}

void TestSelectImageWidget::cellsWithoutThumbnailShareThePlaceholder()
{
    // The name says JPEG but the content cannot be decoded, so the file is listed and its
    // thumbnail fails.
    QFile broken(file("broken.jpg"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    makeGrid();
    QSignalSpy previews(m_manager, &ImageManager::previewLoaded);
    m_grid->setDirectory(m_dir->path());
    // A failed picture is reported as well: three thumbnails and one answer for the broken file.
    // Waiting for all four makes sure that the failure has arrived before the cell is checked.
    QTRY_COMPARE_WITH_TIMEOUT(previews.count(), 4, 10000);
    QCOMPARE(names(m_grid->listView()->model()).at(2), QString("broken.jpg"));
    QVERIFY(m_grid->listView()->model()->index(2, 0).data(Qt::DecorationRole).value<QImage>().isNull());
    // Grabbing makes the window paint, which takes the cell without a thumbnail through its
    // drawing code.
    const QImage grabbed = m_window->grab().toImage();
    QVERIFY(!grabbed.isNull());
    QVERIFY(!ImageCash::instance()->image(QStringLiteral("not_found_image"))->isNull());
}

void TestSelectImageWidget::cellsShowTheFilesOwnPicturesFirst()
{
    // A camera's photo with its 160 x 120 EXIF thumbnail, in cells of 100.
    QVERIFY(TaggedJpeg::write(file("camera.jpg"), TestPictures::gradient(QSize(800, 600), 30),
                              TaggedJpeg::cameraTags()));
    makeGrid();
    // Sizes are kept in order of arrival, since the test is about which picture comes first and
    // not only which one stays.
    QList<QSize> arrived;
    connect(m_manager, &ImageManager::previewLoaded, this,
            [&arrived](const QImage &image, const QString &path) {
                if (path.endsWith(QLatin1String("camera.jpg")))
                    arrived << image.size();
            });
    m_grid->setDirectory(m_dir->path());
    QAbstractItemModel *model = m_grid->listView()->model();
    // Looked up by name once the folder is listed. The index is used again after the cells grow,
    // so that step must not rebuild the rows.
    const QModelIndex camera = model->index(names(model).indexOf("camera.jpg"), 0);
    QTRY_VERIFY_WITH_TIMEOUT(camera.data(Qt::DecorationRole).isValid(), 10000);
    // Only when the loader has nothing left to do does a single arrival mean that no decode
    // followed.
    QVERIFY(LoaderPools::drain(*m_manager));
    // The thumbnail covers the cell: nothing more is decoded.
    QCOMPARE(arrived, QList<QSize>{QSize(160, 120)});
    QCOMPARE(camera.data(Qt::DecorationRole).value<QImage>().size(), QSize(160, 120));

    // Grown past it, the cell shows it until the decode comes.
    m_grid->setCellSize(300);
    QTRY_COMPARE_WITH_TIMEOUT(camera.data(Qt::DecorationRole).value<QImage>().size(), QSize(434, 325), 10000);
    // The larger cell makes the grid ask again, so the 160 x 120 picture comes a second time
    // before the decode. That one is 434 wide, and 600 * 434 / 800 = 325.5 is cut to 325.
    QCOMPARE(arrived, (QList<QSize>{QSize(160, 120), QSize(160, 120), QSize(434, 325)}));
}

void TestSelectImageWidget::barStoresTheFolder()
{
    SelectImageBar bar;
    QSignalSpy changed(&bar, &SelectImageBar::currentDirChanged);
    bar.setDirectory(m_dir->path());
    bar.setDirectory(m_dir->path());
    // Setting the same folder again is still announced; the bar compares folders only when one is
    // chosen in the dialog, as the next test shows.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toString(), m_dir->path());
    QCOMPARE(bar.folderButton()->text(), QDir::toNativeSeparators(m_dir->path()));
    QCOMPARE(bar.folderButton()->toolTip(), QDir::toNativeSeparators(m_dir->path()));
    QCOMPARE(settingsProvider()->libraryPath(), m_dir->path());
}

void TestSelectImageWidget::barChoosesAnotherFolderOnly()
{
    SelectImageBar bar;
    bar.setDirectory(m_dir->path());
    // Connected after the first folder is set, so only changes made through the dialog are
    // counted.
    QSignalSpy changed(&bar, &SelectImageBar::currentDirChanged);
    {
        DialogDriver same(DialogDriver::FolderDialog, {m_dir->path()});
        emit bar.folderButton()->clicked();
        // Without this, a dialog that never opened would also give the expected count of zero.
        QVERIFY(same.found());
    }
    {
        // An empty answer stands for a dialog closed without a choice. Each driver has a block of
        // its own, so it is gone before the next one starts.
        DialogDriver cancel(DialogDriver::FolderDialog, {QString()});
        emit bar.folderButton()->clicked();
        QVERIFY(cancel.found());
    }
    QCOMPARE(changed.count(), 0);

    const QString other = m_dir->path() + "/other";
    QVERIFY(QDir().mkpath(other));
    DialogDriver driver(DialogDriver::FolderDialog, {other});
    emit bar.folderButton()->clicked();
    // The signal has arrived by the time clicked() returns, so no wait is needed.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), other);
}

void TestSelectImageWidget::barZoomStaysInRange()
{
    SelectImageBar bar;
    QSignalSpy sizes(&bar, &SelectImageBar::sizeChanged);
    CSlider *slider = bar.zoomBox()->slider();
    // Values outside the range are pulled to its nearer end: 5000 becomes 434 and, further down, 0
    // becomes 102. The buttons must stop at the same ends.
    bar.setZoomValue(5000);
    QCOMPARE(slider->value(), 434);
    emit bar.zoomBox()->zoomInButton()->clicked();
    QCOMPARE(slider->value(), 434);
    bar.setZoomValue(0);
    QCOMPARE(slider->value(), 102);
    emit bar.zoomBox()->zoomOutButton()->clicked();
    QCOMPARE(slider->value(), 102);
    emit bar.zoomBox()->zoomInButton()->clicked();
    // One click is a step of one, from 102 to 103, and the size last announced has to agree with
    // the slider.
    QCOMPARE(slider->value(), 103);
    QCOMPARE(sizes.last().at(0).toInt(), 103);
}

// The class above is declared in a source file, so its moc output has to be included after it;
// without that the Q_OBJECT parts would not link.
EDITOR_APPLICATION_TEST_MAIN(TestSelectImageWidget)
#include "tst_selectimagewidget.moc"
