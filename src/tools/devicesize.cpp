/*
 * Each write adds its size to a running total; close() zeroes it, so read total() before closing.
 */
#include "tools/devicesize.h"

namespace Util {

void DeviceSize::close()
{
    QIODevice::close();
    m_total = 0;
}

qint64 DeviceSize::readData(char *, qint64 maxSize)
{
    return maxSize;
}

qint64 DeviceSize::writeData(const char *, qint64 size)
{
    m_total += size;
    return size;
}

} // namespace Util
