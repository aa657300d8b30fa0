#pragma once

#include "uilib/application/capplicaiton.h"

#include <QScopedPointer>
#include <QStringList>

class Document;
class ImageCash;
class OpenGLContext;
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

    Document *document() const;
    OpenGLContext *openGLContext() const;
    RecentsModel *recentsModel() const;
    ImageCash *imageCash();

    static QStringList readableImageFormats();
    static QStringList imageNameFilters();

    // The recent files, then the editor's services object.
    CSystemTools *createSystemTools() override;

signals:
    void fileChanged(const QString &path);
    void projectCreated(const QString &path);
    void projectSaved(const QString &path);
    void openGallery(const QString &path);
    void updateAvailable();

private:
    class Private;
    QScopedPointer<Private> d;
};
