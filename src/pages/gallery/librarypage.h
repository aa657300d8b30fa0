#pragma once

#include "uilib/widgets/cpanel.h"

#include <QImageIOHandler>
#include <QScopedPointer>

class BlurOverlay;
class FileCarouselHandler;
class ImageManager;
class SelectImageBar;
class SelectImageWidget;
class ViewImageBar;
class ViewImageWidget;

// The gallery: the folder grid with its bar, and over it, while a picture
// is open, the blurred grid and the single-image viewer with its bar. It
// leaves through finished: an empty text goes back, a path opens that file
// in the editor.
class LibraryPage : public CPanel
{
    Q_OBJECT
public:
    explicit LibraryPage(QWidget *parent = nullptr);
    ~LibraryPage() override;

    // Shows the file's folder and the file in the viewer; nothing for a
    // file that does not exist.
    void showFile(const QString &path);
    // Lists the folder, or the home folder when it is missing.
    void openDirectory(const QString &path);
    void retranslate();

    bool isViewerOpen() const;
    SelectImageBar *folderBar() const;
    ViewImageBar *viewerBar() const;
    SelectImageWidget *grid() const;
    ViewImageWidget *viewer() const;
    BlurOverlay *overlay() const;
    FileCarouselHandler *carousel() const;
    ImageManager *loader() const;

signals:
    void finished(const QString &path);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void openViewer(const QString &path);
    void closeViewer();
    void rotateFile(const QString &path, QImageIOHandler::Transformation transformation);
    void updateActionButtons(const QString &path);
    void onCurrentFileChanged(const QString &path);
    bool isShownUnchanged();
    void followFolder();

    class Private;
    QScopedPointer<Private> d;
};
