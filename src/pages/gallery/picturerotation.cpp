#include "pages/gallery/picturerotation.h"

#include "app/imagefilereader.h"
#include "app/imagefilewriter.h"
#include "pages/gallery/losslessjpegturn.h"
#include "pages/gallery/picturemetadata.h"
#include "tools/filereplacement.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTransform>

namespace {

// Qt's order: mirror, flip, then the quarter turn right.
QTransform matrixOf(QImageIOHandler::Transformations transformation)
{
    QTransform matrix;
    if (transformation & QImageIOHandler::TransformationMirror)
        matrix *= QTransform::fromScale(-1, 1);
    if (transformation & QImageIOHandler::TransformationFlip)
        matrix *= QTransform::fromScale(1, -1);
    if (transformation & QImageIOHandler::TransformationRotate90)
        matrix *= QTransform().rotate(90);
    return matrix;
}

// The one transformation that does first, then second.
QImageIOHandler::Transformations combined(QImageIOHandler::Transformations first,
                                          QImageIOHandler::Transformations second)
{
    const QTransform wanted = matrixOf(first) * matrixOf(second);
    for (int candidate = 0; candidate < 8; ++candidate) {
        const auto transformation = QImageIOHandler::Transformations(candidate);
        if (matrixOf(transformation) == wanted)
            return transformation;
    }
    return QImageIOHandler::TransformationNone;
}

// The picture as the user sees it, turned and encoded again as today's
// writers do, in the format the file's name gives.
QByteArray reencoded(const QString &path, QImageIOHandler::Transformation turn)
{
    const QImage picture = ImageFileReader::read(path);
    if (picture.isNull())
        return QByteArray();
    const int degrees = turn == QImageIOHandler::TransformationRotate90 ? 90 : 270;
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, ImageFileWriter::formatFor(path, nullptr));
    writer.setQuality(95);
    if (!writer.write(picture.transformed(QTransform().rotate(degrees))))
        return QByteArray();
    return encoded;
}

bool replaceContent(const QString &path, const QByteArray &content)
{
    return FileReplacement::write(path, content);
}

} // namespace

bool PictureRotation::rotateFile(const QString &path, QImageIOHandler::Transformation transformation)
{
    if (transformation != QImageIOHandler::TransformationRotate90
        && transformation != QImageIOHandler::TransformationRotate270)
        return false;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray original = file.readAll();
    file.close();

    QByteArray turned;
    QBuffer content;
    content.setData(original);
    QImageReader reader(&content);
    if (reader.format() == "jpeg") {
        // The pixels as stored, turned to how the user sees them, then once more.
        turned = LosslessJpegTurn::transformed(original, combined(reader.transformation(), transformation));
    }
    if (turned.isEmpty())
        turned = reencoded(path, transformation);
    if (turned.isEmpty())
        return false;
    if (!PictureMetadata::carryOverUpright(original, &turned))
        return false;
    return replaceContent(path, turned);
}

bool PictureRotation::canRotate(const QString &path)
{
    return QImageWriter(path).supportsOption(QImageIOHandler::ImageTransformation);
}
