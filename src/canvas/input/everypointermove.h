#pragma once

// While one of these lives, every pointer move reaches the program. The
// window system's input is otherwise merged where it piles up while the
// program is busy: only the last of the moves that waited is delivered, and
// a brush stroke would join the positions between by a straight line. The
// merge happens before any widget sees the events, so only the application's
// switch for it can keep them. Brushes hold one while they are on; the
// switch goes back to what it was when the last of them goes.
class EveryPointerMove
{
public:
    EveryPointerMove();
    ~EveryPointerMove();
    EveryPointerMove(const EveryPointerMove &) = delete;
    EveryPointerMove &operator=(const EveryPointerMove &) = delete;
};
