/*
 * Serves a flat list of paths to views, with preview images that arrive later and are stored by
 * path, so they survive a change of rows. Paths are turned into rows through a sorted vector of
 * hash and row pairs, which has to be rebuilt after every change to the paths and before the next
 * lookup.
 */
#include "pages/gallery/grid/imagelibrarymodel.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

ImageLibraryModel::ImageLibraryModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

ImageLibraryModel::~ImageLibraryModel() = default;

void ImageLibraryModel::setFiles(const QStringList &paths)
{
    beginResetModel();
    m_paths = paths;
    // Has to precede the loop, whose lookups decide by the new rows which previews stay.
    indexRows();
    for (auto it = m_previews.begin(); it != m_previews.end();) {
        if (rowOf(it.key()) >= 0)
            ++it;
        else
            it = m_previews.erase(it);
    }
    endResetModel();
}

void ImageLibraryModel::setPreview(const QImage &image, const QString &path)
{
    const int row = rowOf(path);
    // A preview that arrives after its file has left the list is dropped.
    if (row < 0)
        return;
    m_previews.insert(path, image);
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
}

void ImageLibraryModel::removeFile(const QString &path)
{
    const int row = rowOf(path);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_paths.removeAt(row);
    m_previews.remove(path);
    // Later rows have moved up by one; the rows are indexed again before endRemoveRows() lets
    // views and receivers query the model.
    indexRows();
    endRemoveRows();
}

void ImageLibraryModel::keepPreviewsOf(const QSet<QString> &paths)
{
    for (auto it = m_previews.begin(); it != m_previews.end();) {
        if (paths.contains(it.key())) {
            ++it;
            continue;
        }
        // The row is looked up while the iterator still has its key, and the signal follows the
        // erasure so that views read the empty preview. Receivers must not add or remove previews,
        // as the loop goes on with its iterator.
        const QModelIndex changed = index(rowOf(it.key()));
        it = m_previews.erase(it);
        emit dataChanged(changed, changed);
    }
}

QStringList ImageLibraryModel::files() const
{
    return m_paths;
}

bool ImageLibraryModel::hasPreview(const QString &path) const
{
    return m_previews.contains(path);
}

QImage ImageLibraryModel::preview(const QString &path) const
{
    return m_previews.value(path);
}

int ImageLibraryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_paths.size();
}

QVariant ImageLibraryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_paths.size())
        return QVariant();
    const QString &path = m_paths.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return path;
    case Qt::DecorationRole: {
        const auto it = m_previews.constFind(path);
        return it == m_previews.constEnd() ? QVariant() : QVariant(it.value());
    }
    case Qt::ToolTipRole:
        return QFileInfo(path).fileName();
    default:
        return QVariant();
    }
}

void ImageLibraryModel::indexRows()
{
    m_rowsByHash.clear();
    m_rowsByHash.reserve(size_t(m_paths.size()));
    for (int row = 0; row < m_paths.size(); ++row)
        m_rowsByHash.emplace_back(qHash(m_paths.at(row)), row);
    // Pairs sort by hash, then by row, so a path listed twice is found at its lower row.
    std::sort(m_rowsByHash.begin(), m_rowsByHash.end());
}

// The first row of the path, -1 when it is none.
int ImageLibraryModel::rowOf(const QString &path) const
{
    const uint hash = qHash(path);
    // Row 0 is the smallest, so the search lands on the first pair with this hash: in (5,2),
    // (9,0), (9,3), hash 9 starts at (9,0). Comparing the paths then tells colliding hashes apart.
    auto it = std::lower_bound(m_rowsByHash.cbegin(), m_rowsByHash.cend(), std::make_pair(hash, 0));
    for (; it != m_rowsByHash.cend() && it->first == hash; ++it) {
        if (m_paths.at(it->second) == path)
            return it->second;
    }
    return -1;
}
