/*
 * Joins the gallery's folder grid and its picture viewer into one page and routes the signals
 * between them. A folder goes to the folder bar, which announces it to the grid; a picture opened
 * there goes to the carousel, the viewer and the viewer's bar. The carousel holds the current
 * path, from which the bar's actions work, and its changes come back through onCurrentFileChanged.
 * Edit, delete and rotation first check that the file on disk is still the one on screen.
 */
#include "pages/gallery/librarypage.h"

#include "app/application.h"
#include "app/hotkey.h"
#include "app/hotkeys.h"
#include "app/imagefilereader.h"
#include "app/settingsprovider.h"
#include "app/ui.h"
#include "dialogs/fileinfodialog.h"
#include "pages/gallery/bluroverlay.h"
#include "pages/gallery/carousel/filecarouselhandler.h"
#include "pages/gallery/fileidentity.h"
#include "pages/gallery/grid/listview.h"
#include "pages/gallery/grid/selectimagebar.h"
#include "pages/gallery/grid/selectimagewidget.h"
#include "pages/gallery/loader/imagemanager.h"
#include "pages/gallery/picturerotation.h"
#include "pages/gallery/shownfile.h"
#include "pages/gallery/viewer/viewimagebar.h"
#include "pages/gallery/viewer/viewimagewidget.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cstack.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// QDir takes an empty path for the working directory, which would pass as existing, so emptiness
// is tested by itself. The home folder comes from the settings, or is the default pictures folder
// when there are none.
QString existingFolderOrHome(const QString &path)
{
    if (!path.isEmpty() && QDir(path).exists())
        return path;
    SettingsProvider *settings = settingsProvider();
    return settings ? settings->homePath() : SettingsProvider::defaultPicturesFolder();
}

} // namespace

class LibraryPage::Private
{
public:
    CStack *bars = nullptr;
    SelectImageBar *folderBar = nullptr;
    ViewImageBar *viewerBar = nullptr;
    QStackedLayout *content = nullptr;
    SelectImageWidget *grid = nullptr;
    ViewImageWidget *viewer = nullptr;
    BlurOverlay *overlay = nullptr;
    FileCarouselHandler *carousel = nullptr;
    ImageManager *loader = nullptr;

    CButton *button(ViewImageBar::ButtonId id) const { return viewerBar->button(id); }
    QString currentPath() const { return carousel->currentFilePath(); }
};

LibraryPage::LibraryPage(QWidget *parent)
    : CPanel(1068, parent)
    , d(new Private)
{
    // Made first, as the grid and the viewer both take this one loader in their constructors.
    d->loader = new ImageManager(this);
    d->bars = new CStack(this);
    d->folderBar = new SelectImageBar(d->bars);
    d->viewerBar = new ViewImageBar(d->bars);
    d->bars->addWidget(d->folderBar);
    d->bars->addWidget(d->viewerBar);
    d->bars->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    d->grid = new SelectImageWidget(d->loader, this);
    d->viewer = new ViewImageWidget(d->loader, this);
    d->overlay = new BlurOverlay(d->grid, this);
    d->carousel = new FileCarouselHandler(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->bars);
    d->content = new QStackedLayout;
    // With StackAll the layout hides none of its widgets, so the page shows and hides the viewer
    // and the overlay itself. The first one added stays on top and the later ones go below it: the
    // viewer, then the overlay, then the grid.
    d->content->setStackingMode(QStackedLayout::StackAll);
    d->content->addWidget(d->viewer);
    d->content->addWidget(d->overlay);
    d->content->addWidget(d->grid);
    layout->addLayout(d->content);
    d->overlay->hide();
    d->viewer->hide();

    d->carousel->setNavigationButtons(d->button(ViewImageBar::Previous), d->button(ViewImageBar::Next));
    d->carousel->setDeleteButton(d->button(ViewImageBar::Delete));
    // The check goes by the carousel's current file and the identity the viewer shows, not by the
    // path it is handed.
    d->carousel->setRemovalCheck([this](const QString &) { return isShownUnchanged(); });

    // Queued, so the overlay is invalidated from the event loop, after the grid's method that sent
    // the signal has returned.
    connect(d->grid, &SelectImageWidget::modelChanged, d->overlay, &BlurOverlay::invalidate,
            Qt::QueuedConnection);
    connect(d->folderBar->backButton(), &CButton::clicked, this, [this] {
        closeViewer();
        // The same signal serves both ways out of the page: Back sends an empty path, Edit the
        // path of the current picture.
        emit finished(QString());
    });
    connect(d->grid, &SelectImageWidget::relisted, this, &LibraryPage::followFolder);
    // The row goes at once, without waiting for the grid to list the folder again a second after
    // the change.
    connect(d->carousel, &FileCarouselHandler::fileRemoved, d->grid, &SelectImageWidget::removeFile);
    connect(d->carousel, &FileCarouselHandler::valueChanged, this, &LibraryPage::onCurrentFileChanged);
    // The wheel's wish takes the way through the slider: a 200 pixel grid asks for 205, the slider
    // moves to 205, and its sizeChanged sets the cells to 205 x 205. Only the width counts, as
    // cells are square from then on.
    connect(d->grid->listView(), &ListView::zoomChanged, this,
            [this](const QSize &size) { d->folderBar->setZoomValue(size.width()); });
    connect(d->grid, &SelectImageWidget::imageSelected, this, &LibraryPage::openViewer);
    connect(d->folderBar, &SelectImageBar::currentDirChanged, d->grid, &SelectImageWidget::setDirectory);
    connect(d->folderBar, &SelectImageBar::sizeChanged, d->grid, &SelectImageWidget::setCellSize);
    connect(d->folderBar, &SelectImageBar::filterChanged, this, [this](const QString &text) {
        d->grid->setFilterText(text);
        d->carousel->setFilter(text);
    });
    connect(d->button(ViewImageBar::Close), &CButton::clicked, this, &LibraryPage::closeViewer);
    connect(d->button(ViewImageBar::Edit), &CButton::clicked, this, [this] {
        if (isShownUnchanged())
            emit finished(d->currentPath());
    });
    connect(d->button(ViewImageBar::Info), &CButton::clicked, this, [this] {
        if (Ui *ui = Ui::instance())
            ui->showFileInfo(d->currentPath());
    });
    connect(d->button(ViewImageBar::Print), &CButton::clicked, this, [this] {
        if (Ui *ui = Ui::instance())
            ui->printPreviewFile(d->currentPath());
    });
    connect(d->button(ViewImageBar::RotateLeft), &CButton::clicked, this, [this] {
        if (!isShownUnchanged())
            return;
        // Qt counts these turns clockwise, so a quarter turn to the left is 270 degrees.
        rotateFile(d->currentPath(), QImageIOHandler::TransformationRotate270);
        // A rotation rewrites the file, and the next press is checked against the identity the
        // viewer holds, so the viewer has to load the file again first.
        d->viewer->showFile(d->currentPath());
    });
    connect(d->button(ViewImageBar::RotateRight), &CButton::clicked, this, [this] {
        if (!isShownUnchanged())
            return;
        rotateFile(d->currentPath(), QImageIOHandler::TransformationRotate90);
        d->viewer->showFile(d->currentPath());
    });
    connect(d->viewerBar, &ViewImageBar::zoomChanged, d->viewer, &ViewImageWidget::setZoom);
    connect(d->viewer, &ViewImageWidget::zoomChanged, d->viewerBar, &ViewImageBar::setZoomSilently);
    connect(d->viewer, &ViewImageWidget::viewClose, this, &LibraryPage::closeViewer);
    // A positive delta steps back, a negative one forward, through the click signals of the
    // buttons handed to the carousel.
    connect(d->viewer, &ViewImageWidget::wheelChanged, this, [this](double delta) {
        emit d->button(delta > 0 ? ViewImageBar::Previous : ViewImageBar::Next)->clicked();
    });
}

LibraryPage::~LibraryPage() = default;

void LibraryPage::showFile(const QString &path)
{
    // A path that does not exist leaves the page as it is, with any open picture still shown.
    if (!QFileInfo::exists(path))
        return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (qobject_cast<FileInfoDialog *>(window)) {
            window->hide();
            break;
        }
    }
    closeViewer();
    // The folder is set before the viewer opens, so the grid already lists the file's own folder
    // when the viewer is closed again.
    d->folderBar->setDirectory(existingFolderOrHome(QFileInfo(path).path()));
    openViewer(path);
    // closeViewer gave the keyboard to the grid's list; half a second later the page takes it, so
    // that keys reach its own handler. With the page as context, the call is dropped if the page
    // is destroyed before.
    QTimer::singleShot(500, this, [this] { setFocus(); });
}

void LibraryPage::openDirectory(const QString &path)
{
    closeViewer();
    d->folderBar->setDirectory(existingFolderOrHome(path));
}

void LibraryPage::retranslate()
{
    d->folderBar->retranslate();
    d->viewerBar->retranslate();
    d->grid->retranslate();
    d->viewer->retranslate();
}

bool LibraryPage::isViewerOpen() const
{
    // The bar on show is the only record of the state: openViewer switches it as its last step,
    // and closeViewer switches it back. Code that changes bars elsewhere would change what the
    // keys and followFolder do.
    return d->bars->currentWidget() == d->viewerBar;
}

SelectImageBar *LibraryPage::folderBar() const
{
    return d->folderBar;
}

ViewImageBar *LibraryPage::viewerBar() const
{
    return d->viewerBar;
}

SelectImageWidget *LibraryPage::grid() const
{
    return d->grid;
}

ViewImageWidget *LibraryPage::viewer() const
{
    return d->viewer;
}

BlurOverlay *LibraryPage::overlay() const
{
    return d->overlay;
}

FileCarouselHandler *LibraryPage::carousel() const
{
    return d->carousel;
}

ImageManager *LibraryPage::loader() const
{
    return d->loader;
}

void LibraryPage::keyPressEvent(QKeyEvent *event)
{
    const int action = hotkeyActionForKeyEvent(event);
    // A key press whose action is 0 ends here: accepted, it is not passed on to the parent widget.
    if (action == 0) {
        event->accept();
        return;
    }
    if (isViewerOpen()) {
        static const QHash<int, ViewImageBar::ButtonId> buttons{
            {HotKey::KI_Print, ViewImageBar::Print},
            {HotKey::KI_Delete, ViewImageBar::Delete},
            {HotKey::KI_InfoImage, ViewImageBar::Info},
            {HotKey::KI_NextImage, ViewImageBar::Next},
            {HotKey::KI_PreviewImage, ViewImageBar::Previous},
            {HotKey::KI_RotateRight, ViewImageBar::RotateRight},
            {HotKey::KI_RotateLeft, ViewImageBar::RotateLeft},
        };
        const auto it = buttons.constFind(action);
        if (it != buttons.constEnd()) {
            CButton *button = d->button(it.value());
            // A key does no more than its button could: with rotation disabled for a picture, the
            // rotation keys do nothing either.
            if (button->isVisible() && button->isEnabled())
                emit button->clicked();
        }
    }
    // Reached also after a button was triggered, so the base class sees each key that has an
    // action.
    CPanel::keyPressEvent(event);
}

void LibraryPage::openViewer(const QString &path)
{
    d->overlay->show();
    // The carousel gets the file first, since the bar's actions ask it for the current path. Its
    // filters limit the steps to files with picture names.
    d->carousel->setFile(path, Application::imageNameFilters(), QDir::Files | QDir::NoDot | QDir::NoDotDot,
                         QDir::NoSort);
    d->viewer->showFile(path);
    d->viewerBar->setFileInfo(path);
    updateActionButtons(path);
    d->bars->setCurrentWidget(d->viewerBar);
}

// Also called with no viewer open, since showFile and openDirectory begin with it to start from
// the plain grid. The list gets the focus, so that Return and Delete reach the grid's own key
// handling.
void LibraryPage::closeViewer()
{
    d->overlay->hide();
    d->overlay->invalidate();
    d->viewer->closeView();
    d->grid->show();
    d->bars->setCurrentWidget(d->folderBar);
    d->grid->listView()->setFocus();
}

// Rotates the file on disk. On failure the user sees the error, and the loader and the bar keep
// what they had.
void LibraryPage::rotateFile(const QString &path, QImageIOHandler::Transformation transformation)
{
    QString error;
    if (!PictureRotation::rotateFile(path, transformation, &error)) {
        if (Ui *ui = Ui::instance())
            ui->showSaveFileError(error);
        return;
    }
    // The loader's thumbnail still shows the picture before the turn. The size is the one the grid
    // asks for with its own thumbnails and has to stay the same as there.
    d->loader->reload(path, QSize(434, 434));
    d->viewerBar->setFileInfo(path);
}

// Sets the buttons that depend on the file; an empty path disables all of them, and the tests
// joined by "and" then never open a file. Previous, Next and Delete are left out, as the carousel
// was given those. For Edit, a valid size from sizeOverLimit means that the picture is too big.
void LibraryPage::updateActionButtons(const QString &path)
{
    const bool current = !path.isEmpty();
    const bool rotatable = current && PictureRotation::canRotate(path);
    d->button(ViewImageBar::RotateLeft)->setEnabled(rotatable);
    d->button(ViewImageBar::RotateRight)->setEnabled(rotatable);
    d->button(ViewImageBar::Print)->setEnabled(current && QImageReader(path).canRead());
    d->button(ViewImageBar::Info)->setEnabled(current);
    // A picture past the size limit cannot be opened in the editor.
    d->button(ViewImageBar::Edit)->setEnabled(current && !ImageFileReader::sizeOverLimit(path).isValid());
}

// With an empty path the viewer and its file details stay as they are, and only the buttons are
// switched off.
void LibraryPage::onCurrentFileChanged(const QString &path)
{
    if (!path.isEmpty()) {
        d->viewer->showFile(path);
        d->viewerBar->setFileInfo(path);
    }
    updateActionButtons(path);
}

// Before an action on the file on screen: a file rewritten in place tells
// no folder watcher, so it is looked at now. Another file in its place is
// shown as it is, for the user to act on again; the picture of one that is
// gone stays.
bool LibraryPage::isShownUnchanged()
{
    const QString path = d->currentPath();
    if (ShownFile::isUnchanged(path, d->viewer->shownIdentity()))
        return true;
    if (FileIdentity::of(path).isFile())
        onCurrentFileChanged(path);
    return false;
}

// The viewer follows the folder as the grid does: the steps take in the
// files added, and a file replaced on screen is shown anew.
void LibraryPage::followFolder()
{
    // With the viewer closed there is nothing to follow: the grid sends relisted after it has
    // listed the folder itself.
    if (!isViewerOpen())
        return;
    d->carousel->relist();
    // Read after the new listing, which may have changed the current file.
    const QString path = d->currentPath();
    const FileIdentity now = FileIdentity::of(path);
    // A file that is gone keeps its picture on screen, and one with the same identity is not
    // loaded again.
    if (!path.isEmpty() && now.isFile() && now != d->viewer->shownIdentity())
        onCurrentFileChanged(path);
}
