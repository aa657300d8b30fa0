#include "document/filterpresets.h"

#include "document/graphicsobject.h"
#include "document/imagesettings.h"

#include <QImage>

namespace {

// The filter panel's groups (FilterWidget::Flag), as bits of "Category".
enum Category {
    Popular = 1,
    Color = 4,
    Textures = 8,
    Creative = 16,
    Classic = 32,
};

const QSize PreviewSize(260, 146);
// How many source pixels a side the smooth pass averages into each of the
// preview's pixels at most.
constexpr int ThinFactor = 4;

const QLatin1String KeyImageSettings("ImageSettings");
const QLatin1String KeyPercent("Percent");
const QLatin1String KeyTexture("Texture");
const QLatin1String KeyTextureSettings("TextureSettings");
const QLatin1String KeyShaderName("Shader_Name");
const QLatin1String KeyCategory("Category");
const QLatin1String KeyImage("Image");

GraphicsObject *correction(const char *name, const ImageSettings &settings, int category)
{
    auto *preset = new GraphicsObject(GraphicsObject::Filter, QString::fromLatin1(name), nullptr);
    preset->setValue(KeyImageSettings, settings.toVariant());
    preset->setValue(KeyCategory, category);
    return preset;
}

GraphicsObject *effect(const char *name, const char *program, int category)
{
    auto *preset = new GraphicsObject(GraphicsObject::Filter, QString::fromLatin1(name), nullptr);
    preset->setValue(KeyShaderName, QString::fromLatin1(program));
    preset->setValue(KeyCategory, category);
    return preset;
}

} // namespace

struct FilterPresets::Private
{
    QList<GraphicsObject *> filters;
};

FilterPresets::FilterPresets()
    : d(new Private)
{
}

FilterPresets::~FilterPresets()
{
    qDeleteAll(d->filters);
}

void FilterPresets::create()
{
    if (!d->filters.isEmpty())
        return;

    QList<GraphicsObject *> created;
    created << correction("Saturation", ImageSettings(0, 0, 1, 0, 0, 0.1f, -0.1f), Color);
    created << correction("Black and white", ImageSettings(0, 0, -1, 0, 0, 0, 0), Popular | Color | Classic);
    created << correction("Low contrast", ImageSettings(0, -1, 0, 0, 0, 0, 0), Color);
    created << correction("Frosty", ImageSettings(0, 0, 0, -0.5f, 0, 0, 0), Color);
    created << correction("Hot", ImageSettings(0, 0, 0.1f, 0.5f, 0.1f, 0, 0), Popular | Color);

    auto *rusty = new GraphicsObject(GraphicsObject::Filter, QStringLiteral("Rusty"), nullptr);
    rusty->setValue(KeyImageSettings, ImageSettings(0, 0, 0.1f, 0.1f, 0, -0.1f, 0).toVariant());
    rusty->setValue(KeyPercent, 0.3);
    rusty->setValue(KeyTexture, QImage(QStringLiteral(":/filter/filter.png")));
    rusty->setValue(KeyTextureSettings, ImageSettings(0.8f, 0, 0, 0, 0, 0, 0.8f).toVariant());
    rusty->setValue(KeyCategory, int(Popular | Textures));
    created << rusty;

    created << effect("Pixelate", "pixelate", Creative);
    created << effect("Water color", "water_color", Popular | Creative);
    created << effect("Old Movies", "old_movies", Popular | Creative);
    created << effect("Fish Eye", "fish_eye", Creative);

    // The panel's order: Black and white, Rusty, Saturation, Low contrast, Hot,
    // Frosty, Fish Eye, Water color, Old Movies, Pixelate.
    for (int index : { 1, 5, 0, 2, 4, 3, 9, 7, 8, 6 })
        d->filters << created.at(index);
}

QList<GraphicsObject *> FilterPresets::filters() const
{
    return d->filters;
}

QImage FilterPresets::preview(const QImage &picture)
{
    if (picture.isNull())
        return QImage();
    // A photo many times the preview's size is first thinned to a few times
    // that size: the smooth pass then averages a small picture, not the
    // whole photo, each time the picture changes under an open panel.
    const QSize size = picture.size().scaled(PreviewSize, Qt::KeepAspectRatioByExpanding);
    const QSize thin = size * ThinFactor;
    QImage source = picture;
    if (picture.width() >= 2 * thin.width() && picture.height() >= 2 * thin.height())
        source = picture.scaled(thin, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QImage scaled = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.size() == PreviewSize)
        return scaled;
    QRect cut(QPoint(), PreviewSize);
    cut.moveCenter(scaled.rect().center());
    return scaled.copy(cut);
}

QSize FilterPresets::previewSize()
{
    return PreviewSize;
}

void FilterPresets::updatePreviews(const GraphicsObject *root)
{
    if (!root)
        return;
    const QImage image = preview(qvariant_cast<QImage>(root->value(KeyImage)));
    for (GraphicsObject *preset : qAsConst(d->filters))
        preset->setValue(KeyImage, image);
}
