#include "pages/gallery/grid/folderlisting.h"

#include "app/application.h"
#include "platform/folderfiles.h"
#include "tools/util.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace FolderListing {

QStringList pictureNames(const QString &folder)
{
    // QDir matches every name against every filter's expression; comparing
    // the suffix with the formats does the same for filters like "*.jpg".
    QStringList suffixes;
    const QStringList filters = Application::imageNameFilters();
    for (const QString &filter : filters)
        suffixes.append(filter.mid(2));
    const auto readable = [&suffixes](const QString &name) {
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot < 0)
            return false;
        const QStringRef suffix = name.midRef(dot + 1);
        return std::any_of(suffixes.cbegin(), suffixes.cend(), [&suffix](const QString &format) {
            return suffix.compare(format, Qt::CaseInsensitive) == 0;
        });
    };
    const QSet<QString> hidden = Util::hiddenNames(folder);

    struct Entry
    {
        QString key;
        QString name;
    };
    std::vector<Entry> entries;
    const QStringList names = FolderFiles::names(folder);
    entries.reserve(size_t(names.size()));
    for (const QString &name : names) {
        if (readable(name) && !hidden.contains(name))
            entries.push_back({name.toLower(), name});
    }
    // QDir's order for QDir::Name | QDir::IgnoreCase; names that differ in
    // case only come in a fixed order of their own.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        const int byKey = a.key.compare(b.key);
        return byKey != 0 ? byKey < 0 : a.name < b.name;
    });

    QStringList listed;
    listed.reserve(int(entries.size()));
    for (const Entry &entry : entries)
        listed.append(entry.name);
    return listed;
}

} // namespace FolderListing
