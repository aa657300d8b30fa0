#pragma once

#include "canvas/collage/collagesetting.h"
#include "uilib/application/capplicaiton.h"

#include <QScopedPointer>
#include <QStringList>

class AbstractTool;
class Document;
class ImageCash;
class OpenGLContext;
class QCloseEvent;
class RecentsModel;

// The one application object: owns the document, the filter engine, the
// recent files and the picture cache, and runs the document-wide commands.
class Application : public CApplicaiton
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    ~Application() override;

    // The running application object; null when the process has another one.
    static Application *instance();

    bool init() override;
    // The recent files, then the editor's services object.
    CSystemTools *createSystemTools() override;

    Document *document() const;
    OpenGLContext *openGLContext() const;
    // Has the engine's slow first draws made in the background, once: the
    // editor's window calls it when it first shows.
    void warmUpOpenGL();
    RecentsModel *recentsModel() const;
    ImageCash *imageCash();

    static QStringList readableImageFormats();
    static QStringList imageNameFilters();
    // The built-in collage templates; the first means "no collage".
    static QList<Collage::Setting> collageSettings();
    static Collage::Setting defaultCollageSetting();

    // An empty path asks for the file.
    void openFile(const QString &path);
    void openImage(const QString &path, bool newImageFile);
    void newImage();
    void pasteFromClipboard();
    void copyToClipboard();
    void flatten();
    void save();
    void saveAs();
    // True when the file was written.
    bool saveTo(const QString &path, const char *format, int quality);
    bool saveImage(const QString &path, const char *format, int quality);

    // True: go on with the action that asked.
    bool resolveUnsavedChanges();
    // True: cancel the action that asked.
    bool resolvePendingToolChanges();
    // True: the switch may happen.
    bool canSwitchTool(AbstractTool *previous, AbstractTool *next);
    void confirmClose(QCloseEvent *event);

    // A stable identifier of the computer and user; the update check sends
    // a digest of it.
    void setMachineId(const QString &machineId);
    QString machineId() const;

    // Makes the update checker, a child of the application, and schedules its
    // first check; called once after init().
    void createUpdateChecker(const QString &productId, const QString &releaseNotesUrl,
                             const QString &downloadUrl);

signals:
    void fileChanged(const QString &path);
    void projectCreated(const QString &path);
    void projectSaved(const QString &path);
    void openGallery(const QString &path);
    void updateAvailable();

protected:
    // Throws only when OpenGL cannot be set up at all.
    virtual OpenGLContext *createOpenGLContext();

private:
    void openProgramMadeImage(const QImage &image);
    void closeEnhancement();
    bool runSaveDialog();
    bool askMergeForCollage(bool *cancelled);

    class Private;
    QScopedPointer<Private> d;
};
