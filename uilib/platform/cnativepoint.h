#pragma once

// A point in native screen pixels (device pixels of the virtual desktop), as the
// window system reports it to hooks and native events.
struct CNativePoint
{
    int x = 0;
    int y = 0;
};
