#include "app/update/machineidentifier.h"

#include <QSysInfo>

#include <unistd.h>

QString MachineIdentifier::current()
{
    QString machine = QString::fromLatin1(QSysInfo::machineUniqueId());
    // Without a machine id file the host name is the next stable thing.
    if (machine.isEmpty())
        machine = QSysInfo::machineHostName();
    return QStringLiteral("%1/%2").arg(machine).arg(uint(::getuid()));
}
