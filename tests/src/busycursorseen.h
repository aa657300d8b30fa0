#pragma once

// Whether the busy cursor was over the program each time a signal of the
// work came, which the work sends while it runs.

#include <QCursor>
#include <QGuiApplication>
#include <QList>
#include <QObject>

inline bool busyCursorShown()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::BusyCursor;
}

class BusyCursorSeen
{
public:
    template<class Sender, class Signal>
    BusyCursorSeen(Sender *sender, Signal signal)
        : m_connection(QObject::connect(sender, signal, [this] { m_seen << busyCursorShown(); }))
    {
    }
    ~BusyCursorSeen() { QObject::disconnect(m_connection); }
    BusyCursorSeen(const BusyCursorSeen &) = delete;
    BusyCursorSeen &operator=(const BusyCursorSeen &) = delete;

    // The signal came, always under the busy cursor.
    bool alwaysBusy() const { return !m_seen.isEmpty() && !m_seen.contains(false); }
    int count() const { return m_seen.size(); }

private:
    QList<bool> m_seen;
    QMetaObject::Connection m_connection;
};
