#pragma once

#include "uilib/windows/cdialog.h"

#include <QScopedPointer>

// The properties of one picture file.
class FileInfoDialog : public CDialog
{
    Q_OBJECT

public:
    explicit FileInfoDialog(QWidget *parent = nullptr);
    ~FileInfoDialog() override;

    void setFile(const QString &path);
    QString file() const;

private:
    class Private;
    QScopedPointer<Private> d;
};
