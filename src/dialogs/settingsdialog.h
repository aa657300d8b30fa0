#pragma once

#include "uilib/windows/cdialog.h"

#include <QScopedPointer>

// The program's settings.
class SettingsDialog : public CDialog
{
    Q_OBJECT

public:
    explicit SettingsDialog(QWidget *parent = nullptr);
    ~SettingsDialog() override;

    void updateTexts() override;

private:
    class Private;
    QScopedPointer<Private> d;
};
