#pragma once

#include "uilib/widgets/cpanel.h"

#include <QScopedPointer>

// The gallery of a picture folder. It leaves through finished: an empty text
// goes back, a path opens that file in the editor.
class LibraryPage : public CPanel
{
    Q_OBJECT
public:
    explicit LibraryPage(QWidget *parent = nullptr);
    ~LibraryPage() override;

    // Shows the file's folder with the file selected.
    void showFile(const QString &path);
    // Lists the folder, or the home folder when it is missing.
    void openDirectory(const QString &path);
    void retranslate();

    QString currentFolder() const;
    QString currentFile() const;

signals:
    void finished(const QString &path);

private:
    class Private;
    QScopedPointer<Private> d;
};
