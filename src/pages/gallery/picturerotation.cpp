#include "pages/gallery/picturerotation.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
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

    QImage picture;
    {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        picture = reader.read();
    }
    if (picture.isNull())
        return false;
    picture = picture.transformed(QTransform().rotate(degrees));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, QFileInfo(path).suffix().toLatin1());
    writer.setQuality(95);
    if (!writer.write(picture)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool PictureRotation::canRotate(const QString &path)
{
    return QImageWriter(path).supportsOption(QImageIOHandler::ImageTransformation);
}
