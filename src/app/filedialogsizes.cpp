/*
 * Waits for a file dialog to be shown and puts a proxy model between its view and its file system
 * model. The proxy words the size of small files itself and passes other requests through. The
 * event is only observed: the base filter's answer lets it go on to the dialog.
 */
#include "app/filedialogsizes.h"

#include "tools/util.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>

namespace {

// The size column of the dialog's files with the byte counts written anew.
class ByteCounts : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || index.column() != 1 || !files)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        // A file of 1023 bytes is worded here; one of 1024, or a folder, keeps the model's own
        // text.
        if (files->isDir(source) || files->size(source) >= 1024)
            return QIdentityProxyModel::data(index, role);
        return Util::byteCountText(files->size(source));
    }
};

} // namespace

FileDialogSizes::FileDialogSizes(QObject *parent)
    : QObject(parent)
{
}

bool FileDialogSizes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        auto *dialog = qobject_cast<QFileDialog *>(watched);
        // A dialog shown a second time already has its proxy and is not wrapped again.
        if (dialog && !dialog->proxyModel())
            dialog->setProxyModel(new ByteCounts(dialog));
    }
    return QObject::eventFilter(watched, event);
}
