#include "pages/gallery/picturerotation.h"

#include "app/imagefilereader.h"
#include "app/imagefilewriter.h"

#include <QImageWriter>
#include <QTransform>

bool PictureRotation::rotateFile(const QString &path, QImageIOHandler::Transformation transformation)
{
    int degrees = 0;
    if (transformation == QImageIOHandler::TransformationRotate90)
        degrees = 90;
    else if (transformation == QImageIOHandler::TransformationRotate270)
        degrees = 270;
    else
        return false;

    const QImage picture = ImageFileReader::read(path);
    if (picture.isNull())
        return false;
    QString error;
    return ImageFileWriter::write(picture.transformed(QTransform().rotate(degrees)), path, nullptr, 95, &error);
}

bool PictureRotation::canRotate(const QString &path)
{
    return QImageWriter(path).supportsOption(QImageIOHandler::ImageTransformation);
}
