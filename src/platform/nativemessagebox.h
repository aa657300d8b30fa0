#pragma once

#include <QString>

// A message box that needs neither the editor's theme nor its services
// object: for failures before either exists. Blocks until it is closed;
// with the environment variable EDITOR_NO_UI set to 1 it writes the caption
// and the text to the error output instead.
class NativeMessageBox
{
public:
    static void information(const QString &text, const QString &caption);
};
