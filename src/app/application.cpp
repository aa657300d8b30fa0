#include "app/application.h"

#include "app/recentsmodel.h"
#include "app/ui.h"
#include "pages/gallery/loader/imagecash.h"

#include <QImageReader>

class Application::Private
{
public:
    RecentsModel *recentsModel = nullptr;
    ImageCash *imageCash = nullptr;
    Document *document = nullptr;
    OpenGLContext *openGLContext = nullptr;
};

Application::Application(int &argc, char **argv)
    : CApplicaiton(argc, argv)
    , d(new Private)
{
}

Application::~Application() = default;

Application *Application::instance()
{
    return qobject_cast<Application *>(QCoreApplication::instance());
}

Document *Application::document() const
{
    return d->document;
}

OpenGLContext *Application::openGLContext() const
{
    return d->openGLContext;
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

CSystemTools *Application::createSystemTools()
{
    if (!d->recentsModel)
        d->recentsModel = new RecentsModel(userFolderPath(QStringLiteral("recentlist.dat")), 10, this);
    return new Ui(this);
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
