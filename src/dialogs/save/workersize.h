#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>

namespace Util {

// Works out on a pool thread how many bytes a picture takes in a format.
class WorkerSize : public QObject
{
    Q_OBJECT

public:
    explicit WorkerSize(QObject *parent = nullptr);

    // Runs on any thread; reports only when the picture could be encoded.
    void calculate(QImage picture, const QByteArray &format, int quality);

signals:
    void valueChanged(qlonglong value, QByteArray format, int quality);
};

} // namespace Util
