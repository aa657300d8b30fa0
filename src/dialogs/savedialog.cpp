#include "dialogs/savedialog.h"

#include "uilib/widgets/cbutton.h"

class SaveDialog::Private
{
public:
    CButton *cancel = nullptr;
};

// Nothing can be written from here yet, so the dialog offers no save: its
// result never counts as saved.
SaveDialog::SaveDialog(QWidget *parent)
    : CDialog(1, 0, parent, CWindow::Default, false)
    , d(new Private)
{
    setAttribute(Qt::WA_DeleteOnClose);
    d->cancel = new CButton(1014);
    addButton(1, d->cancel, true, false);
}

SaveDialog::~SaveDialog() = default;

void SaveDialog::updateTexts()
{
    CDialog::updateTexts();
    setTitle(QStringLiteral("Сохранить изображение"));
    d->cancel->setText(QStringLiteral("Отмена"));
}
