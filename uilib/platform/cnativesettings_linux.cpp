#include "uilib/platform/cnativesettings.h"

#include <QSettings>

// Qt's native format on Linux is an INI file under the user's configuration
// folder: organisation/application.conf, with the system folder as fallback.
QVariant CNativeSettings::value(const QString &organization, const QString &application,
                                const QString &key, const QVariant &defaultValue)
{
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, organization, application);
    return store.value(key, defaultValue);
}
