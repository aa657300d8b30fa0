/*
 * Appends tab-separated lines about pictures received and shown, by listening to the application's
 * openGallery signal and the loader's imageLoaded signal. Both handlers share one lambda that
 * reports the viewer's state: the first uses it for pictures already cached, the second for those
 * that finish loading later.
 */
#include "app/testprobe.h"

#include "app/application.h"
#include "app/mainwindow.h"
#include "app/ui.h"
#include "pages/gallery/librarypage.h"
#include "pages/gallery/loader/imagemanager.h"
#include "pages/gallery/viewer/viewimagewidget.h"
#include "uilib/widgets/cwidgettext.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>

namespace {

void appendProbeLine(const QString &file, const QStringList &fields)
{
    QFile out(file);
    // A file that cannot be opened loses the line silently; the program itself goes on.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // One write per line, so a reader never sees half of one.
    out.write((fields.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
}

} // namespace

void TestProbe::installFromEnvironment(Application &app)
{
    const QString file = qEnvironmentVariable("EDITOR_TEST_PROBE");
    if (file.isEmpty())
        return;
    auto *window = qobject_cast<MainWindow *>(Ui::instance() ? Ui::instance()->mainWindow() : nullptr);
    if (!window)
        return;
    LibraryPage *gallery = window->libraryPage();
    // The handlers hold the viewer weakly, so each must check it for null before use.
    QPointer<ViewImageWidget> viewer = gallery->viewer();
    ImageManager *loader = gallery->loader();

    const auto reportViewer = [file, viewer] {
        if (!viewer)
            return;
        appendProbeLine(file, {QStringLiteral("viewer"), QFileInfo(viewer->currentPath()).absoluteFilePath(),
                               viewer->errorLabel()->isVisible() ? QStringLiteral("error") : QStringLiteral("picture")});
    };
    // Connected after the window's own handlers, so these run once the
    // gallery and the viewer have taken the picture.
    QObject::connect(&app, &Application::openGallery, gallery, [file, loader, viewer, reportViewer](const QString &path) {
        appendProbeLine(file, {QStringLiteral("received"), QFileInfo(path).absoluteFilePath()});
        // A picture the loader already holds is reported here, without waiting for an imageLoaded
        // signal.
        if (viewer && viewer->currentPath() == path && !loader->cachedImage(path).isNull())
            reportViewer();
    });
    QObject::connect(loader, &ImageManager::imageLoaded, gallery, [viewer, reportViewer](const QImage &, const QString &path) {
        // The loader may finish other pictures too; only the one the viewer is on counts.
        if (viewer && viewer->currentPath() == path)
            reportViewer();
    });
}
