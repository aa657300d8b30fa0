/*
 * Waits for a moment when a message would not disturb the user, then runs the action once and
 * deletes itself. Each timeout tests the main window and open dialogs or popups; a failed test
 * starts the same interval again.
 */
#include "uilib/services/notannoyingmessagetimer.h"

#include <QApplication>

#include "uilib/services/csystemtools.h"
#include "uilib/windows/cwindow.h"

NotAnnoyingMessageTimer::NotAnnoyingMessageTimer(const QString &name, int ms, std::function<void()> action,
                                                 QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_action(std::move(action))
{
    setObjectName(name);
    m_timer.setSingleShot(true);
    m_timer.setInterval(ms);
    connect(&m_timer, &QTimer::timeout, this, &NotAnnoyingMessageTimer::onTimeout);
    m_timer.start();
}

QString NotAnnoyingMessageTimer::name() const
{
    return m_name;
}

void NotAnnoyingMessageTimer::onTimeout()
{
    CSystemTools *tools = CSystemTools::instance();
    CWindow *window = tools ? tools->mainWindow() : nullptr;
    const bool idle = window && !window->isInSizeMove() && window->isActiveWindow()
        && !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
    if (!idle) {
        // A full new interval: with ms 5000 the tests come about 5, 10 and 15 seconds after the
        // start, without limit, also while there is no main window.
        m_timer.start();
        return;
    }
    if (m_action)
        m_action();
    // Deferred because this code runs inside the timeout signal of m_timer, a member of this
    // object.
    deleteLater();
}
