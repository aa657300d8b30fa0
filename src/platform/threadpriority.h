#pragma once

// Scheduling of background threads. A pool thread that decodes pictures
// lowers itself once, so that the GUI thread, which shares the processor
// with every decoder of its own process, gets on at once when it has work.
class ThreadPriority
{
public:
    // Lowers the calling thread below the process's others; a second call
    // from the same thread does nothing.
    static void lowerCurrentThread();
};
