#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <utility>
#include <vector>

// One row per picture path of the listed folder: the path, its thumbnail
// once loaded, and the file name as tool tip.
class ImageLibraryModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit ImageLibraryModel(QObject *parent = nullptr);
    ~ImageLibraryModel() override;

    // Replaces every row; thumbnails of paths no longer listed are dropped.
    void setFiles(const QStringList &paths);
    // Ignored for a path that is not a row.
    void setPreview(const QImage &image, const QString &path);
    void removeFile(const QString &path);
    // Drops the thumbnails of every path not in the set: a big folder keeps
    // those of the cells around the visible ones only.
    void keepPreviewsOf(const QSet<QString> &paths);

    QStringList files() const;
    bool hasPreview(const QString &path) const;
    // Null when the path has none.
    QImage preview(const QString &path) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    void indexRows();
    int rowOf(const QString &path) const;

    QStringList m_paths;
    QMap<QString, QImage> m_previews;
    // Every row's path hash with the row, sorted, so that a thumbnail finds
    // its row at once: a tenth of a hash table's memory for a big folder.
    std::vector<std::pair<uint, int>> m_rowsByHash;
};
