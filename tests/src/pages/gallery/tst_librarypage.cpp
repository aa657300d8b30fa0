/*
 * Drives the gallery page as a user would: opens folders and files, presses the viewer's buttons
 * and hot keys, and checks the grid, carousel, viewer and overlay against each other and against
 * the disk. Every test gets a new folder with three pictures and a new page, shown and active.
 * Message boxes block while open, so the helper that answers them is set up before the click that
 * raises them. Another group of tests changes files behind the page's back and expects it to
 * notice before acting on them.
 */
#include "pages/gallery/bluroverlay.h"
#include "pages/gallery/carousel/filecarouselhandler.h"
#include "pages/gallery/grid/listview.h"
#include "pages/gallery/grid/selectimagebar.h"
#include "pages/gallery/grid/selectimagewidget.h"
#include "pages/gallery/librarypage.h"
#include "pages/gallery/loader/imagemanager.h"
#include "pages/gallery/viewer/previewwidget.h"
#include "pages/gallery/viewer/viewimagebar.h"
#include "pages/gallery/viewer/viewimagewidget.h"
#include "app/hotkey.h"
#include "dialogs/fileinfodialog.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgettext.h"

#include "applicationtestmain.h"
#include "dialogdriver.h"
#include "pagetestsupport.h"
#include "testpictures.h"

#include "../../childrun.h"
#include "../../filesizelimit.h"

#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdio>

class TestLibraryPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void openDirectoryFallsBackToHome_data();
    void openDirectoryFallsBackToHome();
    void showFileOpensTheViewer();
    void showingAMissingFileDoesNothing();
    void pictureOverTheLimitCannotBeEdited();
    void leaving();
    void hotKeys();
    void infoShowsTheCurrentFile();
    void plusAndMinusZoomByTen();
    void wheelStepsThroughTheFolder();
    void rotating();
    void aTurnThatCannotBeSavedSaysWhy();
    void deletingTheOnlyFileLeavesNothingCurrent();
    void actionsTakeOnlyTheFileShown_data();
    void actionsTakeOnlyTheFileShown();
    void viewerFollowsTheFolder();
    void overlayIsMadeOncePerChange();
    void screenshots();

private:
    QString file(const QString &name) const { return m_dir->filePath(name); }
    // The tests emit clicked() on these buttons themselves. That reaches the connected slots even
    // when the button is disabled, so whether it is enabled has to be checked separately.
    CButton *button(ViewImageBar::ButtonId id) const { return m_page->viewerBar()->button(id); }
    // Opens the file in the viewer and returns once its decoded picture is in the cache.
    void openViewer(const QString &name);

    // Declared before the page, so that even without cleanup() the page is destroyed first and the
    // folder after it.
    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<LibraryPage> m_page;
};

void TestLibraryPage::initTestCase()
{
    // The theme's grid cell, as in the editor.
    QCOMPARE(CStyle::current()->size(1001), QSize(200, 200));
}

void TestLibraryPage::init()
{
    m_dir.reset(new QTemporaryDir(QDir::homePath() + QStringLiteral("/folder-XXXXXX")));
    // The names give the order a, b, c that the steps through the folder count on. The sizes
    // differ, so a label or picture shows which file it belongs to.
    QVERIFY(TestPictures::write(file("a.jpg"), QSize(640, 480)));
    QVERIFY(TestPictures::write(file("b.png"), QSize(300, 200)));
    QVERIFY(TestPictures::write(file("c.jpg"), QSize(480, 640)));
    m_page.reset(new LibraryPage);
    m_page->retranslate();
    m_page->resize(1280, 800);
    m_page->show();
    m_page->activateWindow();
    // Key presses and focus checks need the active window; without this wait they would depend on
    // the window system's timing.
    QVERIFY(QTest::qWaitForWindowActive(m_page.data()));
}

void TestLibraryPage::cleanup()
{
    // The page goes before the folder, so it isn't watching or loading files while they are being
    // deleted.
    m_page.reset();
    m_dir.reset();
}

void TestLibraryPage::openViewer(const QString &name)
{
    // Set up before the file is shown, so that a quick result isn't missed.
    QSignalSpy loaded(m_page->loader(), &ImageManager::imageLoaded);
    m_page->showFile(file(name));
    QVERIFY(m_page->isViewerOpen());
    // The first picture on screen may be a preview that was already at hand, so this alone doesn't
    // mean that the full decode is done.
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->viewer()->currentImage().isNull() && m_page->viewer()->view()->isVisible(),
                             10000);
    // Waits only while the full picture is missing from the cache. QSignalSpy::wait() needs a new
    // signal, so calling it after the picture has arrived would run into the ten seconds and fail.
    if (m_page->loader()->cachedImage(file(name)).isNull())
        QVERIFY(loaded.wait(10000));
}

void TestLibraryPage::openDirectoryFallsBackToHome_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("missing folder") << QDir::homePath() + "/no/such/folder";
    QTest::newRow("empty text") << QString();
}

void TestLibraryPage::openDirectoryFallsBackToHome()
{
    QFETCH(QString, folder);
    const QString home = PageTestSupport::homePath();
    QVERIFY(QDir().mkpath(home));
    // The only picture in that folder, so the row count of 1 below shows that home is what was
    // listed. The second row writes the same name again and the count stays 1.
    QVERIFY(TestPictures::write(home + "/home.jpg", QSize(40, 30)));
    m_page->openDirectory(folder);
    QCOMPARE(m_page->folderBar()->directory(), QDir(home));
    // The fallback is also what gets remembered as the library path, not the folder that was asked
    // for.
    QCOMPARE(PageTestSupport::libraryPath(), home);
    QCOMPARE(m_page->grid()->listView()->model()->rowCount(), 1);
    QVERIFY(!m_page->isViewerOpen());
}

void TestLibraryPage::showFileOpensTheViewer()
{
    openViewer("b.png");
    QVERIFY(m_page->viewer()->isVisible());
    QVERIFY(m_page->overlay()->isVisible());
    // The title is the file name without its suffix.
    QCOMPARE(m_page->viewerBar()->titleLabel()->text(), QString("b"));
    QCOMPARE(m_page->viewerBar()->sizeLabel()->text(), QString("300x200"));
    QCOMPARE(m_page->carousel()->currentFilePath(), file("b.png"));
    // Showing one file lists its whole folder behind the viewer, and that folder becomes the
    // library path.
    QCOMPARE(m_page->grid()->listView()->model()->rowCount(), 3);
    QCOMPARE(PageTestSupport::libraryPath(), m_dir->path());
    // PNG keeps no orientation: the turning buttons are off for it.
    QVERIFY(!button(ViewImageBar::RotateRight)->isEnabled());
    QVERIFY(button(ViewImageBar::Print)->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(m_page->hasFocus(), 3000);

    // The viewer's bar shows the neighbours; a step shows the next file.
    emit button(ViewImageBar::Next)->clicked();
    // Compared without waiting: the path, the size label and the buttons follow a step at once,
    // before the new picture is decoded.
    QCOMPARE(m_page->viewer()->currentPath(), file("c.jpg"));
    QCOMPARE(m_page->viewerBar()->sizeLabel()->text(), QString("480x640"));
    QVERIFY(button(ViewImageBar::RotateRight)->isEnabled());
}

void TestLibraryPage::showingAMissingFileDoesNothing()
{
    // Opens the folder first, so there is a state that the failed call must leave alone.
    m_page->openDirectory(m_dir->path());
    m_page->showFile(file("missing.jpg"));
    QVERIFY(!m_page->isViewerOpen());
    QCOMPARE(m_page->folderBar()->directory(), QDir(m_dir->path()));
}

void TestLibraryPage::pictureOverTheLimitCannotBeEdited()
{
    // 400 million pixels, or 1.6 GB at four bytes each. Its name puts it right after c.jpg, one
    // step away.
    QVERIFY(TestPictures::writeBlackPng(file("d.png"), QSize(20000, 20000)));
    openViewer("c.jpg");
    QVERIFY(button(ViewImageBar::Edit)->isEnabled());
    emit button(ViewImageBar::Next)->clicked();
    QCOMPARE(m_page->carousel()->currentFilePath(), file("d.png"));
    // Checked straight after the step, so the answer can't come from decoding the picture.
    QVERIFY(!button(ViewImageBar::Edit)->isEnabled());
    emit button(ViewImageBar::Previous)->clicked();
    // The state belongs to the file and not to the viewer: one step back and editing is on again.
    QVERIFY(button(ViewImageBar::Edit)->isEnabled());
}

void TestLibraryPage::leaving()
{
    QSignalSpy finished(m_page.data(), &LibraryPage::finished);
    openViewer("a.jpg");
    // Edit reports the path of the file shown through finished(), which is how the page hands it
    // over.
    emit button(ViewImageBar::Edit)->clicked();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toString(), file("a.jpg"));

    emit button(ViewImageBar::Close)->clicked();
    QVERIFY(!m_page->isViewerOpen());
    QVERIFY(!m_page->viewer()->isVisible());
    QVERIFY(!m_page->overlay()->isVisible());
    // The focus goes back to the grid, so the keys work there again.
    QTRY_VERIFY(m_page->grid()->listView()->hasFocus());

    openViewer("a.jpg");
    QTest::keyClick(m_page->viewer()->view(), Qt::Key_Escape);
    QVERIFY(!m_page->isViewerOpen());

    openViewer("a.jpg");
    emit m_page->folderBar()->backButton()->clicked();
    QVERIFY(!m_page->isViewerOpen());
    // Still only the second signal: closing by button and by Escape in between sent none. Back
    // sends an empty path, which sets it apart from Edit.
    QCOMPARE(finished.count(), 2);
    QCOMPARE(finished.at(1).at(0).toString(), QString());
}

void TestLibraryPage::hotKeys()
{
    m_page->openDirectory(m_dir->path());
    // With the viewer closed, an arrow key belongs to the grid and must not open a picture.
    QTest::keyClick(m_page.data(), Qt::Key_Right);
    QVERIFY(!m_page->isViewerOpen());

    openViewer("a.jpg");
    // Counts steps of the carousel, so a key that does nothing shows as an unchanged count.
    QSignalSpy changed(m_page->carousel(), &FileCarouselHandler::valueChanged);
    // Previous is off on the first file: its key does nothing.
    QVERIFY(!button(ViewImageBar::Previous)->isEnabled());
    PageTestSupport::pressHotkey(m_page->viewer()->view(), HotKey::KI_PreviewImage);
    QCOMPARE(changed.count(), 0);
    PageTestSupport::pressHotkey(m_page->viewer()->view(), HotKey::KI_NextImage);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_page->carousel()->currentFilePath(), file("b.png"));

    // Turning a PNG is off, so its key does nothing either.
    const QByteArray before = PageTestSupport::digest(file("b.png"));
    PageTestSupport::pressHotkey(m_page->viewer()->view(), HotKey::KI_RotateRight);
    QCOMPARE(PageTestSupport::digest(file("b.png")), before);
}

void TestLibraryPage::plusAndMinusZoomByTen()
{
    openViewer("a.jpg");
    // The zoom that fits a.jpg into the window depends on the window, so the steps are measured
    // from it.
    const int fitted = m_page->viewer()->view()->zoom();
    QTest::keyClick(m_page->viewer()->view(), Qt::Key_Plus);
    QCOMPARE(m_page->viewer()->view()->zoom(), fitted + 10);
    QCOMPARE(m_page->viewer()->view()->zoomMode(), 3);
    QTest::keyClick(m_page->viewer()->view(), Qt::Key_Minus);
    QTest::keyClick(m_page->viewer()->view(), Qt::Key_Minus);
    // One step up and two down: fitted + 10 - 20 = fitted - 10.
    QCOMPARE(m_page->viewer()->view()->zoom(), fitted - 10);
}

void TestLibraryPage::infoShowsTheCurrentFile()
{
    openViewer("a.jpg");
    // Moves on from the file the viewer was opened with, so the dialog has to take the current
    // file and not the first one.
    emit button(ViewImageBar::Next)->clicked();
    QStringList shown;
    // Answers dialogs in place of their modal loop, which would otherwise wait for a user.
    CDialog::setExecAnswer([&shown](CDialog *dialog) {
        if (auto *info = qobject_cast<FileInfoDialog *>(dialog))
            shown << info->file();
        return 0;
    });
    PageTestSupport::pressHotkey(m_page->viewer()->view(), HotKey::KI_InfoImage);
    // Taken back at once: the answer holds a reference to the local list and would also catch
    // later dialogs.
    CDialog::setExecAnswer(nullptr);
    QCOMPARE(shown, QStringList{file("b.png")});

    // A file forwarded while the information is open hides it first.
    FileInfoDialog open;
    open.setFile(file("b.png"));
    open.show();
    // The dialog was made by the test and not by the page, so the page has to find open
    // information windows by itself.
    m_page->showFile(file("c.jpg"));
    QVERIFY(!open.isVisible());
    QCOMPARE(m_page->carousel()->currentFilePath(), file("c.jpg"));
}

void TestLibraryPage::wheelStepsThroughTheFolder()
{
    openViewer("b.png");
    // A negative step, the wheel turned towards the user, moves to the next file and a positive
    // one to the previous.
    emit m_page->viewer()->wheelChanged(-120);
    QCOMPARE(m_page->carousel()->currentFilePath(), file("c.jpg"));
    // At the end the wheel clicks Next all the same; nothing moves.
    emit m_page->viewer()->wheelChanged(-120);
    QCOMPARE(m_page->carousel()->currentFilePath(), file("c.jpg"));
    emit m_page->viewer()->wheelChanged(120);
    emit m_page->viewer()->wheelChanged(120);
    // Two steps back from c.jpg lead over b.png to a.jpg. Had the extra step at the end been
    // remembered, it would stop at b.png.
    QCOMPARE(m_page->carousel()->currentFilePath(), file("a.jpg"));
}

void TestLibraryPage::rotating()
{
    openViewer("a.jpg");
    // 640 x 480 fitted into 1920 x 1080: the height decides with 1080 / 480 = 2.25, giving 1440 x
    // 1080.
    QCOMPARE(m_page->viewer()->currentImage().size(), QSize(1440, 1080));
    // Set up after the viewer has its picture, so the signals counted belong to the turn.
    QSignalSpy images(m_page->loader(), &ImageManager::imageLoaded);
    QSignalSpy previews(m_page->loader(), &ImageManager::previewLoaded);
    emit button(ViewImageBar::RotateRight)->clicked();
    // Read right after the click: the turned file is on disk by the time the button's handler
    // returns. The decode for the screen comes later and has to be waited for.
    QCOMPARE(QImageReader(file("a.jpg")).size(), QSize(480, 640));
    QVERIFY(images.wait(10000));
    // The turned 480 x 640 is limited by its height: 1080 / 640 = 1.6875, and 480 x 1.6875 = 810.
    // Its preview is 434 high and 434 x 480 / 640 = 325.5 wide, cut to 325.
    QCOMPARE(m_page->viewer()->currentImage().size(), QSize(810, 1080));
    QVERIFY(TestPictures::isRed(TestPictures::upperColour(m_page->viewer()->currentImage())));
    QTRY_COMPARE_WITH_TIMEOUT(previews.count(), 1, 10000);
    QCOMPARE(m_page->loader()->cachedPreview(file("a.jpg")).size(), QSize(325, 434));

    // Turned back at once: the original way up again.
    emit button(ViewImageBar::RotateLeft)->clicked();
    QCOMPARE(QImageReader(file("a.jpg")).size(), QSize(640, 480));
    QTRY_COMPARE_WITH_TIMEOUT(m_page->viewer()->currentImage().size(), QSize(1440, 1080), 10000);
}

void TestLibraryPage::aTurnThatCannotBeSavedSaysWhy()
{
    // A limit on file size holds for the whole process, the test's own output included. So the
    // test runs again in a child, and the parent only passes on the result.
    if (!ChildRun::inChild()) {
        QByteArray output;
        QVERIFY2(ChildRun::passesInChild(&output), output.constData());
        return;
    }
    openViewer("a.jpg");
    // Made before the click, since the message box runs its own loop inside the click and would
    // wait there for its OK.
    DialogDriver driver(DialogDriver::MessageBox, {QStringLiteral("OK")});
    {
        // A disk with room for the first bytes of the turned picture only: the
        // turn's optimal coding can make a flat picture less than half its size.
        FileSizeLimit limit(rlim_t(64));
        // Without an active limit the turn would succeed and no message would come. The block ends
        // the limit before the checks.
        QVERIFY(limit.isActive());
        emit button(ViewImageBar::RotateRight)->clicked();
    }
    QVERIFY(driver.found());
    QVERIFY2(driver.text().startsWith(QStringLiteral("Не удалось сохранить файл:")), qPrintable(driver.text()));
    // The message carries the system's reason, here the text for a file grown too large.
    QVERIFY2(driver.text().contains(qt_error_string(EFBIG)), qPrintable(driver.text()));
    // The failed save must leave the old picture whole, still lying at 640 x 480.
    QCOMPARE(QImageReader(file("a.jpg")).size(), QSize(640, 480));
}

void TestLibraryPage::deletingTheOnlyFileLeavesNothingCurrent()
{
    // Leaves b.png as the only file before the page lists the folder.
    QFile::remove(file("a.jpg"));
    QFile::remove(file("c.jpg"));
    openViewer("b.png");
    // Confirms the question that deleting asks first.
    DialogDriver driver(DialogDriver::MessageBox, {QStringLiteral("Да")});
    emit button(ViewImageBar::Delete)->clicked();
    QVERIFY(driver.found());
    QVERIFY(!QFile::exists(file("b.png")));
    // No neighbour is left to move to, so the current path becomes empty and every button that
    // needs a file goes off. Close is not in the list below: it must still work.
    QCOMPARE(m_page->carousel()->currentFilePath(), QString());
    QCOMPARE(m_page->grid()->listView()->model()->rowCount(), 0);
    for (ViewImageBar::ButtonId id : {ViewImageBar::Edit, ViewImageBar::Info, ViewImageBar::Print,
                                      ViewImageBar::Delete, ViewImageBar::Previous, ViewImageBar::Next,
                                      ViewImageBar::RotateLeft, ViewImageBar::RotateRight})
        QVERIFY2(!button(id)->isEnabled(), qPrintable(QString::number(id)));
    // The picture stays on screen until the viewer is closed.
    QVERIFY(!m_page->viewer()->currentImage().isNull());
    emit button(ViewImageBar::Close)->clicked();
    QVERIFY(m_page->grid()->emptyStatePanel()->isVisible());
}

namespace {

// Another program's save of a picture of 320 x 400 over the path: the same
// file written again, or a new one renamed over it.
bool saveOver(const QString &path, bool inPlace)
{
    // The shape differs from the pictures written in init(), so the size label alone shows which
    // version is on screen.
    const QImage other = TestPictures::halves(QSize(320, 400));
    if (inPlace) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && other.save(&file, "JPEG");
    }
    // The suffix says nothing about the format, which is why JPEG is named in the save.
    // std::rename puts the new file in place of the old one, which QFile::rename would refuse.
    const QString written = path + QStringLiteral(".part");
    return other.save(written, "JPEG") && std::rename(QFile::encodeName(written), QFile::encodeName(path)) == 0;
}

} // namespace

void TestLibraryPage::actionsTakeOnlyTheFileShown_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("told");
    // Both ways of replacing the file must give the same message: the user is told that it
    // changed, not how.
    const QString changed = QStringLiteral("Указанный файл изменился на диске:");
    const QList<QPair<QString, QString>> changes{
        {"written again", changed},
        {"renamed over", changed},
        {"removed", QStringLiteral("Указанный файл не найден:")},
        {"a folder in its place", QStringLiteral("На месте указанного файла теперь папка:")},
    };
    const QList<QPair<ViewImageBar::ButtonId, QString>> actions{
        {ViewImageBar::Delete, "delete"}, {ViewImageBar::RotateRight, "turn"}, {ViewImageBar::Edit, "edit"}};
    // Three actions times four changes make twelve rows. The action travels as an int and is cast
    // back to a ButtonId in the test.
    for (const auto &action : actions) {
        for (const auto &change : changes)
            QTest::newRow(qPrintable(action.second + ", file " + change.first))
                << int(action.first) << change.first << change.second;
    }
}

// The file on screen changed behind the viewer's back: an action on it only
// says what changed; a picture there now is shown, and acted on when asked again.
void TestLibraryPage::actionsTakeOnlyTheFileShown()
{
    QFETCH(int, action);
    QFETCH(QString, change);
    QFETCH(QString, told);
    const QString path = file("a.jpg");
    openViewer("a.jpg");
    QVERIFY(button(ViewImageBar::RotateRight)->isEnabled());
    if (change == "written again" || change == "renamed over") {
        QVERIFY(saveOver(path, change == "written again"));
    } else {
        // The file has to go before a folder can take its name. The picture put inside shows later
        // that the deletion didn't reach into the folder.
        QVERIFY(QFile::remove(path));
        if (change == "a folder in its place") {
            QVERIFY(QDir().mkpath(path));
            QVERIFY(TestPictures::write(path + "/kept.jpg", QSize(40, 30)));
        }
    }
    // Taken after the change, since the new file is the one that the first click must leave
    // untouched.
    const QByteArray before = PageTestSupport::digest(path);
    QSignalSpy finished(m_page.data(), &LibraryPage::finished);
    {
        DialogDriver driver(DialogDriver::MessageBox, {QStringLiteral("OK")});
        emit button(ViewImageBar::ButtonId(action))->clicked();
        // Exactly one message: the action stops at the report and doesn't go on to its own
        // question.
        QCOMPARE(driver.texts.size(), 1);
        QVERIFY2(driver.text().contains(told), qPrintable(driver.text()));
    }
    // Edit in particular must not hand over a file that the user hasn't seen.
    QCOMPARE(finished.count(), 0);
    if (change == "a folder in its place") {
        QVERIFY(QFile::exists(path + "/kept.jpg"));
        return;
    }
    if (change == "removed") {
        QVERIFY(!QFile::exists(path));
        // The picture stays on screen until the viewer is closed.
        QVERIFY(!m_page->viewer()->currentImage().isNull());
        return;
    }
    QCOMPARE(PageTestSupport::digest(path), before);
    // The page has taken up the new file by the time the message is closed; the decoded picture
    // follows: 1080 / 400 = 2.7 and 320 x 2.7 = 864.
    QCOMPARE(m_page->viewerBar()->sizeLabel()->text(), QString("320x400"));
    QTRY_COMPARE_WITH_TIMEOUT(m_page->viewer()->currentImage().size(), QSize(864, 1080), 10000);

    {
        // The second click acts on the picture now shown. The answer is for the question that
        // deleting asks.
        DialogDriver driver(DialogDriver::MessageBox, {QStringLiteral("Да")});
        emit button(ViewImageBar::ButtonId(action))->clicked();
    }
    // Deleting removes the file, turning swaps 320 x 400 to 400 x 320, and editing sends
    // finished() for the first time.
    if (action == ViewImageBar::Delete)
        QVERIFY(!QFile::exists(path));
    else if (action == ViewImageBar::RotateRight)
        QCOMPARE(QImageReader(path).size(), QSize(400, 320));
    else
        QCOMPARE(finished.count(), 1);
}

// Files come and go while a picture is open: the steps take in those added,
// and the picture on screen is shown anew when another program replaced it.
void TestLibraryPage::viewerFollowsTheFolder()
{
    openViewer("c.jpg");
    // c.jpg is the last of the three, so Next can only come on once d.jpg is noticed.
    QVERIFY(!button(ViewImageBar::Next)->isEnabled());
    QVERIFY(TestPictures::write(file("d.jpg"), QSize(200, 100)));
    QVERIFY(saveOver(file("c.jpg"), false));
    // Nothing tells the page about the two changes; it has to find them on its own, hence the
    // waits.
    QTRY_VERIFY_WITH_TIMEOUT(button(ViewImageBar::Next)->isEnabled(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->viewerBar()->sizeLabel()->text(), QString("320x400"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->viewer()->currentImage().size(), QSize(864, 1080), 10000);
    emit button(ViewImageBar::Next)->clicked();
    QCOMPARE(m_page->carousel()->currentFilePath(), file("d.jpg"));
    QCOMPARE(m_page->viewerBar()->sizeLabel()->text(), QString("200x100"));

    // Taken away, the file on screen keeps its place: the steps go on from it.
    emit button(ViewImageBar::Previous)->clicked();
    QVERIFY(QFile::remove(file("c.jpg")));
    // a, b and d are left in the grid. The carousel still stands on c.jpg although the grid no
    // longer lists it, and its place in the order decides that Next leads to d.jpg.
    QTRY_COMPARE_WITH_TIMEOUT(m_page->grid()->listView()->model()->rowCount(), 3, 10000);
    QCOMPARE(m_page->carousel()->currentFilePath(), file("c.jpg"));
    QVERIFY(button(ViewImageBar::Next)->isEnabled());
    emit button(ViewImageBar::Next)->clicked();
    QCOMPARE(m_page->carousel()->currentFilePath(), file("d.jpg"));
}

void TestLibraryPage::overlayIsMadeOncePerChange()
{
    openViewer("a.jpg");
    QTRY_VERIFY(m_page->overlay()->hasSnapshot());
    // A change in the grid must not leave the overlay bare: the snapshot is there right after the
    // signal, and again once the posted events have been handled.
    emit m_page->grid()->modelChanged();
    QVERIFY(m_page->overlay()->hasSnapshot());
    QCoreApplication::sendPostedEvents();
    QTRY_VERIFY(m_page->overlay()->hasSnapshot());
    emit button(ViewImageBar::Close)->clicked();
    // Closing the viewer drops the snapshot, so the next opening can't show an outdated grid.
    QVERIFY(!m_page->overlay()->hasSnapshot());
}

void TestLibraryPage::screenshots()
{
    // Nine more pictures, 400 to 880 wide and of different shades, fill the grid. Their names sort
    // after c.jpg, so a.jpg stays in the first cell and b.png in the second.
    for (int i = 0; i < 9; ++i)
        QVERIFY(TestPictures::write(file(QStringLiteral("more_%1.jpg").arg(i)),
                                    TestPictures::gradient(QSize(400 + 60 * i, 300), i * 40)));
    m_page->openDirectory(m_dir->path());
    // The grab would otherwise catch cells whose pictures are still loading.
    QTRY_VERIFY_WITH_TIMEOUT(PageTestSupport::allHavePreviews(m_page->grid()->listView()->model()), 10000);
    QListView *list = m_page->grid()->listView();
    list->setCurrentIndex(list->model()->index(1, 0));
    // The shots are saved beside the test program, because the test's own folder is deleted in
    // cleanup().
    const QString folder = QCoreApplication::applicationDirPath();
    const QImage grid = m_page->grab().toImage();
    QVERIFY(grid.save(folder + "/gallery-grid.png"));
    // The grab is in device pixels while widgets count in logical ones. A point is first mapped to
    // the window and then multiplied: at a ratio of 2, (10, 20) is read at (20, 40).
    const double ratio = grid.devicePixelRatio();
    const auto colourAt = [ratio](const QImage &shot, QWidget *widget, const QPoint &at) {
        return shot.pixelColor(widget->mapTo(widget->window(), at) * ratio);
    };
    // Each cell shows its picture (a.jpg first: red on the left, blue on the
    // right); the current one, b.png, has the frame around it.
    const QRect first = list->visualRect(list->model()->index(0, 0));
    const QRect current = list->visualRect(list->model()->index(1, 0));
    // A quarter of the cell to either side of the middle lies well inside each half, away from the
    // edge between the colours.
    QVERIFY(TestPictures::isRed(colourAt(grid, list->viewport(), first.center() - QPoint(first.width() / 4, 0))));
    QVERIFY(TestPictures::isBlue(colourAt(grid, list->viewport(), first.center() + QPoint(first.width() / 4, 0))));
    // Looks for the frame's blue tint at thirteen points across the edge, so its exact place and
    // width may vary. Red and plain grey can't pass, since blue has to exceed red by more than 60.
    const auto framed = [&](const QRect &cell) {
        // Across the cell's left edge, halfway down.
        for (int dx = -6; dx <= 6; ++dx) {
            const QColor colour = colourAt(grid, list->viewport(), QPoint(cell.left() + dx, cell.center().y()));
            if (colour.blue() > colour.red() + 60 && colour.green() > colour.red())
                return true;
        }
        return false;
    };
    QVERIFY(framed(current));
    // The unframed neighbour is the counter-check: without it, a tint found at every cell would
    // pass too.
    QVERIFY(!framed(first));

    openViewer("c.jpg");
    // The overlay takes its snapshot after the viewer opens; an earlier grab would miss the dimmed
    // grid.
    QTRY_VERIFY(m_page->overlay()->hasSnapshot());
    const QImage viewer = m_page->grab().toImage();
    QVERIFY(viewer.save(folder + "/gallery-viewer.png"));
    // The picture in the middle, over the grid dimmed.
    QWidget *view = m_page->viewer()->view();
    QVERIFY(TestPictures::isRed(colourAt(viewer, view, view->rect().center() - QPoint(60, 0))));
    QVERIFY(TestPictures::isBlue(colourAt(viewer, view, view->rect().center() + QPoint(60, 0))));
    const QPoint corner(10, m_page->height() - 10);
    // The same corner in both shots, outside the picture: it has to be darker by more than 40 than
    // it was without the viewer.
    QVERIFY(viewer.pixelColor(corner * ratio).lightness() < grid.pixelColor(corner * ratio).lightness() - 40);

    QFile broken(file("broken.jpg"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // openViewer() can't be used here, since it waits for a picture that this file will not give.
    // The signal comes for a failed decode as well.
    QSignalSpy images(m_page->loader(), &ImageManager::imageLoaded);
    m_page->showFile(file("broken.jpg"));
    QVERIFY(images.wait(10000));
    CWidgetText *error = m_page->viewer()->errorLabel();
    QTRY_VERIFY(error->isVisible());
    QTRY_VERIFY(m_page->overlay()->hasSnapshot());
    const QImage failed = m_page->grab().toImage();
    QVERIFY(failed.save(folder + "/gallery-viewer-error.png"));
    // The message on its light bubble, over the dimmed grid.
    const QRect text = QFontMetrics(error->font()).boundingRect(error->rect(), Qt::AlignCenter, error->text());
    QWidget *viewerWidget = m_page->viewer();
    // Ten pixels left of the text is still on the light bubble; forty below it is past the
    // bubble's edge, where the dimmed grid shows through.
    QVERIFY(colourAt(failed, error, QPoint(text.left() - 10, text.center().y())).lightness() > 240);
    QVERIFY(colourAt(failed, error, QPoint(text.center().x(), text.bottom() + 40)).lightness() < 200);
    QVERIFY(colourAt(failed, viewerWidget, QPoint(10, viewerWidget->height() - 10)).lightness() < 200);
}

// Supplies main() with the editor's application object, so that the page finds the style and
// settings it runs with.
EDITOR_APPLICATION_TEST_MAIN(TestLibraryPage)
#include "tst_librarypage.moc"
