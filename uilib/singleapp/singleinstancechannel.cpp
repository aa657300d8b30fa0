#include "uilib/singleapp/singleinstancechannel.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QMetaObject>
#include <QRegularExpression>
#include <QtEndian>

#include <unistd.h>

namespace {

constexpr int headerBytes = 4;

QByteArray frame(const QString &message)
{
    const QByteArray text = message.toUtf8();
    QByteArray out(headerBytes, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(text.size()), out.data());
    return out + text;
}

} // namespace

SingleInstanceChannel::SingleInstanceChannel(const QString &key, const QString &folder, QObject *parent)
    : QObject(parent)
{
    QDir().mkpath(folder);
    m_socketPath = QDir(folder).filePath(key);
    m_lock = std::make_unique<QLockFile>(m_socketPath + QStringLiteral(".lock"));
    // A lock whose owner process is gone is taken over at once.
    m_lock->setStaleLockTime(0);
    m_primary = m_lock->tryLock(0);
    if (!m_primary)
        return;

    // The server and its sockets are made, used and deleted on the thread.
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("SingleInstanceChannel"));
    m_serving = new QObject;
    m_serving->moveToThread(m_thread);
    m_thread->start();
    QMetaObject::invokeMethod(m_serving, [this] {
        // The lock is ours, so a socket file left here belongs to a dead instance.
        QLocalServer::removeServer(m_socketPath);
        m_server = new QLocalServer(m_serving);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, m_serving, [this] { onNewConnection(); });
        if (!m_server->listen(m_socketPath))
            qWarning("Single instance: cannot listen on %s: %s", qPrintable(m_socketPath),
                     qPrintable(m_server->errorString()));
    }, Qt::BlockingQueuedConnection);
}

SingleInstanceChannel::~SingleInstanceChannel()
{
    if (!m_thread)
        return;
    QMetaObject::invokeMethod(m_serving, [this] {
        m_server->close();
        delete m_serving;
    }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

bool SingleInstanceChannel::isPrimary() const
{
    return m_primary;
}

QString SingleInstanceChannel::socketPath() const
{
    return m_socketPath;
}

bool SingleInstanceChannel::send(const QString &message, int timeoutMs)
{
    // One deadline for the whole attempt, taken at its start on the monotonic
    // clock. Whatever fails before the answer is tried again until it passes:
    // the first instance may still be starting (it listens a little after it
    // took the lock), and one that dropped the connection may be replaced by
    // a new one. Giving up at once would end the attempt before its time-out.
    const QDeadlineTimer deadline(qMax(0, timeoutMs), Qt::PreciseTimer);
    const QByteArray data = frame(message);
    // The receiver drops anything larger: trying again would not help.
    if (quint32(data.size() - headerBytes) > maxMessageBytes)
        return false;
    for (;;) {
        if (deliver(data, deadline))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(ulong(qBound<qint64>(1, deadline.remainingTime(), 50)));
    }
}

bool SingleInstanceChannel::deliver(const QByteArray &data, const QDeadlineTimer &deadline) const
{
    const auto remaining = [&deadline] { return int(qMax<qint64>(1, deadline.remainingTime())); };
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(remaining()))
        return false;

    socket.write(data);
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !socket.waitForBytesWritten(remaining()))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(remaining()))
            return false;
    }
    char ack = 0;
    return socket.getChar(&ack) && ack == ackByte;
}

void SingleInstanceChannel::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, m_serving, [this, socket] { readFrom(socket); });
        readFrom(socket);
    }
}

void SingleInstanceChannel::readFrom(QLocalSocket *socket)
{
    if (socket->bytesAvailable() < headerBytes)
        return;
    char header[headerBytes];
    socket->peek(header, headerBytes);
    const quint32 size = qFromBigEndian<quint32>(header);
    if (size > maxMessageBytes) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < qint64(headerBytes + size))
        return;
    socket->skip(headerBytes);
    const QString message = QString::fromUtf8(socket->read(size));
    // Acknowledge before emitting: a receiver that opens a dialog or runs a
    // nested loop must not make the sender time out on a delivered message.
    socket->putChar(ackByte);
    socket->flush();
    socket->disconnectFromServer();
    // Emitted on the channel's own thread: the server listens before its owner
    // has connected to this signal, and a message taken in between would
    // otherwise reach nobody.
    QMetaObject::invokeMethod(this, [this, message] { emit messageReceived(message); }, Qt::QueuedConnection);
}

QString SingleInstanceChannel::defaultKey()
{
    return keyFor(QCoreApplication::applicationFilePath());
}

QString SingleInstanceChannel::keyFor(const QString &program)
{
    const QByteArray digest = QCryptographicHash::hash(program.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    // Local socket paths are short on Linux (108 bytes): keep the key brief.
    QString base = QFileInfo(program).completeBaseName().left(16);
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    return QStringLiteral("%1-%2-%3").arg(base, QString::fromLatin1(digest)).arg(uint(::getuid()));
}

QString SingleInstanceChannel::defaultFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}
