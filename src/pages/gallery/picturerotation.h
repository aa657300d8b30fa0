#pragma once

#include <QImageIOHandler>
#include <QString>

// Turns a picture file on disk a quarter to the left or right.
class PictureRotation
{
public:
    // Turns the picture as the user sees it (its stored orientation
    // applied) and replaces the file atomically in its own folder. A JPEG is
    // turned without loss where its size allows, else encoded again at high
    // quality; either way its metadata stays, with the orientation normal.
    // On any failure the file is left as it was.
    static bool rotateFile(const QString &path, QImageIOHandler::Transformation transformation);
    // Whether the file's format is one the gallery turns.
    static bool canRotate(const QString &path);
};
