#pragma once

#include <QAbstractListModel>
#include <QFileInfo>
#include <QList>
#include <QScopedPointer>

// The pictures opened last, newest first, kept in a file of their own.
// Entries whose files vanish leave the list; a file that comes back within a
// second (a program saving by replacing it) returns to the top.
class RecentsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    RecentsModel(const QString &filePath, int maximum, QObject *parent = nullptr);
    ~RecentsModel() override;

    // Puts an existing file at the top; the top entry again changes nothing.
    void add(const QString &path, bool save);
    void remove(const QString &path, bool save);
    void clear(bool save);
    QList<QFileInfo> files() const;

    void load();
    void save();
    void trim();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    void onFileChanged(const QString &path);

    class Private;
    QScopedPointer<Private> d;
};
