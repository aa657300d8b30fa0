#include "uilib/singleapp/qtsingleapplication.h"

#include "uilib/singleapp/singleinstancechannel.h"

QtSingleApplication::QtSingleApplication(int &argc, char **argv, bool GUIenabled)
    : QApplication(argc, argv)
    , m_channel(new SingleInstanceChannel(SingleInstanceChannel::defaultKey(),
                                          SingleInstanceChannel::defaultFolder(), this))
{
    Q_UNUSED(GUIenabled)
    connect(m_channel, &SingleInstanceChannel::messageReceived,
            this, &QtSingleApplication::messageReceived);
}

QtSingleApplication::~QtSingleApplication()
{
    // Its server thread stops taking events once the application is gone:
    // the channel must close it while the application still exists.
    delete m_channel;
}

bool QtSingleApplication::isRunning() const
{
    return !m_channel->isPrimary();
}

bool QtSingleApplication::sendMessage(const QString &message, int timeout)
{
    if (!isRunning())
        return false;
    return m_channel->send(message, timeout);
}

QString QtSingleApplication::id() const
{
    return m_channel->socketPath();
}
