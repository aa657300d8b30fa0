#pragma once

#include "app/hotkeyentry.h"

class QDataStream;

// Only the action ids and key texts are stored; the rest comes from the built-in table.
QDataStream &writeHotkeys(QDataStream &stream, const Hotkeys &hotkeys);
QDataStream &readHotkeys(QDataStream &stream, Hotkeys &hotkeys);

QDataStream &operator<<(QDataStream &stream, const Hotkeys &hotkeys);
QDataStream &operator>>(QDataStream &stream, Hotkeys &hotkeys);
