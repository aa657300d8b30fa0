#pragma once

#include "uilib/widgets/cpanel.h"

#include <QScopedPointer>

class LatestFilesWidget;
class MainHomeWidget;

// The first page of the main window: the drop area with its four buttons on
// the left, the recent files on the right. The buttons only say what was
// asked for; the main window carries it out.
class HomePage : public CPanel
{
    Q_OBJECT
public:
    explicit HomePage(QWidget *parent = nullptr);
    ~HomePage() override;

    void retranslate();
    MainHomeWidget *dropArea() const;
    LatestFilesWidget *recentFiles() const;

signals:
    void openFileClicked();
    void newFileClicked();
    void openGalleryClicked();
    void createFromClipboardClicked();

private:
    class Private;
    QScopedPointer<Private> d;
};
