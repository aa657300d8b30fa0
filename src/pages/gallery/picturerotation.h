#pragma once

#include <QImageIOHandler>
#include <QString>

// Turns a picture file on disk a quarter to the left or right.
class PictureRotation
{
public:
    // Reads the picture upright (its stored orientation applied), turns it
    // and replaces the file atomically in its own folder at high quality.
    // On any failure the file is left as it was.
    static bool rotateFile(const QString &path, QImageIOHandler::Transformation transformation);
    // Whether the file's format is one the gallery turns.
    static bool canRotate(const QString &path);
};
