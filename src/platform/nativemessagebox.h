#pragma once

#include <QString>

// A message box that needs neither the editor's theme nor its services
// object: for failures before either exists. Blocks until it is closed.
class NativeMessageBox
{
public:
    static void information(const QString &text, const QString &caption);
};
