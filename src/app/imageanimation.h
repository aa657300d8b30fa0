#pragma once

#include <QImage>
#include <QList>
#include <QMetaType>

// The frames of an animated picture and the delay of each, in milliseconds.
struct ImageAnimation
{
    QList<QImage> frames;
    QList<int> delays;
};

Q_DECLARE_METATYPE(ImageAnimation)
