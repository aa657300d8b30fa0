/*
 * Lets the user pick the folder for new pictures and switch the update check. The constructor
 * fills both controls from the settings; chooseFolder stores a new folder at once, while the check
 * waits for onSave.
 */
#include "dialogs/settingsmainpage.h"

#include "app/settingsprovider.h"
#include "uilib/services/cfiledialog.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/cwidgettext.h"

#include <QDir>
#include <QGridLayout>
#include <QVBoxLayout>

class SettingsMainPage::Private
{
public:
    CWidgetText *folderCaption = nullptr;
    CButton *folderButton = nullptr;
    CButton *updateCheckBox = nullptr;
};

SettingsMainPage::SettingsMainPage(QWidget *parent)
    : CPanel(parent)
    , d(new Private)
{
    d->folderCaption = new CWidgetText(1078, this);
    d->folderButton = new CButton(1028, this);
    d->folderButton->setFixedWidth(300);
    d->updateCheckBox = new CButton(15, this);
    d->updateCheckBox->setCheckable(true);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 10);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(16);
    // Columns 1 and 2 share spare width one to three; the outer two get none.
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, QList<int>{0, 1, 3, 0}.at(column));
    // This line runs across all four columns, while the one in row 3 stays within the inner two.
    grid->addWidget(new CDelimiter(1069, Qt::Horizontal, this), 0, 0, 1, 4);
    // The two spacers give the outer columns their 16 pixels of width, which act as side margins.
    grid->addItem(new QSpacerItem(16, 8, QSizePolicy::Fixed, QSizePolicy::Fixed), 1, 0);
    grid->addItem(new QSpacerItem(16, 8, QSizePolicy::Fixed, QSizePolicy::Fixed), 1, 3);
    grid->addWidget(d->folderCaption, 2, 1);
    grid->addWidget(d->folderButton, 2, 2);
    grid->addWidget(new CDelimiter(1069, Qt::Horizontal, this), 3, 1, 1, 2);
    auto *checks = new QVBoxLayout;
    checks->setContentsMargins(0, 8, 0, 8);
    checks->setSpacing(24);
    checks->addWidget(d->updateCheckBox);
    grid->addLayout(checks, 4, 1, 1, 2);

    SettingsProvider *settings = settingsProvider();
    const QString home = settings ? settings->homePath() : QString();
    // Opening the settings makes the folder new pictures go to.
    if (!home.isEmpty() && !QDir(home).exists())
        QDir().mkpath(home);
    d->folderButton->setText(QDir::toNativeSeparators(home));
    // Without settings the box starts unchecked.
    d->updateCheckBox->setChecked(settings && settings->updateCheckerEnabled());

    connect(d->folderButton, &CButton::clicked, this, &SettingsMainPage::chooseFolder);
    updateTexts();
}

SettingsMainPage::~SettingsMainPage() = default;

// The folder button is left out because its text is the chosen path, which chooseFolder reads
// back.
void SettingsMainPage::updateTexts()
{
    d->folderCaption->setText(QStringLiteral("Сохранять новые изображения в папку:"));
    d->updateCheckBox->setText(QStringLiteral("Автоматически проверять обновления"));
}

void SettingsMainPage::chooseFolder()
{
    // The dialog opens at the folder shown on the button, so that text has to remain a plain path.
    const QString chosen
        = CFileDialog::getExistingDirectory(nullptr, QStringLiteral("Открыть папку"), d->folderButton->text());
    if (chosen.isEmpty())
        return;
    // Stored the one way paths are written here, shown the platform's way.
    const QString home = QDir::fromNativeSeparators(chosen);
    d->folderButton->setText(QDir::toNativeSeparators(home));
    if (SettingsProvider *settings = settingsProvider())
        settings->setHomePath(home);
}

// False means nothing was changed, either because the check equals the stored value or because
// there are no settings. The caller uses the result to decide whether the settings need writing.
bool SettingsMainPage::onSave()
{
    SettingsProvider *settings = settingsProvider();
    const bool checked = d->updateCheckBox->isChecked();
    if (!settings || checked == settings->updateCheckerEnabled())
        return false;
    // The setter tells the shell.
    settings->setUpdateCheckerEnabled(checked);
    return true;
}
