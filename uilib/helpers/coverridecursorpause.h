#pragma once

#include <QCursor>
#include <QList>

// Takes every application override cursor away for its lifetime and puts
// them back in their order at its end: a box or dialog waiting for the user
// is not pointed at as busy, whatever work showed it.
class COverrideCursorPause
{
public:
    COverrideCursorPause();
    ~COverrideCursorPause();
    COverrideCursorPause(const COverrideCursorPause &) = delete;
    COverrideCursorPause &operator=(const COverrideCursorPause &) = delete;

private:
    // The innermost first.
    QList<QCursor> m_cursors;
};
