#pragma once

#include <QVariant>

// A property read as T: the value itself when it has that type, else its
// conversion, else T's default.
template<typename T>
T propertyValue(const QVariant &value)
{
    const int type = qMetaTypeId<T>();
    if (value.userType() == type)
        return value.value<T>();
    QVariant converted = value;
    if (converted.convert(type))
        return converted.value<T>();
    return T();
}
