#pragma once

#include <QImage>
#include <QScopedPointer>

class OpenGLContext;

// The blurred copy of a picture that the blur brush paints with, made tile by
// tile where strokes reach, as the engine's blur of the whole picture would
// give it there. A map tells which tiles are made; a change of the picture
// takes back the tiles its pixels bear on.
class BlurTiles
{
public:
    explicit BlurTiles(float radius);
    ~BlurTiles();

    // Every tile is to be made again; the memory stays for the next picture.
    void invalidate();
    // The picture changed within changed: the tiles its blur reaches go.
    void invalidate(const QRect &changed);
    // Also gives the memory back.
    void clear();

    // Makes the tiles under area the copy lacks, from picture (the one the
    // copy is of). False when some could not be made.
    bool ensure(OpenGLContext *engine, const QImage &picture, const QRect &area);
    // The picture's size; only the tiles ensure made hold its blur.
    const QImage &image() const;

private:
    class Private;
    QScopedPointer<Private> d;
};
