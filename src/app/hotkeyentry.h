#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One keyboard shortcut: its action, key text and icon.
struct HotkeyEntry
{
    int group = 0;
    int id = 0;
    QString keys;
    QString icon;
    bool flag = true;

    bool operator==(const HotkeyEntry &other) const
    {
        return group == other.group && id == other.id && keys == other.keys && icon == other.icon
            && flag == other.flag;
    }
};

// Held by value: the list travels in QVariants and signals.
using Hotkeys = QList<HotkeyEntry>;

Q_DECLARE_METATYPE(Hotkeys)
