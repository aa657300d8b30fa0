#pragma once

#include <QImage>
#include <QObject>
#include <QRunnable>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>

// Decodes a thumbnail that fits the requested size, on a pool thread. The
// pool deletes the task there; the destructor hands the result over.
class TaskPreview : public QObject, public QRunnable
{
    Q_OBJECT
public:
    TaskPreview(const QString &path, const QSize &size);
    ~TaskPreview() override;

    void run() override;

    // Set as the pool begins the task, and kept by its requester past the
    // task's end: a task begun is deleted on the pool's thread, and the
    // address the requester holds may then name a task made since.
    std::shared_ptr<const std::atomic_bool> started() const;

signals:
    void finish(const QImage &image, const QString &path);

private:
    QImage m_result;
    QString m_path;
    QSize m_size;
    std::shared_ptr<std::atomic_bool> m_started;
};
