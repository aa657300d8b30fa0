#pragma once

#include <QObject>

// Qt's own file dialogs write the size of a file below a kilobyte with the
// unit of Qt's Russian locale data, "байты", whatever the number ("309
// байты"). Installed on the application, this gives every such dialog, as it
// is shown, the sizes in the form the number asks ("309 байт").
class FileDialogSizes : public QObject
{
public:
    explicit FileDialogSizes(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
