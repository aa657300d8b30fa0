/*
 * Encodes a picture into a DeviceSize, then signals the byte total along with the format and
 * quality it was encoded with.
 */
#include "dialogs/save/workersize.h"

#include "tools/devicesize.h"

namespace Util {

WorkerSize::WorkerSize(QObject *parent)
    : QObject(parent)
{
}

void WorkerSize::calculate(QImage picture, const QByteArray &format, int quality)
{
    DeviceSize device;
    if (!picture.save(&device, format.constData(), quality))
        return;
    emit valueChanged(device.total(), format, quality);
}

} // namespace Util
