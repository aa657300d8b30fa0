#pragma once

#include "uilib/windows/cdialog.h"

#include <QScopedPointer>

// The properties of one picture file: name, folder, byte size, pixel size,
// format by content and dates. No buttons; a press outside closes it.
class FileInfoDialog : public CDialog
{
    Q_OBJECT

public:
    explicit FileInfoDialog(QWidget *parent = nullptr);
    ~FileInfoDialog() override;

    void setFile(const QString &path);
    QString file() const;

    void updateTexts() override;
    void applyStyle() override;

private:
    void showInFolder();
    void onMousePressed(const QPoint &nativePos);

    class Private;
    QScopedPointer<Private> d;
};
