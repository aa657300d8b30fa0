#include "pages/gallery/grid/folderlisting.h"

#include "app/application.h"
#include "platform/folderfiles.h"
#include "tools/util.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace FolderListing {

QStringList picturePaths(const QString &folder)
{
    // QDir matches every name against every filter's expression; comparing
    // the suffix with the formats does the same for filters like "*.jpg".
    QStringList suffixes;
    const QStringList filters = Application::imageNameFilters();
    for (const QString &filter : filters)
        suffixes.append(filter.mid(2));
    const auto readable = [&suffixes](const QStringRef &name) {
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot < 0)
            return false;
        const QStringRef suffix = name.mid(dot + 1);
        return std::any_of(suffixes.cbegin(), suffixes.cend(), [&suffix](const QString &format) {
            return suffix.compare(format, Qt::CaseInsensitive) == 0;
        });
    };
    const QSet<QString> hidden = Util::hiddenNames(folder);

    struct Entry
    {
        QString key;
        QStringRef name;
        const QString *path;
    };
    const QStringList paths = FolderFiles::paths(folder);
    const int nameStart = folder.size() + 1;
    std::vector<Entry> entries;
    entries.reserve(size_t(paths.size()));
    for (const QString &path : paths) {
        const QStringRef name = path.midRef(nameStart);
        if (readable(name) && (hidden.isEmpty() || !hidden.contains(name.toString())))
            entries.push_back({name.toString().toLower(), name, &path});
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
        listed.append(*entry.path);
    return listed;
}

} // namespace FolderListing
