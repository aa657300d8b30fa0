#pragma once

#include "pages/gallery/loader/imagemanager.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThreadPool>

// The loader's thread pools, for tests that order its tasks.
namespace LoaderPools {

inline QList<QThreadPool *> of(const ImageManager &manager)
{
    return manager.findChildren<QThreadPool *>();
}

// The pool down to one thread, held busy until held is released once.
inline void hold(QThreadPool *pool, QSemaphore &held)
{
    pool->setMaxThreadCount(1);
    pool->start([&held] { held.acquire(); });
}

// Every pool so, until release() is called.
inline void hold(const ImageManager &manager, QSemaphore &held)
{
    for (QThreadPool *pool : of(manager))
        hold(pool, held);
}

inline void release(const ImageManager &manager, QSemaphore &held)
{
    held.release(of(manager).size());
}

// Runs every task, and those their results start, and delivers every result.
inline bool drain(const ImageManager &manager, int timeoutMs = 30000)
{
    for (int round = 0; round < 100; ++round) {
        bool idle = true;
        for (QThreadPool *pool : of(manager))
            idle = pool->waitForDone(timeoutMs) && idle;
        QCoreApplication::sendPostedEvents();
        for (QThreadPool *pool : of(manager))
            idle = pool->waitForDone(0) && idle;
        if (idle)
            return true;
    }
    return false;
}

} // namespace LoaderPools
