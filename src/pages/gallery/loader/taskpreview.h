#pragma once

#include <QImage>
#include <QObject>
#include <QRunnable>
#include <QSize>
#include <QString>

// Decodes a thumbnail that fits the requested size, on a pool thread. The
// pool deletes the task there; the destructor hands the result over.
class TaskPreview : public QObject, public QRunnable
{
    Q_OBJECT
public:
    TaskPreview(const QString &path, const QSize &size);
    ~TaskPreview() override;

    void run() override;

signals:
    void finish(const QImage &image, const QString &path);

private:
    QImage m_result;
    QString m_path;
    QSize m_size;
};
