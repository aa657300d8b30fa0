#include "uilib/platform/cfilemanager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

// The freedesktop file-manager interface selects the item itself; it takes
// URLs, so no path ever reaches a command line.
bool showOverDBus(const QUrl &url)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{url.toString(QUrl::FullyEncoded)} << QString();
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

int CFileManager::showItem(const QString &absolutePath)
{
    if (showOverDBus(QUrl::fromLocalFile(absolutePath)))
        return Shown;
    // Without a file manager service the folder is opened instead.
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(absolutePath).absolutePath());
    return QDesktopServices::openUrl(folder) ? Shown : NoAssociation;
}
