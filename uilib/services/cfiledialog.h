#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The open, save and folder dialogs of the whole program: Qt's own dialog,
// whatever the platform's theme would bring, that deletes and renames
// nothing. Its Delete key and menu would delete a folder, with everything in
// it, past the trash; a new folder can still be made.
class CFileDialog
{
public:
    // A folder; links are not followed.
    static QString getExistingDirectory(QWidget *parent, const QString &title, const QString &folder);
    static QString getOpenFileName(QWidget *parent, const QString &title, const QString &folder,
                                   const QString &filter);
    static QStringList getOpenFileNames(QWidget *parent, const QString &title, const QString &folder,
                                        const QString &filter);
    // proposed: a folder, or a file's path in the folder to open.
    static QString getSaveFileName(QWidget *parent, const QString &title, const QString &proposed,
                                   const QString &filter);
};
