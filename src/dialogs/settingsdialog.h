#pragma once

#include "uilib/windows/cdialog.h"

#include <QScopedPointer>

// The program's settings: the folder for new pictures and the automatic
// update check. Deletes itself when closed.
class SettingsDialog : public CDialog
{
    Q_OBJECT

public:
    explicit SettingsDialog(QWidget *parent = nullptr);
    ~SettingsDialog() override;

    void updateTexts() override;
    // Both buttons and Escape: the update check is kept, then the dialog ends.
    void done(int index) override;

private:
    class Private;
    QScopedPointer<Private> d;
};
