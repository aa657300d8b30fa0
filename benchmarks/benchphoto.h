#pragma once

// The photo the benchmarks open, as a JPEG file, the bare decode they
// measure opening against, and the open they measure.

#include "canvas/graphicsviewzoom.h"
#include "canvas/workplaceview.h"
#include "document/document.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <turbojpeg.h>

#include <cstdint>
#include <random>

// 6000 x 4000, q92: gradients under a camera sensor's grain, each channel's
// of its own, so the file is as large as a camera's (about 12 MB) and takes
// as long to decode: a smooth picture compresses to a third of that and
// decodes in two thirds of the time. Another variant puts the disc
// elsewhere in another colour.
inline bool writePhotoJpeg(const QString &path, int variant = 0)
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    std::mt19937 random(24 + variant);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t grain = random();
            const int r = int(grain % 48);
            const int g = int((grain >> 8) % 48);
            const int b = int((grain >> 16) % 48);
            line[x] = qRgb(24 + x * 180 / 6000 + r, 40 + y * 150 / 4000 + g, 100 + (x + y) * 60 / 10000 + b);
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(variant == 0 ? QColor(230, 140, 30) : QColor(40, 170, 90));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(3000 + variant * 1200, 2000), 1100, 1100);
    painter.end();
    return image.save(path, "JPEG", 92);
}

// The reference: the file's bytes decoded by TurboJPEG into a fresh picture.
inline QImage bareDecode(const QString &path)
{
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    tjhandle handle = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    QImage image;
    if (tjDecompressHeader3(handle, data, bytes.size(), &width, &height, &subsampling, &colorspace) == 0) {
        image = QImage(width, height, QImage::Format_RGB32);
        if (tjDecompress2(handle, data, bytes.size(), image.bits(), width, image.bytesPerLine(), height, TJPF_BGRX,
                          0) != 0)
            image = QImage();
    }
    tjDestroy(handle);
    return image;
}

// Opening the file into the document and painting the first frame at fit to
// window.
inline void openAndPaint(const QString &path, Document *document, GraphicsViewZoom *zoom, WorkplaceView *view)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    document->openImage(path, picture, false);
    zoom->fitToView();
    view->viewport()->repaint();
}
