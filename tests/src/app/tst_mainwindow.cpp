/*
 * Drives the application's main window through its start, editor and gallery pages and checks the
 * page shown, the title, the files on disk and the questions asked on the way. Input comes as page
 * signals, calls on the application and simulated clicks; results are read back from the window
 * and the document. Both are shared by the test functions, so each one begins with the state the
 * one before it left, and some tidy up for the next. Modal boxes are met by an Answers object,
 * which has to exist before the step that opens them; it gives the listed replies and records what
 * was shown.
 */
#include "app/application.h"
#include "app/hotkey.h"
#include "app/mainwindow.h"
#include "app/settingsprovider.h"
#include "app/streamoperators.h"
#include "app/ui.h"
#include "canvas/gl/openglcontext.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "pages/editor/editorpage.h"
#include "pages/editor/maintoolbar.h"
#include "pages/editor/mainfooter.h"
#include "pages/editor/sidebar.h"
#include "pages/gallery/carousel/filecarouselhandler.h"
#include "pages/gallery/grid/selectimagebar.h"
#include "pages/gallery/librarypage.h"
#include "pages/home/homepage.h"
#include "toolpanels/collage/collagetool.h"
#include "toolpanels/fontpicker/globalfamiliesmenu.h"
#include "uilib/icons/cicon.h"
#include "uilib/settings/csettingsstorage.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cstack.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cdialogmessage.h"
#include "uilib/windows/cplatformintegration.h"
#include "uilib/windows/ctitlebar.h"

#include "../dialoganswers.h"
#include "../widgettest.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace {

Application *app()
{
    return Application::instance();
}

// Gives null when the registered window is not a MainWindow. initTestCase checks this once; the
// other functions use the result unchecked.
MainWindow *window()
{
    return qobject_cast<MainWindow *>(Ui::instance()->mainWindow());
}

QWidget *currentPage()
{
    return window()->pageStack()->currentWidget();
}

QString title()
{
    return window()->titleBar()->titleLabel()->text();
}

// The folder the gallery lists and the picture its viewer shows.
QString galleryFolder()
{
    return window()->libraryPage()->folderBar()->directory().absolutePath();
}

// Empty while the viewer is closed, so comparing it with a path also proves that the gallery
// opened the picture and not just its folder.
QString galleryFile()
{
    LibraryPage *gallery = window()->libraryPage();
    return gallery->isViewerOpen() ? gallery->carousel()->currentFilePath() : QString();
}

// The tool bar's button of the tool with that shortcut, clicked as a user does.
void clickTool(int shortcut)
{
    auto *bar = window()->editorPage()->findChild<MainToolBar *>();
    for (CButton *button : bar->findChildren<CButton *>()) {
        // The validity check comes first because an absent property converts to 0 and would pass
        // for shortcut 0.
        if (button->property("Shortcut").isValid() && button->property("Shortcut").toInt() == shortcut) {
            QWindow *handle = button->window()->windowHandle();
            // The events go to the native window, so the button's centre is given in that window's
            // coordinates.
            const QPoint at = button->mapTo(button->window(), button->rect().center());
            QTest::mouseMove(handle, at);
            QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, at);
            return;
        }
    }
    // QFAIL leaves this function but not its caller, which is why test functions ask
    // QTest::currentTestFailed after chooseACollage.
    QFAIL("no such tool button");
}

// The footer's file name.
QString footerName()
{
    // The name is told apart from the footer's other texts by being elided on the right. The first
    // match is taken; without one the result is empty.
    for (CWidgetText *label : window()->editorPage()->findChild<MainFooter *>()->findChildren<CWidgetText *>()) {
        if (label->elideMode() == Qt::ElideRight)
            return label->text();
    }
    return QString();
}

// The title on the start and gallery pages; on the editor page " - " and the file name follow. The
// version at its end is the one main sets, so the two must be changed together.
const QString plainTitle = QStringLiteral("Ворлин Фото Редактор 1.1.3");

using EditorTest::Answers;
using EditorTest::press;

// Receives addresses in place of the system's browser. QDesktopServices calls the slot by its
// name, so that name must match the one given to setUrlHandler.
class UrlSink : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

} // namespace

// Qt Test runs the slots in the order declared here, and that order matters: builtWithTheStartPage
// expects the start page and the plain title, so it has to come before functions that open a file.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void builtWithTheStartPage();
    void titleBarButtons();
    void galleryAndBack();
    void editorTitleFollowsThePage();
    void savedCollageGivesWayToThePicturesFile_data();
    void savedCollageGivesWayToThePicturesFile();
    void editsUnderASavedCollageStayUnsaved();
    void savedCollageLeavesTheNewPicture_data();
    void savedCollageLeavesTheNewPicture();
    void pagesAskForFiles();
    void startPageButtons();
    void closeQuestions();
    void openGlWarningOnce();
    void firstPlacementAndStoredGeometry();

private:
    QString picture(const QString &name, QColor colour);
    void modify();
    void chooseACollage();

    QTemporaryDir m_dir;
};

// Writes a picture of 40 by 30 pixels in one colour. The name's extension picks the format, and a
// file of the same name is written over, so red.png is plain red again after each call.
QString TestMainWindow::picture(const QString &name, QColor colour)
{
    const QString path = m_dir.filePath(name);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path);
    return path;
}

void TestMainWindow::modify()
{
    Document *document = app()->document();
    // The change goes through the command manager because the modified state follows it; setClean
    // on the same manager takes that state away again.
    document->commandManager()->changeProperty(document->rootObject(), QLatin1String("Name"), QStringLiteral("x"));
    QVERIFY(document->isModified());
}

// The collage tool picked by its button, and a template of four cells chosen.
void TestMainWindow::chooseACollage()
{
    clickTool(HotKey::KI_Collage_Maker);
    // The tool may change only after the click has been processed, so the wait keeps the event
    // loop running until it has.
    QTRY_COMPARE(app()->document()->tool(), Enums::Tool::CollageMaker);
    auto *collage = qobject_cast<CollageTool *>(
        window()->editorPage()->findChild<SideBar *>()->tools().value(int(Enums::Tool::CollageMaker)));
    QVERIFY(collage);
    collage->chooseTemplate(Application::collageSettings().at(3).preview);
}

void TestMainWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Moves the program's home into the temporary folder, which is removed together with the test
    // object.
    settingsProvider()->setHomePath(m_dir.filePath("home"));
    QVERIFY(window());
    QVERIFY(WidgetTest::showAndActivate(window()));
}

void TestMainWindow::init()
{
    // Clears an answer left behind by a function that ended early, so it cannot reply to the boxes
    // of the next one.
    CDialog::setExecAnswer(nullptr);
    // closeQuestions ends with the window closed, so it may have to be shown again here.
    if (!window()->isVisible())
        QVERIFY(WidgetTest::showAndActivate(window()));
}

void TestMainWindow::builtWithTheStartPage()
{
    MainWindow *w = window();
    QCOMPARE(w->objectName(), QString("MainWindow"));
    CStack *pages = w->pageStack();
    QCOMPARE(pages->count(), 3);
    QCOMPARE(pages->widget(0), static_cast<QWidget *>(w->homePage()));
    QCOMPARE(pages->widget(1), static_cast<QWidget *>(w->editorPage()));
    QCOMPARE(pages->widget(2), static_cast<QWidget *>(w->libraryPage()));
    QCOMPARE(currentPage(), static_cast<QWidget *>(w->homePage()));
    QCOMPARE(title(), plainTitle);
    QCOMPARE(w->titleBar()->titleLabel()->elideMode(), Qt::ElideRight);
    // As a child of the window the menu is also deleted with it.
    QCOMPARE(GlobalFamiliesMenu::instance()->parent(), w);
}

void TestMainWindow::titleBarButtons()
{
    MainWindow *w = window();
    CButton *update = w->updateButton();
    CButton *settings = w->settingsButton();
    CButton *about = w->aboutButton();
    QCOMPARE(update->styleType(), 1018);
    QCOMPARE(update->text(), QString("Доступно обновление"));
    QCOMPARE(settings->styleType(), 22);
    QCOMPARE(settings->icon()->path(), QString(":/svg/settings.svg"));
    QCOMPARE(settings->toolTip(), QString("Настройки…"));
    QCOMPARE(about->icon()->path(), QString(":/svg/help.svg"));
    QCOMPARE(about->toolTip(), QString("О программе…"));

    // Clicks on the buttons are theirs; the rest of the bar moves the window.
    CPlatformIntegration *integration = w->platformIntegration();
    // hitTest is given physical pixels, so the logical global position is scaled: at a ratio of 2
    // the point 100, 20 becomes 200, 40.
    auto hit = [integration](QWidget *widget, QPoint pos) {
        const QPoint global = widget->mapToGlobal(pos) * widget->devicePixelRatioF();
        return integration->hitTest(global.x(), global.y());
    };
    QCOMPARE(hit(settings, settings->rect().center()), int(CPlatformIntegration::HitClient));
    QCOMPARE(hit(w->titleBar(), QPoint(w->titleBar()->width() / 2, w->titleBar()->height() / 2)),
             int(CPlatformIntegration::HitCaption));

    // Hidden until an update is found.
    QVERIFY(!update->isVisible());
    emit app()->updateAvailable();
    QVERIFY(update->isVisible());
    UrlSink sink;
    // The handler refers to the local sink and must be unset before the sink goes out of scope.
    QDesktopServices::setUrlHandler("https", &sink, "open");
    app()->setUpgradeUrl("https://example.org/get");
    WidgetTest::click(update);
    QTRY_COMPARE(sink.urls, QList<QUrl>({QUrl("https://example.org/get")}));
    QDesktopServices::unsetUrlHandler("https");

    // Made without replies, it just notes the dialogs. The list keeps growing, so after the second
    // click it holds both names in order.
    Answers answers;
    WidgetTest::click(settings);
    QTRY_COMPARE(answers.seen, QStringList({"SettingsDialog"}));
    WidgetTest::click(about);
    QTRY_COMPARE(answers.seen, QStringList({"SettingsDialog", "AboutDialog2"}));
}

void TestMainWindow::galleryAndBack()
{
    MainWindow *w = window();
    const QString path = picture("shore.png", Qt::cyan);
    emit app()->openGallery(path);
    QCOMPARE(currentPage(), static_cast<QWidget *>(w->libraryPage()));
    QCOMPARE(galleryFile(), path);
    QCOMPARE(title(), plainTitle);
    // Back goes to the page the gallery was opened from.
    emit w->libraryPage()->finished(QString());
    QCOMPARE(currentPage(), static_cast<QWidget *>(w->homePage()));

    QVERIFY(QDir().mkpath(settingsProvider()->libraryPath()));
    emit w->homePage()->openGalleryClicked();
    QCOMPARE(currentPage(), static_cast<QWidget *>(w->libraryPage()));
    QCOMPARE(galleryFolder(), QDir(settingsProvider()->libraryPath()).absolutePath());
    // An empty path in finished means that no picture was chosen. pagesAskForFiles sends a path
    // instead and ends up in the editor.
    emit w->libraryPage()->finished(QString());
    QCOMPARE(currentPage(), static_cast<QWidget *>(w->homePage()));
}

void TestMainWindow::editorTitleFollowsThePage()
{
    MainWindow *w = window();
    const QString red = picture("red.png", Qt::red);
    app()->openFile(red);
    QCOMPARE(currentPage(), static_cast<QWidget *>(w->editorPage()));
    QVERIFY(app()->document()->scene());
    QCOMPARE(title(), plainTitle + " - red.png");

    // The file name belongs to the editor page: it leaves the title while the gallery covers the
    // picture and returns on the way back.
    emit app()->openGallery(red);
    QCOMPARE(title(), plainTitle);
    emit w->libraryPage()->finished(QString());
    QCOMPARE(currentPage(), static_cast<QWidget *>(w->editorPage()));
    QCOMPARE(title(), plainTitle + " - red.png");

    // The signal alone renames the title; no kept.jpg is written.
    emit app()->projectSaved(m_dir.filePath("kept.jpg"));
    QCOMPARE(title(), plainTitle + " - kept.jpg");
}

void TestMainWindow::savedCollageGivesWayToThePicturesFile_data()
{
    QTest::addColumn<bool>("merge");
    QTest::newRow("left without merging") << false;
    QTest::newRow("merged") << true;
}

void TestMainWindow::savedCollageGivesWayToThePicturesFile()
{
    QFETCH(bool, merge);
    const QString red = picture("red.png", Qt::red);
    app()->openFile(red);
    Document *document = app()->document();
    // The tool button is clicked with simulated mouse events, so the window has to be visible and
    // active first.
    QVERIFY(WidgetTest::showAndActivate(window()));
    chooseACollage();
    if (QTest::currentTestFailed())
        return;

    // Saved as a file of its own, the collage is that file's picture.
    const QString made = m_dir.filePath("collage.jpg");
    QVERIFY(app()->saveTo(made, nullptr, -1));
    // Read back now as the reference for the end of the function, where the file must be unchanged
    // if the collage was not merged.
    const QImage collagePicture(made);
    QVERIFY(!collagePicture.isNull());
    QCOMPARE(title(), plainTitle + " - collage.jpg");
    // The footer drops the extension and the title keeps it: collage against collage.jpg.
    QCOMPARE(footerName(), QString("collage"));

    // Left, the collage is either merged into the picture, which keeps its
    // file, or gives way to the picture, which brings its own back.
    {
        // Reply 2 merges the collage into the picture, 1 leaves it unmerged. In closeQuestions 0
        // closes a box without an answer.
        Answers boxes({press(merge ? 2 : 1)});
        clickTool(HotKey::KI_Select);
        QTRY_COMPARE(document->tool(), Enums::Tool::Select);
        QCOMPARE(boxes.texts.size(), 1);
    }
    const QString shown = merge ? made : red;
    QCOMPARE(document->filePath(), shown);
    QCOMPARE(title(), plainTitle + " - " + QFileInfo(shown).fileName());
    QCOMPARE(footerName(), QFileInfo(shown).completeBaseName());

    // A save into the original writes the picture shown into its file, and
    // leaves the other file alone.
    {
        // Saving over an existing file asks first, and the question names the file, so its text
        // tells which one is about to be written.
        Answers boxes({press(2)});
        app()->save();
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().contains(QFileInfo(shown).fileName()), qPrintable(boxes.texts.first()));
    }
    // After a merge collage.jpg is encoded again, and JPEG loses detail, so only its size is
    // compared in that row. The pixels are compared in the other one.
    QCOMPARE(QImage(made).size(), collagePicture.size());
    QCOMPARE(QImage(red).size(), QSize(40, 30));
    // PNG keeps colours exactly, so the middle of the picture can be compared with pure red.
    QCOMPARE(QImage(red).pixelColor(20, 15), QColor(Qt::red));
    if (!merge)
        QCOMPARE(QImage(made), collagePicture);
}

// A collage saved to a file of its own saves none of the picture's edits:
// once the picture is back, they are still to be saved into its file.
void TestMainWindow::editsUnderASavedCollageStayUnsaved()
{
    app()->openFile(picture("green.png", Qt::green));
    Document *document = app()->document();
    QVERIFY(WidgetTest::showAndActivate(window()));
    // Edited before the collage is begun, so the change belongs to the picture and not to the
    // collage.
    modify();
    chooseACollage();
    if (QTest::currentTestFailed())
        return;
    // If this save counted for the picture as well, the edit would look saved although green.png
    // does not hold it.
    QVERIFY(app()->saveTo(m_dir.filePath("green-collage.jpg"), nullptr, -1));
    {
        Answers boxes({press(1)});
        clickTool(HotKey::KI_Select);
        QTRY_COMPARE(document->tool(), Enums::Tool::Select);
    }
    QCOMPARE(document->filePath(), m_dir.filePath("green.png"));
    QVERIFY(document->isModified());
    // As a save of the picture would leave it, for the next function.
    document->commandManager()->setClean();
}

void TestMainWindow::savedCollageLeavesTheNewPicture_data()
{
    QTest::addColumn<bool>("merge");
    QTest::newRow("left without merging") << false;
    QTest::newRow("merged") << true;
}

// A collage of a picture pasted from the clipboard, saved to a file of its
// own: the picture keeps its program-made file until it is saved itself.
void TestMainWindow::savedCollageLeavesTheNewPicture()
{
    QFETCH(bool, merge);
    QImage copied(30, 20, QImage::Format_RGB32);
    copied.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(copied);
    QVERIFY(WidgetTest::showAndActivate(window()));
    {
        // An unsaved picture before it is dropped.
        Answers boxes({press(1)});
        // The number of boxes is not checked here, unlike further down, because the document may
        // have nothing unsaved at this point.
        emit window()->homePage()->createFromClipboardClicked();
    }
    Document *document = app()->document();
    QVERIFY(document->isNewImageFile());
    // Remembered because the document's path changes later, while the checks still have to follow
    // what becomes of this file.
    const QString pasted = document->filePath();
    QVERIFY(QFile::exists(pasted));
    chooseACollage();
    if (QTest::currentTestFailed())
        return;

    // Each row has its own name, so a file left by the first row cannot satisfy the existence
    // check in the second.
    const QString made = m_dir.filePath(merge ? "merged-collage.jpg" : "pasted-collage.jpg");
    QVERIFY(app()->saveTo(made, nullptr, -1));
    QVERIFY(QFile::exists(made));
    QVERIFY(QFile::exists(pasted));
    {
        Answers boxes({press(merge ? 2 : 1)});
        clickTool(HotKey::KI_Select);
        QTRY_COMPARE(document->tool(), Enums::Tool::Select);
    }
    // In both rows there is still something to save: saving the collage does not count as saving
    // the picture.
    QVERIFY(document->isModified());
    if (merge) {
        // The picture is the collage now, and its file the collage's: the
        // program-made one has gone, the collage's stays.
        QCOMPARE(document->filePath(), made);
        QVERIFY(!QFile::exists(pasted));
    } else {
        // The picture returns with its program-made status, and dropping it unsaved then removes
        // its file too, as the last block checks.
        QCOMPARE(document->filePath(), pasted);
        QVERIFY(document->isNewImageFile());
        QVERIFY(QFile::exists(pasted));
        QCOMPARE(title(), plainTitle + " - " + QFileInfo(pasted).fileName());
    }

    // Another picture opened without saving this one takes the program-made
    // file only.
    {
        Answers boxes({press(1)});
        // Reply 1 drops the unsaved picture. In the merged row the pasted file has gone already
        // and the collage's file is the document's own, yet that one must survive the drop.
        app()->openFile(picture("red.png", Qt::red));
        QCOMPARE(boxes.texts.size(), 1);
    }
    QCOMPARE(document->filePath(), m_dir.filePath("red.png"));
    QVERIFY(!QFile::exists(pasted));
    QVERIFY(QFile::exists(made));
}

void TestMainWindow::pagesAskForFiles()
{
    MainWindow *w = window();
    const QString red = picture("red.png", Qt::red);
    const QString blue = picture("blue.png", Qt::blue);
    app()->openFile(red);

    // The editor's way to the gallery: the folder of the open picture.
    emit w->editorPage()->libraryChanged();
    QCOMPARE(currentPage(), static_cast<QWidget *>(w->libraryPage()));
    QCOMPARE(galleryFolder(), QFileInfo(red).absolutePath());

    // A picture chosen in the gallery opens in the editor.
    emit w->libraryPage()->finished(blue);
    QCOMPARE(currentPage(), static_cast<QWidget *>(w->editorPage()));
    QCOMPARE(app()->document()->filePath(), blue);
    QCOMPARE(title(), plainTitle + " - blue.png");

    // The editor page can change the picture without a detour through the gallery. Nothing has
    // been edited in this function, so no reply is prepared for the change.
    emit w->editorPage()->fileChanged(red);
    QCOMPARE(app()->document()->filePath(), red);
    QCOMPARE(title(), plainTitle + " - red.png");
}

void TestMainWindow::startPageButtons()
{
    MainWindow *w = window();
    app()->openFile(picture("red.png", Qt::red));
    emit w->libraryPage()->finished(QString());

    // The open dialog, cancelled: nothing changes.
    QTimer reject;
    // The open dialog is modal and the signal does not return until it closes, so the timer has to
    // be running beforehand. It looks every 20 ms for an active QFileDialog, then stops itself and
    // cancels the dialog.
    reject.setInterval(20);
    QString dialogTitle;
    connect(&reject, &QTimer::timeout, this, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            reject.stop();
            dialogTitle = dialog->windowTitle();
            dialog->reject();
        }
    });
    reject.start();
    emit w->homePage()->openFileClicked();
    // The string stays null unless the timer met the dialog, so this shows that one was opened.
    QVERIFY(!dialogTitle.isNull());

    Answers answers;
    emit w->homePage()->newFileClicked();
    QCOMPARE(answers.seen, QStringList({"NewImageDialog"}));

    QImage copied(20, 10, QImage::Format_RGB32);
    copied.fill(Qt::green);
    QGuiApplication::clipboard()->setImage(copied);
    emit w->homePage()->createFromClipboardClicked();
    QCOMPARE(currentPage(), static_cast<QWidget *>(w->editorPage()));
    QVERIFY(QFileInfo(app()->document()->filePath()).fileName().startsWith("New_image_"));
    app()->document()->removeNewImageFile();
    app()->openFile(picture("red.png", Qt::red));
}

void TestMainWindow::closeQuestions()
{
    MainWindow *w = window();
    app()->openFile(picture("red.png", Qt::red));
    modify();
    {
        // Closed without an answer: the window stays.
        Answers answers({press(0)});
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(answers.texts.size(), 1);
        QVERIFY(answers.texts.first().contains("Сохранить файл изображения перед выходом из программы?"));
    }
    {
        // An unapplied collage is asked about first; closing that box keeps
        // the window without the unsaved-changes question.
        CollageTool collage;
        collage.setDocument(app()->document());
        // Makes the local collage the tool in use, with no tool before it, so that closing the
        // window has a collage to ask about.
        QVERIFY(app()->canSwitchTool(nullptr, &collage));
        collage.chooseTemplate(Application::collageSettings().at(3).preview);
        Answers answers({press(0)});
        QVERIFY(!w->close());
        QCOMPARE(answers.texts.size(), 1);
        QVERIFY(answers.texts.first().contains("объединить слои и создать коллаж"));
        // The collage is reset first, so that switching away from it has nothing left to ask
        // about. The switch itself comes before the local tool is destroyed at the end of the
        // block.
        collage.resetCollage();
        app()->canSwitchTool(&collage, nullptr);
    }
    {
        Answers answers({press(1)});
        // Closing hides the window without destroying it, so w stays valid and can be shown again
        // below.
        QVERIFY(w->close());
        QVERIFY(!w->isVisible());
        QCOMPARE(answers.texts.size(), 1);
    }
    QVERIFY(WidgetTest::showAndActivate(w));
    // Nothing unsaved: no question.
    app()->document()->commandManager()->setClean();
    Answers none;
    QVERIFY(w->close());
    QVERIFY(none.seen.isEmpty());
}

void TestMainWindow::openGlWarningOnce()
{
    OpenGLContext *engine = app()->openGLContext();
    QVERIFY(engine);
    // The context belongs to the application and outlasts this function, so its flag is remembered
    // and put back at the end.
    const bool error = engine->hasError;
    engine->hasError = true;
    Answers answers;
    {
        // The box appears while the window is being constructed; it is not shown and no event loop
        // is run here.
        MainWindow broken;
        QCOMPARE(answers.texts.size(), 1);
        QVERIFY(answers.texts.first().contains("OpenGL"));
    }
    // Without the error a further window adds no box, so the count stays at 1.
    engine->hasError = false;
    {
        MainWindow working;
    }
    QCOMPARE(answers.texts.size(), 1);
    engine->hasError = error;
}

void TestMainWindow::firstPlacementAndStoredGeometry()
{
    CSettingsStorage *settings = app()->settings();
    // Windows store their geometry when they are destroyed, so an earlier function may have left
    // one, and the first placement happens only without it.
    settings->remove("MainWindow_Geometry");
    settings->setLastScreen(0);
    QRect kept;
    {
        MainWindow placed;
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // The width of 1400 expected below needs a screen that wide; a smaller one fails here,
        // where the cause is plain.
        QVERIFY(available.width() >= 1400);
        // The height is the available one less 10, at most 865, but not below the window's
        // minimum. With 1080 available min(1070, 865) gives 865; with 800 it is 790, provided the
        // minimum is no larger.
        const int height = std::max(std::min(available.height() - 10, 865), placed.minimumSizeHint().height());
        QCOMPARE(placed.size(), QSize(1400, height));
        QCOMPARE(placed.geometry().center(), available.center());
        QVERIFY(!(placed.windowState() & Qt::WindowMaximized));
        // Differs from the first placement in size, so the restored window cannot match by being
        // placed afresh.
        placed.setGeometry(120, 80, 1300, 700);
        // Read back rather than assumed, since a widget may adjust the geometry it is given, for
        // instance to its minimum size.
        kept = placed.geometry();
    }
    // Stored when the window goes, and taken again by the next one.
    QVERIFY(settings->contains("MainWindow_Geometry"));
    MainWindow restored;
    QCOMPARE(restored.geometry(), kept);
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TestMainWindow"));
    app.setVersion(QStringLiteral("1.1.3"));
    registerStreamOperators();
    // The application is the parent and deletes the provider, so it lasts as long as the
    // application does.
    auto *settings = new SettingsProvider(CApplicaiton::userFolderPath(QStringLiteral("settings.ini")),
                                          QSettings::IniFormat, &app);
    app.setSettings(settings);
    // Version, stream operators and settings are in place before init is called. If it fails, the
    // program ends with 1 and no test runs.
    if (!app.init())
        return 1;
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
