/*
 * Steps through a folder's file names by an index into the names that pass the filter, kept beside
 * the full listing. Listing comes first, then filtering, then the index is looked up from the
 * current name, because each step reads the result of the one before. Stepping and deleting move
 * the index directly and announce the new path with valueChanged; listing and filtering change the
 * state silently.
 */
#include "pages/gallery/carousel/filecarouselhandler.h"

#include "app/ui.h"
#include "pages/gallery/recyclebin.h"
#include "tools/util.h"
#include "uilib/widgets/cbutton.h"

#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QRegExp>

class FileCarouselHandler::Private
{
public:
    // Guarded pointers: the buttons belong to others and may be destroyed first, and enable() then
    // skips them.
    QPointer<QWidget> previous;
    QPointer<QWidget> next;
    QPointer<QWidget> remove;
    // A position in filteredNames, not in allNames; -1 while the current name is not among them.
    int index = -1;
    QDir folder;
    QString currentName;
    QStringList allNames;
    QRegExp filter;
    QStringList filteredNames;
    QStringList nameFilters;
    QDir::Filters filters;
    QDir::SortFlags sort;
    std::function<bool(const QString &)> removalCheck;

    // -1 for an empty list.
    int last() const { return filteredNames.size() - 1; }

    static void enable(QWidget *button, bool enabled)
    {
        if (button)
            button->setEnabled(enabled);
    }
};

FileCarouselHandler::FileCarouselHandler(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
}

FileCarouselHandler::~FileCarouselHandler() = default;

void FileCarouselHandler::setNavigationButtons(QWidget *previous, QWidget *next)
{
    if (!previous || !next)
        return;
    d->previous = previous;
    d->next = next;
    // Another kind of widget is still enabled and disabled, but its clicks are not connected.
    if (auto *button = qobject_cast<CButton *>(previous))
        connect(button, &CButton::clicked, this, &FileCarouselHandler::previous);
    if (auto *button = qobject_cast<CButton *>(next))
        connect(button, &CButton::clicked, this, &FileCarouselHandler::next);
}

void FileCarouselHandler::setDeleteButton(QWidget *button)
{
    if (!button)
        return;
    d->remove = button;
    if (auto *clickable = qobject_cast<CButton *>(button))
        connect(clickable, &CButton::clicked, this, &FileCarouselHandler::removeCurrent);
    updateDeleteButton();
}

void FileCarouselHandler::setRemovalCheck(const std::function<bool(const QString &)> &check)
{
    d->removalCheck = check;
}

void FileCarouselHandler::setFile(const QString &path, const QStringList &nameFilters, QDir::Filters filters,
                                  QDir::SortFlags sort)
{
    const QFileInfo file(path);
    d->folder = file.absoluteDir();
    d->nameFilters = nameFilters;
    d->filters = filters;
    d->sort = sort;
    list();
    refilter();
    d->currentName = file.fileName();
    // A file that is hidden or filtered out gets -1, which stops stepping and deleting, yet
    // currentFilePath() still returns it.
    d->index = d->filteredNames.indexOf(d->currentName);
    updateNavigationButtons();
    updateDeleteButton();
}

void FileCarouselHandler::relist()
{
    list();
    // The file on screen keeps its place among the others, so that stepping
    // goes on from it, also once another program has taken it away.
    if (!d->currentName.isEmpty() && !d->allNames.contains(d->currentName)) {
        // Finds the place by name ignoring case, with the exact name deciding between names that
        // differ in case only. With "a.png" and "C.png" listed and "B.png" current, the loop
        // passes "a.png", stops at "C.png" and inserts at 1.
        const QString key = d->currentName.toLower();
        int at = 0;
        while (at < d->allNames.size()) {
            const QString name = d->allNames.at(at);
            const int byKey = name.toLower().compare(key);
            if (byKey > 0 || (byKey == 0 && name > d->currentName))
                break;
            ++at;
        }
        d->allNames.insert(at, d->currentName);
    }
    refilter();
    d->index = d->filteredNames.indexOf(d->currentName);
    updateNavigationButtons();
    updateDeleteButton();
}

void FileCarouselHandler::list()
{
    d->allNames.clear();
    const QStringList names = d->folder.entryList(d->nameFilters, d->filters, d->sort);
    const QSet<QString> hidden = Util::hiddenNames(d->folder.absolutePath());
    for (const QString &name : names) {
        if (!hidden.contains(name))
            d->allNames.append(name);
    }
}

void FileCarouselHandler::updateNavigationButtons()
{
    // Of three files, index 0 enables only next, 1 both and 2 only previous; a single file or
    // index -1 enables neither.
    const bool several = d->index != -1 && d->filteredNames.size() > 1;
    Private::enable(d->previous, several && d->index > 0);
    Private::enable(d->next, several && d->index < d->last());
}

void FileCarouselHandler::setFilter(const QString &text)
{
    d->filter = QRegExp(text, Qt::CaseInsensitive, QRegExp::Wildcard);
    refilter();
    // The index stays the current file's position, so stepping and deleting
    // never reach past the new list.
    d->index = d->filteredNames.indexOf(d->currentName);
    updateDeleteButton();
}

QString FileCarouselHandler::currentFilePath() const
{
    return d->currentName.isEmpty() ? QString() : d->folder.filePath(d->currentName);
}

void FileCarouselHandler::previous()
{
    if (d->index == -1)
        return;
    if (d->index > 0)
        setCurrentIndex(d->index - 1);
    // Read after the step, so going from 1 to 0 turns the button off.
    Private::enable(d->previous, d->index != 0);
    Private::enable(d->next, true);
}

void FileCarouselHandler::next()
{
    if (d->index == -1)
        return;
    // The last file is the end: stepping does not wrap round to the first.
    if (d->index < d->last())
        setCurrentIndex(d->index + 1);
    Private::enable(d->next, d->index != d->last());
    Private::enable(d->previous, true);
}

void FileCarouselHandler::removeCurrent()
{
    if (d->index == -1)
        return;
    const QString path = d->folder.filePath(d->currentName);
    // A check that is set decides alone; the folder test below runs only without one.
    if (d->removalCheck && !d->removalCheck(path))
        return;
    // A folder that took the file's name would go with all it holds.
    if (!d->removalCheck && QFileInfo(path).isDir()) {
        if (Ui *ui = Ui::instance())
            ui->showFileReplacedByFolder(path);
        return;
    }
    if (!RecycleBin::removeAfterConfirmation(path))
        return;

    // Sent before the lists change, so a receiver still gets the removed file from
    // currentFilePath().
    emit fileRemoved(path);
    const QString removedName = d->currentName;
    // Must come before the name is taken out, as last() counts it. Of a, b and c, deleting b keeps
    // index 1, which then names c; deleting c moves 2 to 1, which is b; deleting an only file
    // leaves -1.
    if (d->index == d->last())
        --d->index;
    d->filteredNames.removeAll(removedName);
    if (d->filteredNames.size() == 1) {
        Private::enable(d->previous, false);
        Private::enable(d->next, false);
    }
    if (d->index == -1) {
        d->currentName.clear();
        updateDeleteButton();
        emit valueChanged(QString(), path);
        return;
    }
    d->currentName = d->filteredNames.at(d->index);
    emit valueChanged(currentFilePath(), path);
}

void FileCarouselHandler::refilter()
{
    // A match anywhere in the name keeps it; until a filter is set, the default expression keeps
    // every name.
    d->filteredNames = d->allNames.filter(d->filter);
}

// The index must be within filteredNames. Index and name are both set before the signal, so a
// receiver already reads the new file.
void FileCarouselHandler::setCurrentIndex(int index)
{
    const QString old = currentFilePath();
    d->index = index;
    d->currentName = d->filteredNames.at(index);
    emit valueChanged(currentFilePath(), old);
}

void FileCarouselHandler::updateDeleteButton()
{
    Private::enable(d->remove, d->index != -1);
}
