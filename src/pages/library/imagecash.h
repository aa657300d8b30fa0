#pragma once

#include <QObject>

// The process-wide cache of pictures by key, owned by the application object.
class ImageCash : public QObject
{
    Q_OBJECT
public:
    explicit ImageCash(QObject *parent = nullptr);
};
