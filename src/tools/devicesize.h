#pragma once

#include <QIODevice>

namespace Util {

// Counts the bytes written to it and drops them: the size a saved file would have.
class DeviceSize : public QIODevice
{
    Q_OBJECT
public:
    DeviceSize() = default;

    qint64 total() const { return m_total; }
    void close() override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    qint64 m_total = 0;
};

} // namespace Util
