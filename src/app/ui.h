#pragma once

#include "uilib/services/csystemtools.h"

#include <QLatin1String>
#include <QScopedPointer>

class QImage;
class QSize;

// The editor's services object: every question and message the editor asks,
// the open-image dialog, the print previews and the launchers of the
// editor's dialogs. All of them are modal and run on the GUI thread.
// Questions return true for their second, accent button; the flag of those
// that take one tells whether the box was closed without an answer, except
// for askSaveBeforeExit, where it tells that a button was pressed.
class Ui : public CSystemTools
{
public:
    explicit Ui(QObject *parent = nullptr);
    ~Ui() override;

    // The application's services object as the editor's; null when it is another.
    static Ui *instance();

    void initStyle() override;
    // The editor's main window, made once by createMainWindow.
    CWindow *createMainWindowWidget() override;
    void showUpdateMessage(const QString &version, const QString &notesUrl, const QString &downloadUrl) override;

    bool askMergeForCollage(bool *cancelled);
    bool confirmDeleteFile(const QString &path);
    bool askBlurWithObjects(bool *cancelled);
    bool confirmOverwriteFile(const QString &path);
    bool confirmResetChanges();
    bool confirmResetSettings();
    bool askSaveChanges(bool *cancelled);
    bool askSaveBeforeExit(bool *answered);
    // 0 closed, 1 cancel, 2 save as, 3 save into the opened file; a ticked
    // choice of 2 or 3 is remembered under key and given without asking.
    int askOverwriteOriginal(QLatin1String key);

    void showCreateFolderError(const QString &path);
    void showDeleteFileError(const QString &text);
    void showFileNotFound(const QString &path);
    // The file shown was rewritten or replaced, or a folder took its name.
    void showFileChanged(const QString &path);
    void showFileReplacedByFolder(const QString &path);
    void showOpenFileError(const QString &path);
    void showSaveFileError(const QString &text);
    // The picture to save could not be rendered: there is none, or no memory for it.
    void showSaveRenderError();
    void showOpenGlWarning();
    // A new picture of that size found no memory.
    void showCreateImageError(const QSize &size);

    void showAboutDialog();
    void showAboutDialogLater(QObject *context);
    int showSettingsDialog();
    void openUpdatePage();
    int showNewImageDialog(QImage *image);
    int showSaveDialog();
    void showFileInfo(const QString &path);
    QString getOpenImageFileName();
    void printPreviewFile(const QString &path);
    void printPreviewDocument();
    void showUpdateAvailable(const QString &version, const QString &notesUrl, const QString &downloadUrl);

    // A bold heading over an optional body, as every box of the editor shows it.
    static QString richMessage(const QString &body, const QString &heading);
    static QString headingHtml(const QString &text);
    // The only filter of the open-image dialog: every format Qt can read.
    static QString openImageFilter();

private:
    int ask(const QString &message, const QString &no, const QString &yes);
    void showError(const QString &heading, const QString &body);
    void printPreview(const QString &title, const QImage &picture);

    class Private;
    QScopedPointer<Private> d;
};
