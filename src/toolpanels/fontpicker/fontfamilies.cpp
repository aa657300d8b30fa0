/*
 * Asks Qt's font database for every public family that has at least one style, and condenses its
 * writing systems and styles into one table entry. The sample text is left empty for families that
 * can show Latin.
 */
#include "toolpanels/fontpicker/fontfamilies.h"

#include <QFont>
#include <QFontDatabase>

namespace {

// Families that cannot show Latin text get a sample of their own script.
QString sampleTextFor(const QList<QFontDatabase::WritingSystem> &systems)
{
    if (systems.contains(QFontDatabase::Latin))
        return QString();
    for (QFontDatabase::WritingSystem system : systems) {
        // Any and Symbol name no script, so the first real one decides: Greek followed by Cyrillic
        // gives the Greek sample.
        if (system != QFontDatabase::Any && system != QFontDatabase::Symbol)
            return QFontDatabase::writingSystemSample(system);
    }
    return QString();
}

} // namespace

FamilyTable buildFontFamilies()
{
    FamilyTable table;
    const QFontDatabase database;
    const QStringList families = database.families();
    for (const QString &family : families) {
        if (family.isEmpty() || database.isPrivateFamily(family))
            continue;
        const QStringList styles = database.styles(family);
        if (styles.isEmpty())
            continue;
        const QList<QFontDatabase::WritingSystem> systems = database.writingSystems(family);
        FamilyInfo info;
        // A family that offers Latin as well does not count as a symbol font, since its name can
        // be read in its own letters.
        info.symbol = systems.contains(QFontDatabase::Symbol) && !systems.contains(QFontDatabase::Latin);
        info.sampleText = sampleTextFor(systems);
        for (const QString &style : styles) {
            // One matching style is enough, and later ones cannot clear it. Any weight above
            // Normal counts, Medium included.
            info.hasBold |= database.weight(family, style) > QFont::Normal;
            info.hasItalic |= database.italic(family, style);
        }
        table.insert(family, info);
    }
    return table;
}
