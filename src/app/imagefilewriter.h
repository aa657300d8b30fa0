#pragma once

#include <QByteArray>
#include <QString>

class QImage;

namespace ImageFileWriter {

// The given format, else the one the file name's suffix names; lower case.
QByteArray formatFor(const QString &path, const char *format);
// Whether Qt has a writer for the format on this system.
bool canWrite(const QByteArray &format);
// Encodes into a temporary file beside the target and replaces the target
// only once everything is on disk, so a failed write leaves what was there.
// False on failure, with the reason in errorString.
bool write(const QImage &image, const QString &path, const char *format, int quality, QString *errorString);

} // namespace ImageFileWriter
