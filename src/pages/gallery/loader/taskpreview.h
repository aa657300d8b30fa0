#pragma once

#include <QImage>
#include <QObject>
#include <QRunnable>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>

// Makes a thumbnail that fits the requested size, on a pool thread: from
// the file's own small picture where it carries one, or by a scaled decode. The pool deletes the task there; the destructor hands the result
// over.
class TaskPreview : public QObject, public QRunnable
{
    Q_OBJECT
public:
    enum Stage {
        // The file's own picture only.
        OwnPictureFirst,
        DecodeOnly,
    };
    Q_ENUM(Stage)
    enum Result {
        Decoded,
        // The file's own picture, large enough for the cell.
        OwnPicture,
        // The file's own picture, smaller than the cell: a decode is to follow.
        StandIn,
        // The file carries none (or it is no picture): a decode is to follow.
        NoOwnPicture,
    };
    Q_ENUM(Result)

    // cover: the size the cell shows, which the file's own picture must
    // cover to stand for the decode.
    TaskPreview(const QString &path, const QSize &size, const QSize &cover, Stage stage);
    ~TaskPreview() override;

    void run() override;

    Stage stage() const;
    // Set as the pool begins the task, and kept by its requester past the
    // task's end: a task begun is deleted on the pool's thread, and the
    // address the requester holds may then name a task made since.
    std::shared_ptr<const std::atomic_bool> started() const;

signals:
    void finish(const QImage &image, const QString &path, TaskPreview::Result result);

private:
    QImage m_result;
    QString m_path;
    QSize m_size;
    QSize m_cover;
    Stage m_stage;
    Result m_kind = Decoded;
    std::shared_ptr<std::atomic_bool> m_started;
};
