#pragma once

#include <QRegExp>
#include <QSortFilterProxyModel>

// Keeps the rows whose file base name holds the search text, with
// wildcards, in any case.
class ProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ProxyModel(QObject *parent = nullptr);
    ~ProxyModel() override;

    void setFilterText(const QString &text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QRegExp m_expression;
};
