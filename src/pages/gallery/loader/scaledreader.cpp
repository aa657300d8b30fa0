/*
 * Translates between a picture's stored size and the size it is delivered in, swapping width and
 * height when the reader's automatic transform will turn it a quarter.
 */
#include "pages/gallery/loader/scaledreader.h"

#include "app/heifpicturereader.h"
#include "app/imagefilereader.h"

#include <QImageIOHandler>
#include <QImageReader>

namespace {

bool turnsSideways(QImageReader &reader)
{
    // Both quarter turns and their mirrored forms contain the Rotate90 bit, so this one test
    // covers all four; without auto transform the picture is delivered as stored.
    return reader.autoTransform() && (reader.transformation() & QImageIOHandler::TransformationRotate90);
}

} // namespace

namespace ScaledReader {

QSize uprightSize(QImageReader &reader)
{
    const QSize stored = reader.size();
    if (!stored.isValid())
        return stored;
    return turnsSideways(reader) ? stored.transposed() : stored;
}

QSize uprightSize(const QString &path)
{
    if (HeifPictureReader::reads(path)) {
        const HeifPictureReader heif(path);
        // A picture past the limit is not decoded for its size.
        return ImageFileReader::withinPixelLimit(heif.claimedSize()) ? heif.size() : heif.claimedSize();
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return uprightSize(reader);
}

void setUprightScaledSize(QImageReader &reader, const QSize &size)
{
    reader.setScaledSize(turnsSideways(reader) ? size.transposed() : size);
}

} // namespace ScaledReader
