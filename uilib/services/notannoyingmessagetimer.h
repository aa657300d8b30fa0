#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Holds a deferred action until the user is idle in the main window; lives
// as a child of the services object and dies with it.
class NotAnnoyingMessageTimer : public QObject
{
    Q_OBJECT
public:
    NotAnnoyingMessageTimer(const QString &name, int ms, std::function<void()> action, QObject *parent);

    QString name() const;

private:
    void onTimeout();

    QTimer m_timer;
    QString m_name;
    std::function<void()> m_action;
};
