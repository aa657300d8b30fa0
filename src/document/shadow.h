#pragma once

#include <QMetaType>
#include <QVariant>

class QDataStream;

namespace Shadow {

// The drop shadow of an image, sticker or text object: the value of its
// "Shadow" property. The default is a switched-off, softly blurred, 30 %
// black shadow offset by (8, 8).
struct Data
{
    bool enabled = false;
    int blurRadius = 8;
    double opacity = 0.3;
    double xOffset = 8.0;
    double yOffset = 8.0;

    bool operator==(const Data &other) const;
    bool operator!=(const Data &other) const { return !(*this == other); }
};

// Registers "Shadow::Data" with its equality, so that variants compare by value.
int registerMetaType();

// The record a "Shadow" value stands for: the record itself, else its
// conversion, else the default (so the int 0 of some default sets means none).
Data fromVariant(const QVariant &value);
QVariant toVariant(const Data &data);

QDataStream &operator<<(QDataStream &stream, const Data &data);
QDataStream &operator>>(QDataStream &stream, Data &data);

} // namespace Shadow

Q_DECLARE_METATYPE(Shadow::Data)
