#pragma once

#include <QDir>
#include <QObject>
#include <QScopedPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The picture files of one folder that pass the search text, with a current
// file, stepped through by previous and next buttons; the delete button
// sends the current file to the recycle bin and the following one takes its
// place. Files hidden as program-made pictures are left out. Re-listed, it
// takes in the files added since and keeps the current file current.
class FileCarouselHandler : public QObject
{
    Q_OBJECT
public:
    explicit FileCarouselHandler(QObject *parent = nullptr);
    ~FileCarouselHandler() override;

    void setNavigationButtons(QWidget *previous, QWidget *next);
    void setDeleteButton(QWidget *button);
    // Asked before the current file goes to the recycle bin; false keeps it.
    // Without one any regular file may go, and a folder never.
    void setRemovalCheck(const std::function<bool(const QString &path)> &check);

    // Lists the path's folder and makes the path current; emits nothing.
    void setFile(const QString &path, const QStringList &nameFilters, QDir::Filters filters,
                 QDir::SortFlags sort);
    // Lists the folder again with the last filters; the current file stays
    // current, and listed where it was even when it has gone from the disk.
    // Emits nothing.
    void relist();
    // Wildcards, any case, anywhere in the file name.
    void setFilter(const QString &text);

    // Empty when no file is current (the last one was deleted).
    QString currentFilePath() const;

    void previous();
    void next();
    void removeCurrent();

signals:
    // newPath is empty when the deleted file was the only one.
    void valueChanged(const QString &newPath, const QString &oldPath);
    void fileRemoved(const QString &path);

private:
    void list();
    void updateNavigationButtons();
    void refilter();
    void setCurrentIndex(int index);
    void updateDeleteButton();

    class Private;
    QScopedPointer<Private> d;
};
