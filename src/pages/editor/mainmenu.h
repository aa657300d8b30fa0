#pragma once

#include <QObject>
#include <QScopedPointer>

class CWindowMenu;

// Fills the editor's "Файл" pop-up with the file commands, shows each one's
// hot key beside it, keeps the recent files in step with the application's
// list and answers the file hot keys the tool bar hands on.
class MainMenu : public QObject
{
    Q_OBJECT
public:
    MainMenu(QObject *parent, CWindowMenu *popup);
    ~MainMenu() override;

    // True for every hot key of a row, enabled or not.
    bool handleHotkey(int id);
    void setSaveEnabled(bool enabled);
    void setSaveAsEnabled(bool enabled);
    void setFlattenEnabled(bool enabled);
    void retranslate();

signals:
    void saveClicked();
    void saveAsClicked();
    void flattenClicked();

private:
    void updateHotkeyTexts();
    void rebuildRecentFiles();
    void onFileOpened();
    void showFileInfo();

    class Private;
    QScopedPointer<Private> d;
};
