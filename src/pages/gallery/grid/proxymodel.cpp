/*
 * Filters rows by a wildcard search in the file's base name; a new text makes the base class ask
 * about the rows again.
 */
#include "pages/gallery/grid/proxymodel.h"

#include <QFileInfo>

ProxyModel::ProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
}

ProxyModel::~ProxyModel() = default;

void ProxyModel::setFilterText(const QString &text)
{
    m_expression = QRegExp(text, Qt::CaseInsensitive, QRegExp::Wildcard);
    invalidateFilter();
}

bool ProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // An empty text finds every name, without a look at thousands of them.
    if (m_expression.isEmpty())
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    // The base name ends at the first dot: "trip.2.jpg" is searched as "trip".
    const QString baseName = QFileInfo(index.data(Qt::DisplayRole).toString()).baseName();
    // A hit at any position counts: "cat" finds "mycat01".
    return baseName.indexOf(m_expression) != -1;
}
