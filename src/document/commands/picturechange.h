#pragma once

#include <QSharedDataPointer>

class QImage;
class QRect;

// What an edit did to a picture, as the history keeps it. While the edit is
// done only the picture before is kept, and while it is undone only the
// picture after: the other one is the picture shown. Two pictures of one size
// that differ only inside a box of less than half the picture keep just the
// box's pixels, each in its own picture's format; other pairs keep the whole
// picture. The formats may differ where the one before, taken in the format
// after and back, comes back as it was outside the box.
class PictureChange
{
public:
    PictureChange();
    // The edit as just made: after is the picture shown.
    PictureChange(const QImage &before, const QImage &after);
    PictureChange(const PictureChange &other);
    PictureChange &operator=(const PictureChange &other);
    ~PictureChange();

    // The picture before the edit, made from the picture after it, which is
    // the one shown; what redo needs of it is kept. A box is pasted into a
    // copy: the picture shown may be shared. A box is pasted only onto the
    // very picture it belongs to, pixel for pixel (a fingerprint of each whole
    // picture is kept): null, with a warning, when the picture shown is
    // another one, and when there is no memory for the copy. The picture
    // shown is given back when it already is the one before.
    QImage undo(const QImage &shown);
    // The picture after the edit, made as undo's from the picture before it,
    // shown again; the picture shown when it already is the one after. Null
    // without an undo before it, or on another picture.
    QImage redo(const QImage &shown);

    bool isPartial() const;
    // The box kept, empty when nothing changed; the whole picture when kept whole.
    QRect rect() const;

    // The box of the pixels in which two pictures of one size differ, the one
    // before taken in the format of the one after; with another format it
    // also holds the pixels that format does not give back as they were.
    // Empty when they are alike or cannot be compared byte by byte.
    static QRect changedRect(const QImage &before, const QImage &after);

private:
    class Private;
    QSharedDataPointer<Private> d;
};
