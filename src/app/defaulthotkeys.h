#pragma once

#include "app/hotkeyentry.h"

// The built-in shortcut table, in menu order.
Hotkeys defaultHotkeys();
