#pragma once

#include "app/imageanimation.h"
#include "pages/gallery/loader/taskpreview.h"

#include <QImage>
#include <QObject>
#include <QScopedPointer>
#include <QSize>
#include <QString>
#include <QStringList>

class FileIdentity;

// The gallery's background loader: decodes thumbnails, viewer pictures and
// animation frames on a pool of its own, keeps them in caches by path and
// announces each result on the GUI thread after caching it. A request for a
// path whose task of that kind is still pending is dropped. A result stands
// for the file as it was when its decode was asked for (its identity): one
// of a file that has changed since is neither announced nor handed out, and
// the file is decoded again.
// A thumbnail may come twice: the file's own small picture first, then its
// decode.
class ImageManager : public QObject
{
    Q_OBJECT
public:
    explicit ImageManager(QObject *parent = nullptr);
    ~ImageManager() override;

    // The thumbnail fits size. The file's own small picture stands for it
    // when it covers cover (the cell shown; invalid: size itself), else it
    // is announced first and the decode follows.
    void requestPreview(const QString &path, const QSize &size, const QSize &cover = QSize());
    void requestImage(const QString &path);
    void requestAnimation(const QString &path);
    // The file changed on disk (it was turned): a fresh picture and thumbnail
    // are decoded. A decode of the old file still running is superseded, its
    // result neither cached nor announced.
    void reload(const QString &path, const QSize &previewSize);
    // Queued thumbnail tasks of these paths run before the other queued
    // ones, in this order; the latest call goes first. A decode that only
    // refines a file's own picture waits for those of cells that show no
    // picture yet.
    void promotePreviews(const QStringList &paths);
    // Queued thumbnail tasks of these paths are dropped unrun, so that a
    // grid scrolled past them does not wait for their decodes; a running
    // one finishes as usual.
    void cancelPreviews(const QStringList &paths);

    // Null (or empty) when nothing is cached for the file as it is now, also
    // for a file that failed to decode. identity, when given, gets the
    // identity of the file the result was decoded from.
    QImage cachedPreview(const QString &path, FileIdentity *identity = nullptr) const;
    // Whether the path's latest thumbnail is the file's own small picture
    // rather than a decode.
    bool isOwnPicture(const QString &path) const;
    QImage cachedImage(const QString &path, FileIdentity *identity = nullptr) const;
    ImageAnimation cachedAnimation(const QString &path, FileIdentity *identity = nullptr) const;

    // Upper bounds of the three caches in bytes of pixel data; the least
    // recently used entries go first.
    void setCacheLimits(qint64 previewBytes, qint64 imageBytes, qint64 animationBytes);

signals:
    void previewLoaded(const QImage &image, const QString &path);
    void imageLoaded(const QImage &image, const QString &path);
    void animationLoaded(const ImageAnimation &animation, const QString &path);

private:
    void onPreviewFinished(const QImage &image, const QString &path, TaskPreview::Result result);
    void onImageFinished(const QImage &image, const QString &path);
    void onAnimationFinished(const ImageAnimation &animation, const QString &path);

    class Private;
    QScopedPointer<Private> d;
};
