#pragma once

#include "uilib/widgets/cpanel.h"

#include <QScopedPointer>

// The settings dialog's page: the folder for new pictures, stored as soon as
// it is picked, and the automatic update check, stored by onSave.
class SettingsMainPage : public CPanel
{
    Q_OBJECT
public:
    explicit SettingsMainPage(QWidget *parent = nullptr);
    ~SettingsMainPage() override;

    void updateTexts();
    void chooseFolder();

public slots:
    // True when the update check changed.
    bool onSave();

private:
    class Private;
    QScopedPointer<Private> d;
};
