#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// Picture files for the gallery's tests, written by hand where Qt has no
// writer (GIF) or drops what the test needs (the EXIF orientation).
namespace TestPictures {

// Left half red, right half blue: which way a picture was turned shows.
QImage halves(const QSize &size);

// A diagonal sweep from the hue to its neighbour, for pictures that look like something.
QImage gradient(const QSize &size, int hue);

// Writes the picture in the format of the path's suffix.
bool write(const QString &path, const QImage &image, int quality = 90);
bool write(const QString &path, const QSize &size);

// A JPEG of the picture carrying the EXIF orientation (1 to 8).
bool writeOrientedJpeg(const QString &path, const QImage &image, int orientation);

// An animated GIF: one solid frame per colour (at most four colours), each
// shown for its delay in hundredths of a second.
bool writeGif(const QString &path, const QSize &size, const QList<QColor> &colours,
              const QList<int> &centiseconds);

// A valid all-black PNG of the size, one bit a pixel, written without ever
// holding its pixels: for sizes past what the program opens.
bool writeBlackPng(const QString &path, const QSize &size);

// Clearly red or blue, allowing for JPEG's losses.
bool isRed(const QColor &colour);
bool isBlue(const QColor &colour);

// The colour at the picture's centre of the upper (or lower) half.
QColor upperColour(const QImage &image);
QColor lowerColour(const QImage &image);

} // namespace TestPictures
