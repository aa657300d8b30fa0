/*
 * Keeps a list of files as model rows together with a watcher on those files. The constructor
 * loads the stored list before it connects the watcher; after that, add, remove and clear change
 * rows and watches together and write the list only when asked. When a watched file vanishes,
 * onFileChanged drops its row and tries add again a second later, which succeeds only if the file
 * is back.
 */
#include "app/recentsmodel.h"

#include "tools/filereplacement.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileSystemWatcher>
#include <QTimer>

// An entry and its watch belong together: code that adds or drops one has to do the same with the
// other, or changes go unnoticed or arrive for files not in the list.
class RecentsModel::Private
{
public:
    QFileSystemWatcher watcher;
    QList<QFileInfo> entries;
    QString filePath;
    int maximum = 0;

    // By absolute path: QFileInfo's own equality takes two missing files for one.
    int indexOf(const QFileInfo &info) const
    {
        const QString path = entryPath(info);
        for (int row = 0; row < entries.size(); ++row) {
            // Both sides cleaned: a path that cleaning changes (the resource root ":/")
            // would otherwise never match itself.
            if (entryPath(entries.at(row)) == path)
                return row;
        }
        return -1;
    }

    static QString entryPath(const QFileInfo &info) { return QDir::cleanPath(info.absoluteFilePath()); }
};

RecentsModel::RecentsModel(const QString &filePath, int maximum, QObject *parent)
    : QAbstractListModel(parent)
    , d(new Private)
{
    d->filePath = filePath;
    d->maximum = maximum;
    load();
    connect(&d->watcher, &QFileSystemWatcher::fileChanged, this, &RecentsModel::onFileChanged);
}

RecentsModel::~RecentsModel() = default;

void RecentsModel::add(const QString &path, bool save)
{
    const QFileInfo info(Private::entryPath(QFileInfo(path)));
    if (!info.exists())
        return;
    const int row = d->indexOf(info);
    // Returns before the save, so adding the top entry again doesn't touch the disk either.
    if (row == 0)
        return;
    if (row > 0) {
        // Moving the third of A, B, C gives C, A, B. Row 0 was ruled out above because
        // beginMoveRows refuses a move onto the same place.
        beginMoveRows(QModelIndex(), row, row, QModelIndex(), 0);
        d->entries.move(row, 0);
        endMoveRows();
    } else {
        beginInsertRows(QModelIndex(), 0, 0);
        d->watcher.addPath(info.absoluteFilePath());
        d->entries.prepend(info);
        endInsertRows();
        // Runs after endInsertRows because row changes must not nest; until then the list may hold
        // one entry more than the maximum.
        trim();
    }
    if (save)
        this->save();
}

void RecentsModel::remove(const QString &path, bool save)
{
    // Existence isn't checked here, so the entry of a file that is already gone can be removed
    // too.
    const int row = d->indexOf(QFileInfo(path));
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    d->watcher.removePath(d->entries.takeAt(row).absoluteFilePath());
    endRemoveRows();
    if (save)
        this->save();
}

void RecentsModel::clear(bool save)
{
    beginResetModel();
    // Taken from the watcher itself; removePaths warns when given an empty list, hence the test.
    const QStringList watched = d->watcher.files();
    if (!watched.isEmpty())
        d->watcher.removePaths(watched);
    d->entries.clear();
    endResetModel();
    if (save)
        this->save();
}

QList<QFileInfo> RecentsModel::files() const
{
    return d->entries;
}

void RecentsModel::load()
{
    QFile file(d->filePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Comes after the successful open, so an unreadable file leaves the present entries alone. It
    // must not save, as that would replace the list about to be read.
    clear(false);
    QDataStream in(&file);
    beginResetModel();
    // The file holds the newest entry first, so appending keeps the order and stopping at the
    // maximum leaves out the oldest.
    while (!in.atEnd() && d->entries.size() < d->maximum) {
        QString path;
        in >> path;
        // A damaged file ends the list at the damage.
        if (in.status() != QDataStream::Ok)
            break;
        const QFileInfo info(Private::entryPath(QFileInfo(path)));
        // Skipped entries don't count towards the maximum, so later ones can take their places.
        if (path.isEmpty() || !info.exists() || d->indexOf(info) >= 0)
            continue;
        d->watcher.addPath(info.absoluteFilePath());
        d->entries.append(info);
    }
    endResetModel();
}

void RecentsModel::save()
{
    // A failed write keeps the old list on disk.
    FileReplacement file(d->filePath);
    if (!file.open())
        return;
    QDataStream out(file.device());
    for (const QFileInfo &info : qAsConst(d->entries))
        out << info.absoluteFilePath();
    // Without a commit the old file stays.
    if (out.status() == QDataStream::Ok)
        file.commit();
}

void RecentsModel::trim()
{
    const int count = d->entries.size();
    if (count <= d->maximum)
        return;
    // The oldest entries are at the end: with a maximum of 10 and 12 entries, rows 10 and 11 go.
    beginRemoveRows(QModelIndex(), d->maximum, count - 1);
    while (d->entries.size() > d->maximum)
        d->watcher.removePath(d->entries.takeLast().absoluteFilePath());
    endRemoveRows();
}

int RecentsModel::rowCount(const QModelIndex &) const
{
    return d->entries.size();
}

QVariant RecentsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= d->entries.size())
        return QVariant();
    const QFileInfo &info = d->entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // File name first, then its folder: /a/b.png gives "b.png|/a".
        return QString(info.fileName() + QLatin1Char('|') + info.absolutePath());
    case Qt::DecorationRole:
        return QStringLiteral(":/svg/file.svg");
    case Qt::UserRole:
        return info.absoluteFilePath();
    default:
        return QVariant();
    }
}

void RecentsModel::onFileChanged(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists()) {
        // Replaced by a rename, as a safe save does: the watch went with the
        // old file and the new one needs its own.
        if (d->indexOf(info) >= 0 && !d->watcher.files().contains(path))
            d->watcher.addPath(path);
        return;
    }
    // The watcher stops watching a removed file by itself, so only the row has to go. The list
    // isn't saved here; load skips a path whose file is missing.
    const int row = d->indexOf(info);
    if (row >= 0) {
        beginRemoveRows(QModelIndex(), row, row);
        d->entries.removeAt(row);
        endRemoveRows();
    }
    // With this as the context object, the timer's call is dropped if the model is destroyed
    // first.
    QTimer::singleShot(1000, this, [this, path] { add(path, true); });
}
