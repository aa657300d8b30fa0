#pragma once

#include <QByteArray>
#include <QString>

class QImage;

namespace ImageFileWriter {

// The given format, else the one the file name's suffix names; lower case.
QByteArray formatFor(const QString &path, const char *format);
// Whether Qt has a writer for the format on this system.
bool canWrite(const QByteArray &format);
// Whether a save over the picture file at path goes to a new file instead:
// for every format but BMP, JPEG and PNG, whose writer (HEIC, WebP, TIFF,
// ...) would drop the metadata, or which has none (GIF).
bool savesAsNewFile(const QString &path);
// Encodes into a temporary file beside the target and replaces the target
// only once everything is on disk, so a failed write leaves what was there.
// A format without transparency gets the picture with its alpha dropped.
// False on failure, with the reason in errorString.
bool write(const QImage &image, const QString &path, const char *format, int quality, QString *errorString);
// As write, over the JPEG or PNG picture file at path, whose metadata
// (camera, date taken, place, colour profile) the new picture keeps, with
// the orientation normal and the pixel sizes its own. Other formats, and a
// file whose metadata cannot be carried, get the picture alone; a BMP keeps
// the picture's transparency.
bool writeKeepingMetadata(const QImage &image, const QString &path, const char *format, int quality,
                          QString *errorString);

} // namespace ImageFileWriter
