#pragma once

#include "uilib/windows/cwindow.h"

#include <QScopedPointer>

class CButton;
class CStack;
class EditorPage;
class HomePage;
class LibraryPage;

// The program's only top-level window: the start page, the editor and the
// gallery in one stack, switched by what the application and the pages
// report, and three buttons in the title bar (update found, settings, about).
class MainWindow : public CWindow
{
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    void updateTexts() override;
    // The first size and place, when none was stored.
    void applyDefaultGeometry() override;
    void updateTitle();

    CStack *pageStack() const;
    HomePage *homePage() const;
    EditorPage *editorPage() const;
    LibraryPage *libraryPage() const;
    CButton *updateButton() const;
    CButton *settingsButton() const;
    CButton *aboutButton() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTitleBar();
    void connectPages();
    // Makes the page current, remembering the one it replaces.
    void showPage(QWidget *page);
    void openGalleryOn(const QString &folder);

    class Private;
    QScopedPointer<Private> d;
};
