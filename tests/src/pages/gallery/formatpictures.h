#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Picture files of the formats phones, cameras, scanners and the web give,
// made by the tests themselves: HEIC and AVIF through libheif, PSD and DNG
// written by hand, the rest through Qt's writers.
namespace FormatPictures {

// A picture whose four quarters differ (red, green / blue, yellow, top row
// first): every turn and mirror of it tells itself apart.
QImage quarters(const QSize &size);

// The colours at the centres of the picture's four quarters, top row first.
QList<QColor> quarterColours(const QImage &image);
// The same colours, allowing for lossy codecs.
bool sameColours(const QList<QColor> &a, const QList<QColor> &b);

// A HEIC, or an AVIF for the suffix "avif", of the stored picture whose
// container turns it by the orientation (1 to 8, EXIF's numbering; libheif
// writes it as rotation and mirror boxes and gives the size turned), with an
// EXIF block carrying exifOrientation beside when that is not 0: phones
// write both.
bool writeHeif(const QString &path, const QImage &stored, int orientation = 1, int exifOrientation = 0);

// An uncompressed 8-bit RGB PSD.
bool writePsd(const QString &path, const QImage &image);

// A DNG of linear RGB samples (16 bits, uncompressed) carrying the TIFF
// orientation (1 to 8), as a camera's raw file with the picture processed.
bool writeDng(const QString &path, const QImage &stored, int orientation = 1);

// Writes the picture in the format of the path's suffix: heic, avif, psd and
// dng as above, the others through QImageWriter.
bool write(const QString &path, const QImage &image);

} // namespace FormatPictures
