#pragma once

#include "uilib/windows/cdialog.h"

#include <QScopedPointer>

class CLinEdit;

// Saves the open picture as a new file. The result is 2 only when the save
// was confirmed and the file written; anything else counts as cancelled.
class SaveDialog : public CDialog
{
    Q_OBJECT

public:
    explicit SaveDialog(QWidget *parent = nullptr);
    ~SaveDialog() override;

    void updateTexts() override;
    CLinEdit *pathEdit() const;

    void done(int index) override;

private:
    class Private;
    QScopedPointer<Private> d;
};
