#pragma once

#include "app/hotkeyentry.h"

class QKeyEvent;
class QKeySequence;

// The shortcut table: the built-in keys with the stored ones merged in.
// Read afresh on every call, so a changed setting shows at once.
Hotkeys loadHotkeys();

// The entry of an action, or the empty entry (id 0).
HotkeyEntry hotkeyFor(int id);
HotkeyEntry hotkeyFor(const QKeySequence &sequence);

// The action of a key press, 0 for none or while a mouse button is held.
// The key counts by its place on the keyboard, whatever the layout, and a
// keypad key matches the same key of the main keyboard.
int hotkeyActionForKeyEvent(const QKeyEvent *event);

// The unshifted meaning of a virtual-key code; Qt::Key_unknown when it has none.
int virtualKeyToQtKey(int virtualKey);
