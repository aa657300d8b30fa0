#include "dialogs/fileinfodialog.h"

#include "uilib/widgets/cpanel.h"

class FileInfoDialog::Private
{
public:
    QString path;
};

FileInfoDialog::FileInfoDialog(QWidget *parent)
    : CDialog(1, 0, parent, CWindow::Default, false)
    , d(new Private)
{
    buttonPanel()->hide();
}

FileInfoDialog::~FileInfoDialog() = default;

void FileInfoDialog::setFile(const QString &path)
{
    d->path = path;
    setTitle(QStringLiteral("Свойства изображения"));
}

QString FileInfoDialog::file() const
{
    return d->path;
}
