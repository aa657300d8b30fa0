// Draws the program's title-bar icon from its drawing.
// Usage: appicon-generator <appicon.svg> <output folder>
// Writes appicon.png (24 x 24) and appicon@2x.png (48 x 48).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Exits with 2 for a wrong argument count and with 1 when the drawing cannot be read or a picture
// cannot be written. The pictures are saved in turn, so a failure at the second leaves the first
// on disk.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: appicon-generator <appicon.svg> <output folder>\n");
        return 2;
    }
    QSvgRenderer drawing(QString::fromLocal8Bit(argv[1]));
    if (!drawing.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const struct { int side; const char *name; } outputs[] = {{24, "appicon.png"}, {48, "appicon@2x.png"}};
    for (const auto &output : outputs) {
        QImage image(output.side, output.side, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so the transparent ground must be filled in before
        // drawing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Without a target rectangle the drawing is fitted to the painter's whole viewport, so it
        // fills 24 and 48 pixels alike.
        drawing.render(&painter);
        painter.end();
        const QString path = folder + QLatin1Char('/') + QLatin1String(output.name);
        if (!image.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
