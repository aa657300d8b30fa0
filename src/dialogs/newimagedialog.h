#pragma once

#include "uilib/windows/cdialog.h"

#include <QScopedPointer>

class QImage;

// Composes a new blank picture into the caller's image on "Создать".
class NewImageDialog : public CDialog
{
    Q_OBJECT

public:
    explicit NewImageDialog(QImage *result, QWidget *parent = nullptr);
    ~NewImageDialog() override;

    void updateTexts() override;
    void done(int index) override;

private:
    class Private;
    QScopedPointer<Private> d;
};
