#pragma once

#include <QString>
#include <QVariant>

// The platform's per-user settings store (the registry on Windows), read only.
// The program never writes it: its installer does.
class CNativeSettings
{
public:
    // The value of key under organisation\application, or defaultValue when absent.
    static QVariant value(const QString &organization, const QString &application,
                          const QString &key, const QVariant &defaultValue = QVariant());
};
