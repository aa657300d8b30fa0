/*
 * Saves shortcuts as a bare run of id and key text pairs, and restores them by laying the texts
 * read over the built-in table. No count is written, so the list must be the last thing in its
 * stream.
 */
#include "app/hotkeysstream.h"

#include "app/defaulthotkeys.h"

#include <QDataStream>
#include <QMap>

QDataStream &writeHotkeys(QDataStream &stream, const Hotkeys &hotkeys)
{
    for (const HotkeyEntry &entry : hotkeys) {
        if (entry.id != 0)
            stream << qint32(entry.id) << entry.keys;
    }
    return stream;
}

QDataStream &readHotkeys(QDataStream &stream, Hotkeys &hotkeys)
{
    hotkeys.clear();
    QMap<int, QString> stored;
    // Reading stops only when the status is no longer Ok, so even intact data leaves the stream in
    // a failed state.
    while (stream.status() == QDataStream::Ok) {
        qint32 id = 0;
        QString keys;
        stream >> id >> keys;
        // A record cut short is not taken: its key text would be lost.
        if (stream.status() == QDataStream::Ok && id != 0)
            stored.insert(id, keys);
    }
    // The built-in table sets the order and the entries: a stored id it lacks is dropped, and an
    // action without a record keeps its default key. Of repeated ids the last one read counts.
    for (HotkeyEntry entry : defaultHotkeys()) {
        const auto found = stored.constFind(entry.id);
        if (found != stored.constEnd())
            entry.keys = *found;
        hotkeys.append(entry);
    }
    return stream;
}

QDataStream &operator<<(QDataStream &stream, const Hotkeys &hotkeys)
{
    return writeHotkeys(stream, hotkeys);
}

QDataStream &operator>>(QDataStream &stream, Hotkeys &hotkeys)
{
    return readHotkeys(stream, hotkeys);
}
