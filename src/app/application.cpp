/*
 * Runs the editor from start-up to exit: it creates the OpenGL engine and the main window, and
 * opens, saves, copies and closes the single document. Opening, creating and pasting first settle
 * unsaved changes and then meet in openImage. New and pasted pictures are written to a hidden PNG
 * first, and the document carries a flag for them until they are saved. Writing the document out
 * goes through saveImage, which updates the document only after the file is written. Tool switches
 * pass through canSwitchTool, which remembers the tool whose changes may still have to be merged
 * or dropped.
 */
#include "app/application.h"

#include "app/collagecatalogue.h"
#include "app/imagefilereader.h"
#include "app/imagefilewriter.h"
#include "app/recentsmodel.h"
#include "app/settingsprovider.h"
#include "app/ui.h"
#include "app/update/productupdatechecker.h"
#include "app/update/updatecheckcontroller.h"
#include "canvas/gl/openglcontext.h"
#include "canvas/gl/programwarmup.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "pages/gallery/loader/imagecash.h"
#include "platform/nativemessagebox.h"
#include "toolpanels/abstracttool.h"
#include "toolpanels/collage/collagetool.h"
#include "tools/util.h"
#include "uilib/helpers/cbusycursor.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>

namespace {

Ui *ui()
{
    return Ui::instance();
}

// Qt reads some formats it cannot write (GIF, SVG): the picture has to go
// into another file. True when the user asks for that.
bool askSaveAsForUnwritableFormat(Ui *tools, const QByteArray &format)
{
    const QString heading = QStringLiteral("Формат %1 недоступен для записи.")
                                .arg(QString::fromLatin1(format).toUpper());
    const QString body = QStringLiteral("Чтобы сохранить изображение, используйте кнопку «Сохранить как…»");
    return tools->messageBox(Ui::richMessage(body, heading), QStringLiteral(" "), 6, QStringLiteral("Отмена"),
                             QStringLiteral("Сохранить как…"))
        == 2;
}

// Templates are told apart by their preview path alone, so other changes to the default template's
// setting do not count as a change.
bool isDefaultCollage(const CollageTool *tool)
{
    return tool->currentSetting().preview == Application::defaultCollageSetting().preview;
}

} // namespace

class Application::Private
{
public:
    RecentsModel *recentsModel = nullptr;
    // Becomes null by itself when the tool is destroyed, so a deleted tool no longer counts as
    // pending.
    QPointer<AbstractTool> pendingTool;
    ImageCash *imageCash = nullptr;
    Document *document = nullptr;
    OpenGLContext *openGLContext = nullptr;
    ProgramWarmUp *warmUp = nullptr;
    QString machineId;

    CommandManager *commandManager() const { return document ? document->commandManager() : nullptr; }
    // Null both when nothing is pending and when the pending tool is not the collage.
    CollageTool *pendingCollage() const { return qobject_cast<CollageTool *>(pendingTool.data()); }
};

Application::Application(int &argc, char **argv)
    : CApplicaiton(argc, argv)
    , d(new Private)
{
}

// The warm-up goes before the engine and the engine before the document. Each pointer is cleared
// after its delete, so while the document is being destroyed openGLContext() already returns null.
Application::~Application()
{
    delete d->warmUp;
    d->warmUp = nullptr;
    delete d->openGLContext;
    d->openGLContext = nullptr;
    delete d->document;
    d->document = nullptr;
}

Application *Application::instance()
{
    return qobject_cast<Application *>(QCoreApplication::instance());
}

OpenGLContext *Application::createOpenGLContext()
{
    return new OpenGLContext;
}

bool Application::init()
{
    preloadSslConfiguration();
    // User input stays queued, so no click or key is handled before the engine and the window
    // exist.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // An engine that merely fails to work starts normally with its error
    // flag set; only a construction that throws ends the start-up.
    OpenGLContext *engine = nullptr;
    try {
        engine = createOpenGLContext();
    } catch (...) {
        NativeMessageBox::information(QStringLiteral("OpenGl initialization error!"), QStringLiteral("Error"));
        return false;
    }
    // The old engine is deleted only once the new one is built; a throw above leaves it in place.
    delete d->openGLContext;
    d->openGLContext = engine;

    // The window comes after the engine is stored, so openGLContext() already answers while the
    // window is built.
    if (Ui *tools = ui())
        tools->createMainWindow();
    return true;
}

CSystemTools *Application::createSystemTools()
{
    // The model is created once, which also keeps the connection below single: a second one would
    // add each saved file twice.
    if (!d->recentsModel) {
        d->recentsModel = new RecentsModel(userFolderPath(QStringLiteral("recentlist.dat")), 10, this);
        // A picture saved under a new name is the newest recent file.
        connect(this, &Application::projectSaved, d->recentsModel,
                [this](const QString &path) { d->recentsModel->add(path, true); });
    }
    return new Ui(this);
}

Document *Application::document() const
{
    return d->document;
}

OpenGLContext *Application::openGLContext() const
{
    return d->openGLContext;
}

// Starts at most once. Without an engine, or with one that failed, it does nothing, and a later
// call may try again.
void Application::warmUpOpenGL()
{
    if (d->warmUp || !d->openGLContext || d->openGLContext->hasError)
        return;
    d->warmUp = new ProgramWarmUp;
    d->warmUp->start();
}

RecentsModel *Application::recentsModel() const
{
    return d->recentsModel;
}

ImageCash *Application::imageCash()
{
    if (!d->imageCash)
        d->imageCash = new ImageCash(this);
    return d->imageCash;
}

QStringList Application::readableImageFormats()
{
    QStringList names;
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const QByteArray &format : formats)
        names.append(QString::fromLatin1(format));
    return names;
}

QStringList Application::imageNameFilters()
{
    QStringList filters;
    const QStringList names = readableImageFormats();
    for (const QString &name : names)
        filters.append(QStringLiteral("*.") + name);
    return filters;
}

QList<Collage::Setting> Application::collageSettings()
{
    return CollageCatalogue::collageSettings();
}

Collage::Setting Application::defaultCollageSetting()
{
    return CollageCatalogue::defaultCollageSetting();
}

// An empty path means asking the user for a file. Unsaved changes are settled before that, so a
// refusal there shows no file dialog.
void Application::openFile(const QString &path)
{
    if (d->document && d->document->isModified() && !resolveUnsavedChanges())
        return;
    QString file = path;
    if (file.isEmpty() && ui())
        file = ui()->getOpenImageFileName();
    if (file.isEmpty())
        return;
    openImage(file, false);
}

// The document is created on the first call and reused afterwards, so its signal is connected
// once. The picture is read before anything of the current one is touched: an unreadable file
// shows an error and leaves the open picture as it was.
void Application::openImage(const QString &path, bool newImageFile)
{
    if (!d->document) {
        d->document = new Document;
        connect(d->document, &Document::projectCreated, this,
                [this](const QString &file, const QSize &) { emit projectCreated(file); });
    }

    const QImage image = ImageFileReader::read(path);
    if (image.isNull()) {
        if (Ui *tools = ui())
            tools->showOpenFileError(path);
        return;
    }
    // Only now: a failed read keeps the unsaved program-made picture.
    d->document->removeNewImageFile();
    // Sent before the document takes the picture, so a listener that asks the document now still
    // finds the previous one.
    emit fileChanged(path);
    d->document->openImage(path, image, newImageFile);
}

void Application::newImage()
{
    if (d->document && d->document->isModified() && !resolveUnsavedChanges())
        return;
    QImage image;
    if (Ui *tools = ui())
        tools->showNewImageDialog(&image);
    // An image still null after the dialog, or without a Ui, is ignored there.
    openProgramMadeImage(image);
}

void Application::pasteFromClipboard()
{
    if (d->document && d->document->isModified() && !resolveUnsavedChanges())
        return;
    // A clipboard without a picture gives a null image, which opens nothing.
    openProgramMadeImage(QGuiApplication::clipboard()->image());
}

// Gives a picture that has no file one of its own in the home folder, because openImage works from
// a path. If the folder or the file cannot be made, the current picture stays open.
void Application::openProgramMadeImage(const QImage &image)
{
    if (image.isNull())
        return;
    SettingsProvider *settings = settingsProvider();
    const QString home = settings ? settings->homePath() : QDir::homePath();
    const QString path = Util::uniqueFileName(home + QStringLiteral("/New_image_")
                                              + QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd"))
                                              + QStringLiteral(".png"));
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    QString error;
    if (!ImageFileWriter::write(image, path, nullptr, -1, &error))
        return;
    // Hidden while it only backs the unsaved picture; saveImage clears the mark on the file it
    // writes.
    Util::setHidden(path);
    // `true` marks the file as program-made, which makes save() ask for a name instead of
    // overwriting it.
    openImage(path, true);
}

void Application::closeEnhancement()
{
    // The enhancement preview shows the picture alone: leaving the tool bakes
    // the correction in, and the whole scene is rendered afterwards.
    if (d->document && d->document->tool() == Enums::Tool::ImageEnhancement)
        d->document->setTool(Enums::Tool::Select);
}

void Application::copyToClipboard()
{
    if (!d->document)
        return;
    closeEnhancement();
    const QPixmap pixmap = d->document->renderToPixmap(QRectF());
    // Reached only with a rendered picture, so a failed rendering keeps what the clipboard held.
    if (!pixmap.isNull())
        QGuiApplication::clipboard()->setPixmap(pixmap, QClipboard::Clipboard);
}

void Application::flatten()
{
    if (!d->document)
        return;
    closeEnhancement();
    d->document->commandManager()->flatten();
}

// A program-made picture, or a file the writer wants saved as a new one, goes to the save dialog.
// Otherwise the opened file is overwritten after a confirmation; the empty path passed on stands
// for that file.
void Application::save()
{
    if (!d->document)
        return;
    Ui *tools = ui();
    if (!tools)
        return;
    if (d->document->isNewImageFile() || ImageFileWriter::savesAsNewFile(d->document->filePath())) {
        tools->showSaveDialog();
        return;
    }
    if (tools->confirmOverwriteFile(d->document->filePath()))
        saveImage(QString(), nullptr, -1);
}

void Application::saveAs()
{
    if (Ui *tools = ui())
        tools->showSaveDialog();
}

bool Application::saveTo(const QString &path, const char *format, int quality)
{
    return saveImage(path, format, quality);
}

// Renders, then writes, then updates the document. Each failure returns false before the last
// stage, so the document keeps its path and its modified state and can be saved again. An empty
// `path` means the document's own file.
bool Application::saveImage(const QString &path, const char *format, int quality)
{
    if (!d->document)
        return false;
    closeEnhancement();
    Ui *tools = ui();
    CBusyCursor busy;
    // A pixmap whose memory could not be had is not null, but its picture is.
    const QImage picture = d->document->renderToPixmap(QRectF()).toImage();
    // Checked before the target is touched, so a failed rendering leaves an existing file intact.
    if (picture.isNull()) {
        if (tools)
            tools->showSaveRenderError();
        return false;
    }

    const QString target = path.isEmpty() ? d->document->filePath() : path;
    const QFileInfo info(target);
    if (!QDir().mkpath(info.absolutePath())) {
        if (tools)
            tools->showCreateFolderError(info.absolutePath());
        return false;
    }

    // The opened file in a format Qt only reads (GIF, SVG): keep it, offer another file.
    const QByteArray writeFormat = ImageFileWriter::formatFor(target, format);
    // Only for saving over the opened file; with a path given, the writer itself reports a format
    // it cannot handle. The result is false even after saveAs(), because this call has written
    // nothing.
    if (path.isEmpty() && !ImageFileWriter::canWrite(writeFormat)) {
        if (tools && askSaveAsForUnwritableFormat(tools, writeFormat))
            saveAs();
        return false;
    }

    QString error;
    // Over the opened picture, its camera's data stays with it.
    const bool overOpenedFile = !d->document->isNewImageFile() && QFileInfo(d->document->filePath()) == info;
    // The files are compared, not whether `path` is empty: picking the opened file in the save
    // dialog keeps its metadata too.
    const bool written = overOpenedFile
                             ? ImageFileWriter::writeKeepingMetadata(picture, target, format, quality, &error)
                             : ImageFileWriter::write(picture, target, format, quality, &error);
    if (!written) {
        if (tools)
            tools->showSaveFileError(error);
        return false;
    }

    // The program-made file goes once the picture is safely elsewhere. A
    // collage saved is a file of its own: the picture's file stays as it is.
    if (!d->document->showsCollage()) {
        // Compares with the old path, so it has to run before setFilePath() below; afterwards both
        // would be the same file and the program-made one would stay on disk. Saved onto itself,
        // that file is kept and only loses its flag.
        if (d->document->isNewImageFile() && QFileInfo(d->document->filePath()) != info)
            d->document->removeNewImageFile();
        d->document->setNewImageFile(false);
    }
    Util::clearHidden(target);
    d->document->commandManager()->setClean();
    d->document->setFilePath(target);
    // The editor page names the new file from the document's signal.
    emit d->document->projectSaved(target);
    // The application's own signal, which puts the file at the top of the recent list.
    emit projectSaved(target);
    return true;
}

bool Application::runSaveDialog()
{
    // More than 1: the save was confirmed and written.
    return ui() && ui()->showSaveDialog() > 1;
}

// True means the caller may go on and replace the picture. Declining to save gives true at once;
// cancelling, or having no Ui to ask with, gives false. Agreeing first settles a pending collage,
// so that the save dialog works on the merged or restored picture.
bool Application::resolveUnsavedChanges()
{
    Ui *tools = ui();
    if (!tools)
        return false;
    bool cancelled = false;
    const bool yes = tools->askSaveChanges(&cancelled);
    if (cancelled)
        return false;
    if (!yes)
        return true;
    // Here true means cancelled, the reverse of this method's own result.
    if (resolvePendingToolChanges())
        return false;
    // A save that failed to write cancels the action that asked.
    return runSaveDialog();
}

bool Application::askMergeForCollage(bool *cancelled)
{
    Ui *tools = ui();
    // With nobody to ask, the answer counts as cancelled, so no collage is merged or dropped
    // unasked.
    if (!tools) {
        *cancelled = true;
        return false;
    }
    return tools->askMergeForCollage(cancelled);
}

// Returns true only when the user cancels. Nothing pending, an untouched default collage, and a
// collage merged or dropped all give false, and the caller goes on.
bool Application::resolvePendingToolChanges()
{
    if (!d->pendingTool || !d->document || !d->commandManager())
        return false;
    CollageTool *collage = d->pendingCollage();
    if (!collage || isDefaultCollage(collage))
        return false;
    bool cancelled = false;
    const bool merge = askMergeForCollage(&cancelled);
    if (cancelled)
        return true;
    if (merge) {
        collage->applyCollage();
    } else {
        // Dropping the collage takes both steps: the tool goes back to its start and the document
        // shows the picture it had before.
        collage->resetCollage();
        d->document->showRootImage();
    }
    return false;
}

// False keeps the current tool. A collage other than the default one has to be merged or dropped
// first, and cancelling that question refuses the switch.
bool Application::canSwitchTool(AbstractTool *, AbstractTool *next)
{
    if (!d->document || !d->commandManager())
        return true;
    if (CollageTool *collage = d->pendingCollage()) {
        if (!isDefaultCollage(collage)) {
            bool cancelled = false;
            const bool merge = askMergeForCollage(&cancelled);
            if (cancelled)
                return false;
            if (merge)
                collage->applyCollage();
            else
                d->document->showRootImage();
        }
    } else if (resolvePendingToolChanges()) {
        return false;
    }

    // A null `next` means that no tool follows.
    const Enums::Tool tool = next ? next->toolType() : Enums::Tool::None;
    const bool pending = tool == Enums::Tool::ImageEnhancement || tool == Enums::Tool::Text
                         || tool == Enums::Tool::CollageMaker;
    // Set only after the question is answered, so a refused switch keeps the old pending tool.
    // Switching to a tool outside these three clears it.
    d->pendingTool = pending ? next : nullptr;
    return true;
}

// Ignoring the event keeps the window open. That happens when the question is cancelled, when
// there is no Ui to ask it, and when the save dialog ends without a written file.
void Application::confirmClose(QCloseEvent *event)
{
    if (!d->document)
        return;
    if (d->document->isModified()) {
        Ui *tools = ui();
        bool answered = false;
        const bool save = tools && tools->askSaveBeforeExit(&answered);
        if (!answered) {
            event->ignore();
            return;
        }
        if (save && !runSaveDialog()) {
            event->ignore();
            return;
        }
    }
    // Comes after every refusal: removed earlier, a cancelled close would leave the open picture
    // without its file.
    d->document->removeNewImageFile();
}

void Application::setMachineId(const QString &machineId)
{
    d->machineId = machineId;
}

QString Application::machineId() const
{
    return d->machineId;
}

void Application::createUpdateChecker(const QString &productId, const QString &releaseNotesUrl,
                                      const QString &downloadUrl)
{
    // The page the main window's update button opens.
    setUpgradeUrl(downloadUrl);
    // The machine id is taken here, so setMachineId() has to be called before this method.
    auto *checker = new ProductUpdateChecker(d->machineId, productId, releaseNotesUrl, downloadUrl, this);
    auto *controller = new UpdateCheckController(checker, settings(), this);
    connect(controller, &UpdateCheckController::updateAvailable, this, &Application::updateAvailable);
}
