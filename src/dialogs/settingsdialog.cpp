#include "dialogs/settingsdialog.h"

#include "uilib/widgets/cbutton.h"

class SettingsDialog::Private
{
public:
    CButton *cancel = nullptr;
    CButton *save = nullptr;
};

SettingsDialog::SettingsDialog(QWidget *parent)
    : CDialog(1, 0, parent, CWindow::Default, false)
    , d(new Private)
{
    setAttribute(Qt::WA_DeleteOnClose);
    d->cancel = new CButton(1014);
    addButton(0, d->cancel, false, false);
    d->save = new CButton(11);
    addButton(1, d->save, false, false);
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::updateTexts()
{
    CDialog::updateTexts();
    setTitle(QStringLiteral("Настройки"));
    d->cancel->setText(QStringLiteral("Отмена"));
    d->save->setText(QStringLiteral("Сохранить"));
}
