/*
 * Serves raster icons, keeping one QIcon per visual state that gathers the scales found for it.
 * The constructor loads them all, and pixmap() paints the one asked for onto a transparent pixmap,
 * tints it if wanted and caches the result. If no scale of the main picture can be read, the icon
 * stays without path and size and is invalid.
 */
#include "uilib/icons/ciconstandard.h"

#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QMap>
#include <QPainter>

#include "uilib/cache/cresourcecache.h"
#include "uilib/icons/iconsupport_p.h"
#include "uilib/paint/paintprimitives.h"

namespace {

// Every scale of one picture that can be read.
QIcon loadScales(const QString &path)
{
    static const char *const scales[] = {"", "@125", "@150", "@175", "@200", "@2x"};
    QIcon icon;
    for (const char *scale : scales) {
        QImageReader reader(iconVariantPath(path, QLatin1String(scale)));
        // Applies the orientation stored in the image file, and has to be set before read().
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        // A scale that is missing or unreadable gives a null image and is passed over, so the icon
        // is null only if none could be read.
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal, QIcon::Off);
    }
    return icon;
}

struct Variant
{
    int state;
    const char *suffix;
    int fallback;
};

// Rows are handled in order, and a fallback must already be stored when it is needed; that is why
// Checked comes after Pressed and before the states that use it.
const Variant variants[] = {
    {CIcon::Hovered, "High", CIcon::Normal},
    {CIcon::Pressed, "Press", CIcon::Normal},
    {CIcon::Disabled, "Off", CIcon::Normal},
    {CIcon::Checked, "Checked", CIcon::Pressed},
    {CIcon::CheckedHovered, "CheckedHigh", CIcon::Checked},
    {CIcon::CheckedPressed, "CheckedPress", CIcon::Checked},
    {CIcon::CheckedDisabled, "CheckedOff", CIcon::Checked},
};

} // namespace

struct CIconStandard::Private
{
    QMap<int, QIcon> icons;
};

CIconStandard::CIconStandard(const QString &path)
    : d(new Private)
{
    const QIcon normal = loadScales(path);
    if (normal.isNull())
        return;
    d->icons.insert(Normal, normal);
    const QList<QSize> sizes = normal.availableSizes();
    // The first available size serves as the natural size, used when a caller passes an invalid
    // one.
    setSize(sizes.isEmpty() ? QSize(-1, -1) : sizes.first());
    setPath(path);
    for (const Variant &v : variants) {
        const QString variant = iconVariantPath(path, QLatin1String(v.suffix));
        // A variant file that exists is used even when it cannot be read.
        d->icons.insert(v.state, QFile::exists(variant) ? loadScales(variant) : d->icons.value(v.fallback));
    }
}

CIconStandard::~CIconStandard() = default;

bool CIconStandard::isValid() const
{
    return d->icons.contains(Normal);
}

QPixmap CIconStandard::pixmap(double devicePixelRatio, const QSize &size, const QColor &tint, int state) const
{
    if (!isValid())
        return QPixmap();
    const QSize s = size.isValid() ? size : this->size();
    const QSize device(qRound(s.width() * devicePixelRatio), qRound(s.height() * devicePixelRatio));
    if (!device.isValid())
        return QPixmap();

    CResourceCache *cache = path().isEmpty() ? nullptr : iconCache();
    QString key;
    if (!path().isEmpty()) {
        // The tint's alpha is not part of the key because it has no effect on the picture: tints
        // that differ only in alpha share an entry.
        key = QStringLiteral("CIcon-%1-%2-%3-%4-%5-%6)")
                  .arg(path(), tint.isValid() ? tint.name() : QStringLiteral("original"),
                       QString::number(devicePixelRatio, 'g', 6))
                  .arg(device.width())
                  .arg(device.height())
                  .arg(state);
        QPixmap cached;
        if (cache && cache->find(key, &cached))
            return cached;
    }

    const auto it = d->icons.constFind(state);
    // A null icon is stored for a variant file that exists but cannot be read; that state then
    // gives a null pixmap, not the fallback.
    if (it == d->icons.constEnd() || it->isNull())
        return QPixmap();
    QPixmap result = makeFilledPixmap(s, devicePixelRatio, Qt::transparent);
    {
        // The extra scope ends the painter before the pixmap is converted or cached below.
        QPainter painter(&result);
        // Mode and state stay Normal and Off because each visual state has its own QIcon, filled
        // under just that pair.
        it->paint(&painter, QRect(QPoint(0, 0), s), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    }
    if (tint.isValid()) {
        // The tint's alpha is not applied to raster pictures.
        QImage image = result.toImage();
        tintImage(image, tint);
        result = QPixmap::fromImage(image);
    }
    // Covers both ways here, as the tinted pixmap was newly made from an image.
    result.setDevicePixelRatio(devicePixelRatio);
    // A null result is not stored, so the next request tries again.
    if (cache && !result.isNull())
        cache->insert(key, result);
    return result;
}
