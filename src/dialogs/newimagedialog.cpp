#include "dialogs/newimagedialog.h"

#include "uilib/widgets/cbutton.h"

#include <QImage>

class NewImageDialog::Private
{
public:
    QImage *result = nullptr;
    CButton *cancel = nullptr;
    CButton *create = nullptr;
};

NewImageDialog::NewImageDialog(QImage *result, QWidget *parent)
    : CDialog(1, 0, parent, CWindow::Default, false)
    , d(new Private)
{
    setAttribute(Qt::WA_DeleteOnClose);
    d->result = result;
    d->cancel = new CButton(1014);
    addButton(1, d->cancel, false, false);
    d->create = new CButton(11);
    addButton(2, d->create, true, false);
}

NewImageDialog::~NewImageDialog() = default;

void NewImageDialog::updateTexts()
{
    CDialog::updateTexts();
    setTitle(QStringLiteral("Новое изображение"));
    d->cancel->setText(QStringLiteral("Отмена"));
    d->create->setText(QStringLiteral("Создать"));
}

void NewImageDialog::done(int index)
{
    if (index == 2 && d->result) {
        QImage picture(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        *d->result = picture;
    }
    CDialog::done(index);
}
