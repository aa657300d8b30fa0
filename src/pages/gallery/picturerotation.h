#pragma once

#include <QImageIOHandler>
#include <QString>

// Turns a picture file on disk a quarter to the left or right.
class PictureRotation
{
public:
    // Turns the picture as the user sees it (its stored orientation
    // applied) and replaces the file atomically in its own folder. A JPEG
    // loses nothing: one that carries an orientation tag is turned by the
    // tag, one without has its coded blocks turned where they fill the
    // picture, else gets the tag; its metadata stays either way. Other
    // formats are encoded again in the format of their content. On any
    // failure the file is left as it was and error tells why.
    static bool rotateFile(const QString &path, QImageIOHandler::Transformation transformation,
                           QString *error = nullptr);
    // Whether the file's format is one the gallery turns.
    static bool canRotate(const QString &path);
};
