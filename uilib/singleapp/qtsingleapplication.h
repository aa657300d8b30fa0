#pragma once

#include <QApplication>

class SingleInstanceChannel;

// A QApplication that knows whether another instance of the same program runs
// for the same user, and passes text messages to it.
//
// The first instance takes a lock file and listens on a local socket; a later
// instance finds the lock taken and talks to the first over that socket.
class QtSingleApplication : public QApplication
{
    Q_OBJECT

public:
    // GUIenabled is kept for the interface; the application is always a GUI one.
    QtSingleApplication(int &argc, char **argv, bool GUIenabled = true);
    ~QtSingleApplication() override;

    // True when another instance held the lock when this one was made.
    bool isRunning() const;

    // Delivers message to the running instance. True only when that instance
    // received it and acknowledged it within timeout milliseconds.
    bool sendMessage(const QString &message, int timeout = 5000);

    // The name of the local socket; derived from the program and the user.
    QString id() const;

signals:
    void messageReceived(const QString &message);

private:
    SingleInstanceChannel *m_channel;
};
