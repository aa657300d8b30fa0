#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

// The primary picture of an AVIF file through libheif, turned and mirrored
// by the boxes its container carries for that. An EXIF orientation beside
// them is left alone: the container's turn is the one. Any thread.
class HeifPictureReader
{
public:
    // Whether the file is a still AVIF whose size the image format plug-in
    // tells otherwise than libheif: a file that gives its picture's size
    // already turned, as libheif's own writer does, is told and decoded by
    // the plug-in turned once more, its picture squeezed into that size.
    // Such files are read here rather than through QImageReader.
    static bool reads(const QString &path);

    explicit HeifPictureReader(const QString &path);
    ~HeifPictureReader();

    // The size the container claims, turned or not; invalid when the file
    // cannot be read. Known before a decode.
    QSize claimedSize() const;
    // The picture's size as shown, from its decode.
    QSize size() const;
    // The picture as shown, scaled to the size when one is given; null when
    // it cannot be decoded.
    QImage read(const QSize &scaled = QSize()) const;

private:
    QImage decoded() const;

    struct Private;
    std::unique_ptr<Private> d;
};
