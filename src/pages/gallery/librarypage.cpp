#include "pages/gallery/librarypage.h"

#include "app/settingsprovider.h"

#include <QDir>
#include <QFileInfo>

class LibraryPage::Private
{
public:
    QString folder;
    QString file;
};

LibraryPage::LibraryPage(QWidget *parent)
    : CPanel(1006, parent)
    , d(new Private)
{
}

LibraryPage::~LibraryPage() = default;

void LibraryPage::showFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return;
    d->folder = info.absolutePath();
    d->file = info.absoluteFilePath();
}

void LibraryPage::openDirectory(const QString &path)
{
    QString folder = path;
    if (!QDir(folder).exists()) {
        SettingsProvider *settings = settingsProvider();
        folder = settings ? settings->homePath() : QDir::homePath();
    }
    d->folder = folder;
    d->file.clear();
}

void LibraryPage::retranslate()
{
}

QString LibraryPage::currentFolder() const
{
    return d->folder;
}

QString LibraryPage::currentFile() const
{
    return d->file;
}
