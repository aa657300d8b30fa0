// The main-window registry of the services object.

#include "uilib/services/csystemtools.h"
#include "uilib/services/csystemtools_p.h"

#include <QMutexLocker>

#include "uilib/application/capplicaiton.h"
#include "uilib/services/notannoyingmessagetimer.h"
#include "uilib/settings/csettingsstorage.h"
#include "uilib/windows/cstartscreen.h"

// Creates the window at most once during its lifetime: the mutex covers both the check and the
// store, and a repeated call returns without a signal. Once that window is destroyed, the QPointer
// is null and the next call makes a new one.
void CSystemTools::createMainWindow()
{
    QMutexLocker lock(&d->mainWindowMutex);
    if (d->mainWindow)
        return;
    CWindow *window = createMainWindowWidget();
    if (window) {
        d->mainWindow = window;
        auto *app = dynamic_cast<CApplicaiton *>(QCoreApplication::instance());
        if (app) {
            // The program connects its own handler for the message text.
            connect(app, &QtSingleApplication::messageReceived, window,
                    [window] { CWindow::showWindow(window, CWindow::NoChange); });
        }
        // Queued, so the handler runs from the event loop after the code that shows the window has
        // returned. The handle is kept for onMainWindowShowed() to cut.
        d->mainWindowShowed = connect(window, &CWidgetBase::showed, this, &CSystemTools::onMainWindowShowed,
                                      Qt::QueuedConnection);
        if (app) {
            if (auto *screen = qobject_cast<CStartScreen *>(app->startScreen()))
                screen->finishWith(window);
        }
    }
    // Also sent with null when no window could be made, so receivers must test the pointer.
    emit mainWindowCreated(window);
}

CWindow *CSystemTools::mainWindow() const
{
    return d ? d->mainWindow.data() : nullptr;
}

void CSystemTools::onMainWindowShowed()
{
    // Cut first, so that hiding and showing the window again does not repeat the one-time signals
    // below.
    disconnect(d->mainWindowShowed);
    auto *app = dynamic_cast<CApplicaiton *>(QCoreApplication::instance());
    if (app && app->isStartScreenVisible())
        app->startScreen()->hide();
    CSettingsStorage *settings = app ? app->settings() : nullptr;
    if (settings && settings->showFirstStartWizard()) {
        // Cleared before the signal: a slot that asks showFirstStartWizard() already gets false,
        // and so does the next start.
        settings->setShowFirstStartWizard(false);
        emit mainWindowShowedFirstTimeEver();
    }
    emit mainWindowShowedFirstTimeInCurrentSession();
}

void CSystemTools::startNotAnnoyingMessageTimer(const QString &name, int ms, std::function<void()> action)
{
    // No pointer is kept: the timer object belongs to this parent and deletes itself after its
    // action has run.
    new NotAnnoyingMessageTimer(name, ms, std::move(action), this);
}
