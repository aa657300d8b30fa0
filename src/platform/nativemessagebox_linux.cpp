#include "platform/nativemessagebox.h"

#include <QMessageBox>

#include <cstdio>

void NativeMessageBox::information(const QString &text, const QString &caption)
{
    // Where nobody can answer (the start-up tests ask so), the text goes to
    // the error output instead of a box that would wait forever.
    if (qEnvironmentVariableIntValue("EDITOR_NO_UI") == 1) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
        std::fflush(stderr);
        return;
    }
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok);
    box.exec();
}
