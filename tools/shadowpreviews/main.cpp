// Draws the three shadow-kind pictures of the shadow selector.
// Usage: shadow-previews-generator <output folder>
// Writes soft.png, standard.png and retro.png, each also at twice the size
// (name@2x.png): a white card with the shadow of that kind (blur radius 16, 8
// and 0).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

#include "uilib/paint/blurimage_p.h"

namespace {

const QSize ShownSize(64, 48);
const QRectF Card(14, 8, 34, 26);

QImage preview(int blurRadius, int scale)
{
    const QSize size = ShownSize * scale;
    QImage shadow(size, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter p(&shadow);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 110));
        p.drawRoundedRect(Card.translated(4, 4), 3, 3);
    }
    if (blurRadius > 0)
        qt_blurImage(shadow, blurRadius * scale, true);

    QImage result = shadow;
    QPainter p(&result);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.setPen(QPen(QColor(0xd0, 0xd0, 0xd0), 0.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(Card, 3, 3);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const struct { const char *name; int radius; } kinds[] = {{"soft", 16}, {"standard", 8}, {"retro", 0}};
    for (const auto &kind : kinds) {
        for (int scale : {1, 2}) {
            const QString path = folder + QLatin1Char('/') + QLatin1String(kind.name)
                + QLatin1String(scale == 1 ? ".png" : "@2x.png");
            if (!preview(kind.radius, scale).save(path)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
