#include "uilib/services/rundelayed.h"

#include <QTimer>

void runDelayed(QObject *parent, const QString &objectName, int delayMs, std::function<void()> action)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(objectName);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action = std::move(action)] {
        // Gone before the call: an action that deletes the parent cannot
        // delete the timer a second time.
        timer->setParent(nullptr);
        timer->deleteLater();
        if (action)
            action();
    });
    timer->start(qMax(0, delayMs));
}
