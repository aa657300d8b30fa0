#pragma once

#include <QHash>
#include <QLatin1String>
#include <QMetaType>
#include <QVariant>

class QDataStream;

// A property bag keyed by constant Latin-1 names.
using Properties = QHash<QLatin1String, QVariant>;

// Keys travel in DocObject::valueChanged.
Q_DECLARE_METATYPE(QLatin1String)
Q_DECLARE_METATYPE(Properties)

QDataStream &writeProperties(QDataStream &stream, const Properties &properties);
QDataStream &readProperties(QDataStream &stream, Properties &properties);

QDataStream &operator<<(QDataStream &stream, const Properties &properties);
QDataStream &operator>>(QDataStream &stream, Properties &properties);
