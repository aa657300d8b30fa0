/*
 * Shows the settings page above two buttons and writes the settings when the dialog ends. The page
 * changes the settings object itself; done asks it through onSave whether the settings still need
 * to be written.
 */
#include "dialogs/settingsdialog.h"

#include "app/settingsprovider.h"
#include "dialogs/settingsmainpage.h"
#include "uilib/helpers/layouthelpers.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/cpanel.h"
#include "uilib/widgets/cstack.h"

#include <QVBoxLayout>

class SettingsDialog::Private
{
public:
    SettingsProvider *settings = nullptr;
    CStack *stack = nullptr;
    SettingsMainPage *mainPage = nullptr;
    CButton *cancel = nullptr;
    CButton *save = nullptr;
};

SettingsDialog::SettingsDialog(QWidget *parent)
    : CDialog(1, 0, parent, CWindow::Default, false)
    , d(new Private)
{
    setAttribute(Qt::WA_DeleteOnClose);
    d->settings = settingsProvider();
    CPanel *content = contentPanel();
    d->stack = new CStack(content);
    d->mainPage = new SettingsMainPage(d->stack);
    d->stack->addWidget(d->mainPage);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->stack);
    layout->addWidget(new CDelimiter(1069, Qt::Horizontal, content));

    d->cancel = new CButton(1014);
    addButton(0, d->cancel, false, false);
    d->save = new CButton(11);
    addButton(1, d->save, false, false);
}

SettingsDialog::~SettingsDialog() = default;

// New texts can change the size the dialog needs, so a visible window is also resized; a hidden
// one has nothing to animate.
void SettingsDialog::updateTexts()
{
    CDialog::updateTexts();
    setTitle(QStringLiteral("Настройки"));
    d->mainPage->updateTexts();
    d->cancel->setText(QStringLiteral("Отмена"));
    d->save->setText(QStringLiteral("Сохранить"));
    if (!isVisible())
        return;
    // The layouts are refreshed first, so that sizeHint reflects the new texts.
    updateGeometryRecursive(this);
    QRect target(QPoint(), sizeHint());
    // The window keeps its centre: one 400 wide at x 100 that needs 500 moves to x 50.
    target.moveCenter(geometry().center());
    animateGeometry(target, true);
}

// The index is only passed on.
void SettingsDialog::done(int index)
{
    // The file is written only when the check changed; the folder was stored when picked.
    if (d->mainPage->onSave() && d->settings)
        d->settings->save();
    CDialog::done(index);
}
