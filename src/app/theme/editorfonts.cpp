#include "app/theme/editorfonts.h"

#include <QFont>

namespace {

struct FontMapping
{
    const char *named;
    const char *used; // Debian package in the comment
};

// "Tahoma" comes from fonts-wine and is registered by the widget library.
const FontMapping mappings[] = {
    {"Segoe UI", "Open Sans"},                   // fonts-open-sans
    {"Segoe UI Semibold", "Open Sans Semibold"}, // fonts-open-sans
    {"Segoe UI Mono", "DejaVu Sans Mono"},       // fonts-dejavu-core
};

} // namespace

void EditorFonts::install()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const FontMapping &m : mappings)
        QFont::insertSubstitution(QLatin1String(m.named), QLatin1String(m.used));
}

QString EditorFonts::family(const QString &named)
{
    for (const FontMapping &m : mappings) {
        if (named == QLatin1String(m.named))
            return QLatin1String(m.used);
    }
    return named;
}
