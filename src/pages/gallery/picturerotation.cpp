#include "pages/gallery/picturerotation.h"

#include "app/imagefilereader.h"
#include "app/imagefilewriter.h"
#include "pages/gallery/losslessjpegturn.h"
#include "pages/gallery/picturemetadata.h"
#include "tools/filereplacement.h"

#include <QBuffer>
#include <QCoreApplication>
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

// The picture as the user sees it, turned and encoded again in the format of
// its content, whatever its name says. Only for formats other than JPEG.
QByteArray reencoded(const QByteArray &original, QImageIOHandler::Transformation turn)
{
    QBuffer source;
    source.setData(original);
    QImageReader reader(&source);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format();
    if (!ImageFileWriter::canWrite(format) || !ImageFileReader::withinPixelLimit(reader))
        return QByteArray();
    const QImage picture = reader.read();
    if (picture.isNull())
        return QByteArray();
    const int degrees = turn == QImageIOHandler::TransformationRotate90 ? 90 : 270;
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // At its best: the picture must not lose a little at every turn. PNG's
    // quality is its compression, where the default is the sound one.
    if (format != "png")
        writer.setQuality(100);
    if (!writer.write(picture.transformed(QTransform().rotate(degrees))))
        return QByteArray();
    return encoded;
}

// A JPEG is never encoded again. One that carries an orientation, as a
// camera's photo does, is turned by it: its stored pixels stay. One without
// has its blocks turned where they fill the picture both ways, else gets an
// orientation. Turned blocks shown through a turned orientation would decode
// to pixels a little off the ones shown before; kept apart, turns back to
// the start give back every pixel.
QByteArray turnedJpeg(const QByteArray &original, QImageIOHandler::Transformations stored,
                      QImageIOHandler::Transformation turn)
{
    if (!PictureMetadata::hasOrientation(original) && LosslessJpegTurn::fillsWholeBlocks(original)) {
        QByteArray turned = LosslessJpegTurn::transformed(original, turn);
        if (!turned.isEmpty())
            return PictureMetadata::carryOverUpright(original, &turned) ? turned : QByteArray();
    }
    QByteArray tagged = original;
    return PictureMetadata::setOrientation(&tagged, combined(stored, turn)) ? tagged : QByteArray();
}

// Why a picture could not be turned in memory: its content as the reader
// finds it, else the format the turn cannot write.
QString turnRefusal(const QByteArray &original)
{
    QBuffer content;
    content.setData(original);
    QImageReader reader(&content);
    if (reader.read().isNull())
        return reader.errorString();
    return QCoreApplication::translate("QImageWriter", "Unsupported image format");
}

bool turnFile(const QString &path, QImageIOHandler::Transformation transformation, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray original = file.readAll();
    file.close();

    QBuffer content;
    content.setData(original);
    QImageReader reader(&content);
    QByteArray turned;
    if (reader.format() == "jpeg") {
        turned = turnedJpeg(original, reader.transformation(), transformation);
    } else {
        turned = reencoded(original, transformation);
        if (!turned.isEmpty() && !PictureMetadata::carryOverUpright(original, &turned))
            turned.clear();
    }
    if (turned.isEmpty()) {
        *error = turnRefusal(original);
        return false;
    }
    return FileReplacement::write(path, turned, error);
}

} // namespace

bool PictureRotation::rotateFile(const QString &path, QImageIOHandler::Transformation transformation,
                                 QString *error)
{
    if (transformation != QImageIOHandler::TransformationRotate90
        && transformation != QImageIOHandler::TransformationRotate270)
        return false;
    QString reason;
    return turnFile(path, transformation, error ? error : &reason);
}

bool PictureRotation::canRotate(const QString &path)
{
    return QImageWriter(path).supportsOption(QImageIOHandler::ImageTransformation);
}
