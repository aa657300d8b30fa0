#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QDeadlineTimer;
class QLocalServer;
class QLocalSocket;
class QLockFile;
class QThread;

// The lock file and the local socket behind QtSingleApplication.
//
// Wire format of one message: a 32-bit big-endian byte count, then the UTF-8
// text; the receiver answers with one acknowledgement byte as soon as it has
// the whole message. The server runs on a thread of its own, so that an
// instance whose GUI thread is busy (building its window) still answers at
// once; messageReceived is emitted on the channel's own thread, queued, in
// the order the messages came.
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
    // The key of the program at that file path, for the user.
    static QString keyFor(const QString &program);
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
    QThread *m_thread = nullptr;
    // Lives on m_thread and owns the server.
    QObject *m_serving = nullptr;
    QLocalServer *m_server = nullptr;
    QString m_socketPath;
    bool m_primary = false;
};
