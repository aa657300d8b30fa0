#pragma once

#include "uilib/widgets/cpanel.h"

#include <QDir>
#include <QScopedPointer>

class CButton;
class CLinEdit;
class LibraryZoomBox;

// The grid's bar: back, the current folder (click to choose another), the
// thumbnail zoom and the search field.
class SelectImageBar : public CPanel
{
    Q_OBJECT
public:
    explicit SelectImageBar(QWidget *parent = nullptr);
    ~SelectImageBar() override;

    // Stores the folder as the gallery's folder and announces it, also
    // when it is the one shown.
    void setDirectory(const QString &path);
    QDir directory() const;
    void setZoomValue(int value);

    CButton *backButton() const;
    CButton *folderButton() const;
    LibraryZoomBox *zoomBox() const;
    CLinEdit *searchField() const;

    void retranslate();

signals:
    void backButtonClicked();
    void currentDirChanged(const QString &path);
    void sizeChanged(int size);
    void filterChanged(const QString &text);

private:
    void chooseDirectory();

    class Private;
    QScopedPointer<Private> d;
    QDir m_directory{QString()};
};
