#pragma once

#include <QString>

// The type families the editor's windows are drawn with are not free; each is
// mapped once, here, to a free family from the system's font packages, so that
// QFont("Segoe UI") anywhere in the editor gets the replacement.
class EditorFonts
{
public:
    // Registers the replacements with Qt's font substitution (once per process).
    static void install();
    // The family that is really used for a named one; unknown names stay.
    static QString family(const QString &named);
};
