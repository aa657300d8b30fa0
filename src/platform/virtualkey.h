#pragma once

#include <QtGlobal>

// The key codes of a layout-independent key position. Shortcuts match the
// key's place on the keyboard, not the character the active layout gives it.
class VirtualKey
{
public:
    // The virtual-key code at the position of a native key code, 0 for none.
    static int fromNativeScanCode(quint32 scanCode);
};
