#pragma once

#include <QImage>
#include <QObject>
#include <QRunnable>
#include <QString>

// Decodes the viewer's picture on a pool thread: pictures smaller than
// full HD in either direction come scaled into 1920 x 1080.
class TaskImage : public QObject, public QRunnable
{
    Q_OBJECT
public:
    explicit TaskImage(const QString &path);
    ~TaskImage() override;

    void run() override;

signals:
    void finish(const QImage &image, const QString &path);

private:
    QImage m_result;
    QString m_path;
};
