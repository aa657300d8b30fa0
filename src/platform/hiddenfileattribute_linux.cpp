/*
 * Keeps the mark as lines of a text file in the marked file's own folder. Setting it reads the
 * whole list, changes it in memory and writes it back; the queries only read. Nothing is cached
 * between calls, so each one works on the list as it is on disk then.
 */
#include "platform/hiddenfileattribute.h"

#include "tools/filereplacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

// Linux has no hidden attribute: file managers hide the names listed in the
// folder's ".hidden" file, one per line.
namespace {

QString listPath(const QString &folder)
{
    return folder + QStringLiteral("/.hidden");
}

QString listPath(const QFileInfo &file)
{
    return listPath(file.absolutePath());
}

// A list that is missing or cannot be opened reads as empty. Text ending in a newline yields a
// last empty string: "a\nb\n" gives "a", "b" and "".
QStringList readList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

void writeList(const QString &path, QStringList lines)
{
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    // With the last name gone the list file goes too, instead of staying behind empty.
    if (lines.isEmpty()) {
        QFile::remove(path);
        return;
    }
    FileReplacement::write(path, lines.join(QLatin1Char('\n')).toUtf8() + '\n');
}

} // namespace

void HiddenFileAttribute::set(const QString &path, bool hidden)
{
    const QFileInfo file(path);
    const QString list = listPath(file);
    QStringList lines = readList(list);
    const bool listed = lines.contains(file.fileName());
    if (hidden && !listed) {
        // The empty string behind the final newline has to go before the append, or "a", "" and a
        // new "b" would be written with a blank line between the names.
        while (!lines.isEmpty() && lines.constLast().isEmpty())
            lines.removeLast();
        lines.append(file.fileName());
        writeList(list, lines);
    } else if (!hidden && listed) {
        lines.removeAll(file.fileName());
        writeList(list, lines);
    }
}

bool HiddenFileAttribute::isSet(const QString &path)
{
    const QFileInfo file(path);
    return readList(listPath(file)).contains(file.fileName());
}

QSet<QString> HiddenFileAttribute::namesIn(const QString &folder)
{
    const QStringList lines = readList(listPath(QDir(folder).absolutePath()));
    QSet<QString> names(lines.cbegin(), lines.cend());
    // Blank lines and the final newline leave an empty string in the set, which names no file.
    names.remove(QString());
    return names;
}
