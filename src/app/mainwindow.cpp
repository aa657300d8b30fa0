/*
 * Builds the main window as a stack of home, editor and gallery pages under a title bar with
 * buttons, and routes signals between the pages and the application. Pages ask the application to
 * open or create a picture; its fileChanged signal then hands the document to the editor and
 * brings that page up. The page left behind is remembered so the gallery can return to it. The
 * title follows the current page and the last file name received.
 */
#include "app/mainwindow.h"

#include "app/application.h"
#include "app/settingsprovider.h"
#include "app/splash/splashprogressbar.h"
#include "app/ui.h"
#include "canvas/gl/openglcontext.h"
#include "document/document.h"
#include "pages/editor/editorpage.h"
#include "pages/gallery/librarypage.h"
#include "pages/home/homepage.h"
#include "toolpanels/fontpicker/globalfamiliesmenu.h"
#include "uilib/settings/csettingsstorage.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cstack.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cplatformintegration.h"
#include "uilib/windows/ctitlebar.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <algorithm>

#include <cstdlib>

namespace {

constexpr int windowOptions = CWindow::Movable | CWindow::Resizable | CWindow::MinimizeButton
                              | CWindow::MaximizeButton | CWindow::TitleBar;
// Screens with at least this much room get a window exactly this wide; narrower ones get a
// maximized window.
constexpr int wideScreenWidth = 1400;
constexpr int tallestHeight = 865;

Application *app()
{
    return Application::instance();
}

Ui *ui()
{
    return Ui::instance();
}

// The stored index may no longer fit the screens attached: with two screens an index of 2 falls
// back to the primary one, as do -1 and missing settings.
QScreen *rememberedScreen()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    CApplicaiton *application = app();
    CSettingsStorage *settings = application ? application->settings() : nullptr;
    const int index = settings ? settings->lastScreen() : -1;
    if (index >= 0 && index < screens.size())
        return screens.at(index);
    return QGuiApplication::primaryScreen();
}

} // namespace

class MainWindow::Private
{
public:
    CButton *updateButton = nullptr;
    CButton *settingsButton = nullptr;
    CButton *aboutButton = nullptr;
    CStack *pages = nullptr;
    HomePage *homePage = nullptr;
    EditorPage *editorPage = nullptr;
    LibraryPage *libraryPage = nullptr;
    // Set by showPage and used when the gallery closes without a choice. It turns null by itself
    // if the page is destroyed.
    QPointer<QWidget> previousPage;
    QString fileName;
    // The document whose file the title names when it changes without a save.
    QPointer<Document> titledDocument;
};

MainWindow::MainWindow()
    : CWindow(0, windowOptions, nullptr, CWindow::Default, false, QStringLiteral("MainWindow"))
    , d(new Private)
{
    GlobalFamiliesMenu::createInstance(this, 1010, 19, 1088);
    setOverlayEnabled(true);

    QWidget *content = contentWidget();
    // The cast gives null when the content has no layout or one that is not a box, and a column
    // without margins is then made.
    auto *column = qobject_cast<QBoxLayout *>(content->layout());
    if (!column) {
        column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
    }
    d->pages = new CStack(content);
    column->addWidget(d->pages);
    SplashProgressBar::keepAlive();
    d->homePage = new HomePage(d->pages);
    d->pages->addWidget(d->homePage);
    SplashProgressBar::keepAlive();
    d->editorPage = new EditorPage(d->pages);
    d->pages->addWidget(d->editorPage);
    SplashProgressBar::keepAlive();
    d->libraryPage = new LibraryPage(d->pages);
    d->pages->addWidget(d->libraryPage);
    SplashProgressBar::keepAlive();

    // The order matters: connectPages needs the pages built above, and updateTexts needs both the
    // pages and the title bar's buttons. The home page became current when it was added, before
    // the stack's signal was connected, so the title is first set by updateTexts.
    connectPages();
    buildTitleBar();

    SplashProgressBar::keepAlive();
    updateTexts();
    SplashProgressBar::keepAlive();
    loadGeometry();

    OpenGLContext *engine = app() ? app()->openGLContext() : nullptr;
    if (engine && engine->hasError && ui())
        ui()->showOpenGlWarning();
}

MainWindow::~MainWindow()
{
    saveGeometry();
}

void MainWindow::connectPages()
{
    Application *application = app();
    if (application) {
        // Shared by several signals below and copied into each connection, so it outlives this
        // method. A path such as "/photos/cat.png" leaves "cat.png" for the title.
        auto takeFileName = [this](const QString &path) {
            d->fileName = QFileInfo(path).fileName();
            updateTitle();
        };
        connect(application, &Application::fileChanged, this, [this, takeFileName] {
            Document *document = app()->document();
            d->editorPage->setDocument(document);
            // The signal can come again for the same document, and a second connection would run
            // takeFileName twice per change. The guarded pointer turns null when the document
            // dies, so a new one at the same address is still connected.
            if (document && document != d->titledDocument) {
                d->titledDocument = document;
                connect(document, &Document::fileChanged, this, takeFileName);
            }
            showPage(d->editorPage);
        });
        connect(application, &Application::projectCreated, this, takeFileName);
        connect(application, &Application::projectSaved, this, takeFileName);
        connect(application, &Application::openGallery, this, [this](const QString &path) {
            d->libraryPage->showFile(path);
            showPage(d->libraryPage);
        });
        connect(application, &Application::updateAvailable, this, [this] { d->updateButton->show(); });
        // Before any tool can be picked.
        connect(this, &CWidgetBase::showed, application, &Application::warmUpOpenGL);
    }

    // The gallery opens on the folder of the current document; without a document the request is
    // ignored.
    connect(d->editorPage, &EditorPage::libraryChanged, this, [this] {
        Document *document = app() ? app()->document() : nullptr;
        if (document)
            openGalleryOn(QFileInfo(document->filePath()).absolutePath());
    });
    connect(d->editorPage, &EditorPage::fileChanged, this, [](const QString &path) {
        if (Application *application = app())
            application->openFile(path);
    });
    connect(d->libraryPage, &LibraryPage::finished, this, [this](const QString &path) {
        // An empty path means nothing was picked, and the earlier page returns. The stack is
        // switched directly, as showPage would record the gallery as the previous page. With a
        // path the page does not change here: the editor comes up on the application's
        // fileChanged.
        if (path.isEmpty()) {
            if (d->previousPage)
                d->pages->setCurrentWidget(d->previousPage);
        } else if (Application *application = app()) {
            application->openFile(path);
        }
    });

    connect(d->homePage, &HomePage::openFileClicked, this, [] {
        if (Application *application = app())
            application->openFile(QString());
    });
    connect(d->homePage, &HomePage::newFileClicked, this, [] {
        if (Application *application = app())
            application->newImage();
    });
    // Without settings the gallery is given an empty folder path.
    connect(d->homePage, &HomePage::openGalleryClicked, this, [this] {
        SettingsProvider *settings = settingsProvider();
        openGalleryOn(settings ? settings->libraryPath() : QString());
    });
    connect(d->homePage, &HomePage::createFromClipboardClicked, this, [] {
        if (Application *application = app())
            application->pasteFromClipboard();
    });

    // The file name belongs to the title only on the editor page, so a page switch has to rebuild
    // it.
    connect(d->pages, &QStackedWidget::currentChanged, this, &MainWindow::updateTitle);
}

void MainWindow::buildTitleBar()
{
    CTitleBar *bar = titleBar();
    if (!bar)
        return;
    bar->titleLabel()->setElideMode(Qt::ElideRight);
    bar->titleLabel()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    QHBoxLayout *row = bar->secondaryLayout();
    row->setContentsMargins(8, 0, 12, 0);
    // The stretch comes first and takes up the free space, which pushes the buttons to the right
    // end.
    row->addStretch();
    d->updateButton = new CButton(1018, bar);
    d->settingsButton = new CButton(22, QStringLiteral(":/svg/settings.svg"), bar);
    d->aboutButton = new CButton(22, QStringLiteral(":/svg/help.svg"), bar);
    // Each button put into the row is also on this list, the optional one below included, and the
    // list is handed to the platform integration at the end. A new button needs adding in both
    // places.
    QList<QWidget *> exempt{d->updateButton, d->settingsButton, d->aboutButton};
    // A developer's switch for trying the crash reporter.
    if (QFile::exists(QStringLiteral("crashme.txt"))) {
        auto *crash = new CButton(1014, bar);
        crash->setText(QStringLiteral("Crash me!"));
        crash->setFixedHeight(24);
        // Aborting ends the process on the spot: no destructor runs, so the window's geometry is
        // not saved.
        connect(crash, &CButton::clicked, this, [] { std::abort(); });
        row->addWidget(crash);
        exempt.append(crash);
    }
    row->addWidget(d->updateButton);
    row->addWidget(d->settingsButton);
    row->addWidget(d->aboutButton);
    row->setSpacing(8);
    // Stays hidden until the application's updateAvailable signal shows it.
    d->updateButton->hide();

    connect(d->settingsButton, &CButton::clicked, this, [] {
        if (Ui *tools = ui())
            tools->showSettingsDialog();
    });
    connect(d->aboutButton, &CButton::clicked, this, [this] {
        if (Ui *tools = ui())
            tools->showAboutDialogLater(this);
    });
    connect(d->updateButton, &CButton::clicked, this, [] {
        if (Ui *tools = ui())
            tools->openUpdatePage();
    });
    platformIntegration()->addCaptionExemptWidgets(exempt);
}

void MainWindow::updateTexts()
{
    CWindow::updateTexts();
    updateTitle();
    d->homePage->retranslate();
    d->editorPage->retranslate();
    d->libraryPage->retranslate();
    // The three buttons are created together, so testing one covers them all. They are null when
    // the window has no title bar.
    if (d->updateButton) {
        d->updateButton->setText(QStringLiteral("Доступно обновление"));
        d->settingsButton->setToolTip(QStringLiteral("Настройки…"));
        d->aboutButton->setToolTip(QStringLiteral("О программе…"));
    }
    GlobalFamiliesMenu::setSearchPlaceholder(QStringLiteral("Введите название для поиска шрифта"));
}

void MainWindow::updateTitle()
{
    QString title = QStringLiteral("Ворлин Фото Редактор ") + QCoreApplication::applicationVersion();
    // On the other pages the name is left out but kept, and it returns with the editor page.
    if (d->pages->currentWidget() == d->editorPage)
        title += QStringLiteral(" - ") + d->fileName;
    setTitle(title);
}

void MainWindow::applyDefaultGeometry()
{
    QScreen *screen = rememberedScreen();
    if (!screen)
        return;
    // Sized and placed on the remembered screen, which need not be the primary one.
    const QRect available = screen->availableGeometry();
    if (available.width() >= wideScreenWidth) {
        // The height leaves 10 pixels of the screen free, is capped, and then raised to the
        // minimum if it fell below. With 1040 available, min(1030, 865) gives 865; with 768 it
        // gives 758, unless the minimum size hint is larger.
        const int height = std::max(std::min(available.height() - 10, tallestHeight), minimumSizeHint().height());
        resize(wideScreenWidth, height);
        centerOnScreen(this, screen);
    } else {
        // Position and size are set before maximizing, so they become the geometry the window
        // restores to. An available area of 1366 x 728 gives a normal window of 1346 x 708, set in
        // by 10 pixels on each side.
        move(available.topLeft() + QPoint(10, 10));
        resize(available.size() - QSize(20, 20));
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    Application *application = app();
    // A close event starts out accepted, so without an application the window simply closes.
    if (!application)
        return;
    // A true answer keeps the window open, and the application's own close question is then not
    // asked. Tool changes are looked at only while the editor is the current page.
    if (d->pages->currentWidget() == d->editorPage && application->resolvePendingToolChanges()) {
        event->ignore();
        return;
    }
    application->confirmClose(event);
}

void MainWindow::showPage(QWidget *page)
{
    // Showing the current page again must not record it as its own predecessor. Going home,
    // editor, gallery leaves the editor as previous, and an empty choice in the gallery leads back
    // there.
    if (d->pages->currentWidget() == page)
        return;
    d->previousPage = d->pages->currentWidget();
    d->pages->setCurrentWidget(page);
}

void MainWindow::openGalleryOn(const QString &folder)
{
    // The folder is loaded even when the gallery is already current; showPage then does nothing.
    d->libraryPage->openDirectory(folder);
    showPage(d->libraryPage);
}

CStack *MainWindow::pageStack() const
{
    return d->pages;
}

// The stack is the parent of this page and of the other two, so callers must not delete what they
// get.
HomePage *MainWindow::homePage() const
{
    return d->homePage;
}

EditorPage *MainWindow::editorPage() const
{
    return d->editorPage;
}

LibraryPage *MainWindow::libraryPage() const
{
    return d->libraryPage;
}

// Null when the window was built without a title bar, as are the two buttons below.
CButton *MainWindow::updateButton() const
{
    return d->updateButton;
}

CButton *MainWindow::settingsButton() const
{
    return d->settingsButton;
}

CButton *MainWindow::aboutButton() const
{
    return d->aboutButton;
}
