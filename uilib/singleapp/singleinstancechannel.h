#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QDeadlineTimer;
class QLocalServer;
class QLocalSocket;
class QLockFile;

// The lock file and the local socket behind QtSingleApplication.
//
// Wire format of one message: a 32-bit big-endian byte count, then the UTF-8
// text; the receiver answers with one acknowledgement byte once it has emitted
// the message.
class SingleInstanceChannel : public QObject
{
    Q_OBJECT

public:
    // key names the channel; folder holds the lock file and the socket.
    SingleInstanceChannel(const QString &key, const QString &folder, QObject *parent = nullptr);
    ~SingleInstanceChannel() override;

    bool isPrimary() const;
    QString socketPath() const;

    // Hands message to the running instance. Gives up only when timeoutMs
    // have passed since the call without an acknowledgement.
    bool send(const QString &message, int timeoutMs);

    // The key for the program that runs now: its file path and the user.
    static QString defaultKey();
    static QString defaultFolder();

    static constexpr char ackByte = '\x06';
    static constexpr quint32 maxMessageBytes = 16 * 1024 * 1024;

signals:
    void messageReceived(const QString &message);

private:
    // One connection: true once the acknowledgement came back.
    bool deliver(const QByteArray &data, const QDeadlineTimer &deadline) const;
    void onNewConnection();
    void readFrom(QLocalSocket *socket);

    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    QString m_socketPath;
    bool m_primary = false;
};
