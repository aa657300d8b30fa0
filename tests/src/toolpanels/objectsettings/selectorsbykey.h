#pragma once

// A panel's selectors by the key each one shows, for telling which of them a
// panel shows.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace PanelsTest {

struct SelectorsByKey
{
    // The keys of the selectors shown on the panel, sorted.
    QStringList visibleKeys(QWidget *panel) const
    {
        QStringList keys;
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
            if (it.value()->isVisibleTo(panel))
                keys.append(it.key());
        }
        keys.sort();
        return keys;
    }

    QHash<QString, QWidget *> byKey;
};

inline QStringList sortedKeys(QStringList keys)
{
    keys.sort();
    return keys;
}

} // namespace PanelsTest
