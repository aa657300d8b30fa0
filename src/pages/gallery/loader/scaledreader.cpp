#include "pages/gallery/loader/scaledreader.h"

#include <QImageIOHandler>
#include <QImageReader>

namespace {

bool turnsSideways(QImageReader &reader)
{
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

void setUprightScaledSize(QImageReader &reader, const QSize &size)
{
    reader.setScaledSize(turnsSideways(reader) ? size.transposed() : size);
}

} // namespace ScaledReader
