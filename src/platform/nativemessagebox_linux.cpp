#include "platform/nativemessagebox.h"

#include <QMessageBox>

void NativeMessageBox::information(const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok);
    box.exec();
}
