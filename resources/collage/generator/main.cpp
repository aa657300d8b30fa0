// Writes the collage previews and pictures into the resource folder given as
// the first argument (by default the one in the source tree). Run it by hand
// after changing a template and commit what it writes.
#include "collagepictures.h"
#include "collagepreview.h"

#include "app/collagecatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QTextStream>

namespace {

constexpr int kPreviewSide = 160;

// Reports the written path on stdout or the failure on stderr, and leaves it to the caller to go
// on.
bool save(const QImage &image, const QDir &dir, const QString &name)
{
    const QString path = QDir::cleanPath(dir.filePath(name));
    if (!image.save(path, "PNG")) {
        QTextStream(stderr) << "cannot write " << path << '\n';
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}

// Records name their pictures by resource path; only the last part is kept, to name the file in
// the output folder.
QString fileName(const QString &resource)
{
    return QFileInfo(resource).fileName();
}

} // namespace

int main(int argc, char **argv)
{
    // A core application is enough: the pictures are painted into QImage and contain no text.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QDir out(args.size() > 1 ? args.at(1) : QStringLiteral(COLLAGE_RESOURCE_DIR));
    // Creates the output folder too when it is missing; an existing one is no error.
    if (!out.mkpath(QStringLiteral("preview"))) {
        QTextStream(stderr) << "cannot create " << out.filePath(QStringLiteral("preview")) << '\n';
        return 1;
    }

    const QList<Collage::Setting> settings = CollageCatalogue::collageSettings();
    QHash<QString, QImage> pictures;
    // The pictures have to be complete before the previews, which draw them from this hash. The
    // tape's size is rounded as the preview rounds its rectangle, so both agree.
    for (const Collage::Setting &s : settings) {
        const QString base = QFileInfo(s.preview).baseName();
        if (base == QLatin1String("collage_11"))
            pictures.insert(s.foregroundImage, CollagePictures::tape(s.foregroundRect.toRect().size()));
        else if (base == QLatin1String("collage_12"))
            pictures.insert(s.backgroundImage, CollagePictures::post(s));
        else if (base == QLatin1String("collage_13"))
            pictures.insert(s.foregroundImage, CollagePictures::posts(s));
    }

    bool ok = true;
    // save() stands before `&& ok`, so one failure does not stop the remaining files from being
    // written.
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
        ok = save(it.value(), out, fileName(it.key())) && ok;

    const QDir previews(out.filePath(QStringLiteral("preview")));
    for (const Collage::Setting &s : settings) {
        // Only previews from this resource folder are generated.
        if (!s.preview.startsWith(QLatin1String(":/collage/preview/")))
            continue;
        ok = save(CollagePreview::render(s, pictures, kPreviewSide), previews, fileName(s.preview)) && ok;
    }
    return ok ? 0 : 1;
}
