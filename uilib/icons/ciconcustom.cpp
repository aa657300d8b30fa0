/*
 * Renders SVG icons, with one renderer per visual state loaded once in the constructor. pixmap()
 * turns state, size, ratio and tint into a cache key and renders only when the cache has no match.
 * A main file that fails to load leaves the icon without renderers, path or size, which isValid()
 * reports.
 */
#include "uilib/icons/ciconcustom.h"

#include <QFile>
#include <QImage>
#include <QMap>
#include <QSharedPointer>
#include <QSvgRenderer>

#include "uilib/cache/cresourcecache.h"
#include "uilib/icons/iconsupport_p.h"
#include "uilib/icons/unitgridrender.h"
#include "uilib/paint/paintprimitives.h"

namespace {

QSharedPointer<QSvgRenderer> loadRenderer(const QString &path)
{
    if (!QFile::exists(path))
        return {};
    QSharedPointer<QSvgRenderer> renderer(new QSvgRenderer(path));
    // A file that parses but gives no default size is refused too, as the constructor takes the
    // icon's natural size from it.
    if (!renderer->isValid() || !renderer->defaultSize().isValid())
        return {};
    return renderer;
}

struct Variant
{
    int state;
    const char *suffix;
    int fallback;
};

// The order matters: a row may fall back only to a state stored before it. Checked uses Pressed,
// and the later checked states use Checked, so with only a "-pressed" file present all four
// checked states show the pressed picture.
const Variant variants[] = {
    {CIcon::Hovered, "-hover", CIcon::Normal},
    {CIcon::Pressed, "-pressed", CIcon::Normal},
    {CIcon::Disabled, "-disabled", CIcon::Normal},
    {CIcon::Checked, "-checked", CIcon::Pressed},
    {CIcon::CheckedHovered, "-checked-hover", CIcon::Checked},
    {CIcon::CheckedPressed, "-checked-pressed", CIcon::Checked},
    {CIcon::CheckedDisabled, "-checked-disabled", CIcon::Checked},
};

} // namespace

struct CIconCustom::Private
{
    QMap<int, QSharedPointer<QSvgRenderer>> renderers;
};

CIconCustom::CIconCustom(const QString &path)
    : d(new Private)
{
    const QSharedPointer<QSvgRenderer> normal = loadRenderer(path);
    if (!normal)
        return;
    d->renderers.insert(Normal, normal);
    setSize(normal->defaultSize());
    setPath(path);
    for (const Variant &v : variants) {
        QSharedPointer<QSvgRenderer> renderer = loadRenderer(iconVariantPath(path, QLatin1String(v.suffix)));
        // Missing variants share the fallback's renderer through the shared pointer instead of
        // loading it again.
        d->renderers.insert(v.state, renderer ? renderer : d->renderers.value(v.fallback));
    }
}

CIconCustom::~CIconCustom() = default;

bool CIconCustom::isValid() const
{
    return d->renderers.contains(Normal);
}

QPixmap CIconCustom::pixmap(double devicePixelRatio, const QSize &size, const QColor &tint, int state) const
{
    if (!isValid())
        return QPixmap();
    const QSize s = size.isValid() ? size : this->size();
    // Logical size becomes device pixels here: 16 at ratio 1.25 gives 20.
    const QSize device(qRound(s.width() * devicePixelRatio), qRound(s.height() * devicePixelRatio));
    if (!device.isValid())
        return QPixmap();

    CResourceCache *cache = path().isEmpty() ? nullptr : iconCache();
    QString key;
    if (!path().isEmpty()) {
        const QString original = QStringLiteral("original");
        // The key must name everything that changes the pixels. QColor::name() leaves out alpha,
        // so alpha has its own part.
        key = QStringLiteral("CIcon-%1-%2-%3-%4-%5-%6-%7)")
                  .arg(path(), tint.isValid() ? tint.name() : original,
                       tint.isValid() ? QString::number(tint.alpha()) : original,
                       QString::number(devicePixelRatio, 'g', 6))
                  .arg(device.width())
                  .arg(device.height())
                  .arg(state);
        QPixmap cached;
        if (cache && cache->find(key, &cached))
            return cached;
    }

    // The state is looked up whole, so a combination of state flags finds no renderer and gives a
    // null pixmap.
    const QSharedPointer<QSvgRenderer> renderer = d->renderers.value(state);
    if (!renderer)
        return QPixmap();
    // The tint's alpha goes in as the rendering opacity; its colour is applied afterwards.
    QImage image = renderOnUnitGrid(renderer.data(), device, tint.isValid() ? tint.alphaF() : 1.0);
    if (tint.isValid())
        tintImage(image, tint);
    QPixmap result = QPixmap::fromImage(image);
    // Set before the insert so that a cached copy carries the ratio as well.
    result.setDevicePixelRatio(devicePixelRatio);
    if (cache && !result.isNull())
        cache->insert(key, result);
    return result;
}
