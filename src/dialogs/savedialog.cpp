/*
 * Asks for one target path and has the application save the open picture there. The constructor
 * offers a dated PNG name in the settings' home folder, and done makes the save before the dialog
 * closes.
 */
#include "dialogs/savedialog.h"

#include "app/application.h"
#include "app/settingsprovider.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/clinedit.h"
#include "uilib/widgets/cpanel.h"

#include <QDate>
#include <QVBoxLayout>

class SaveDialog::Private
{
public:
    CLinEdit *path = nullptr;
    CButton *cancel = nullptr;
    CButton *save = nullptr;
};

// Only the target file can be chosen here; its suffix gives the format.
SaveDialog::SaveDialog(QWidget *parent)
    : CDialog(1, 0, parent, CWindow::Default, false)
    , d(new Private)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto *column = new QVBoxLayout(contentPanel());
    // Created without a parent; adding it to the column's layout gives it to the content panel.
    d->path = new CLinEdit(29);
    SettingsProvider *settings = settingsProvider();
    const QString folder = settings ? settings->homePath() : QString();
    d->path->setText(folder + QStringLiteral("/image_") + QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd"))
                     + QStringLiteral(".png"));
    column->addWidget(d->path);
    d->cancel = new CButton(1014);
    addButton(1, d->cancel, false, false);
    d->save = new CButton(11);
    addButton(2, d->save, true, false);
}

SaveDialog::~SaveDialog() = default;

void SaveDialog::updateTexts()
{
    CDialog::updateTexts();
    setTitle(QStringLiteral("Сохранить изображение"));
    d->cancel->setText(QStringLiteral("Отмена"));
    d->save->setText(QStringLiteral("Сохранить"));
}

CLinEdit *SaveDialog::pathEdit() const
{
    return d->path;
}

// A failed save still closes the dialog, but with 1 in place of 2.
void SaveDialog::done(int index)
{
    if (index == 2) {
        // A write that failed was not a save.
        Application *app = Application::instance();
        // In Qt's own save functions a null format means the suffix decides, and -1 means the
        // default quality.
        if (!app || !app->saveTo(d->path->text(), nullptr, -1))
            index = 1;
    }
    CDialog::done(index);
}
