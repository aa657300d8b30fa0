#pragma once

#include <QObject>

class QWidget;

// Reports child widgets of an object being added, removed, entered and left.
// A flag switches on both signals of its pair: added with removed, enter with leave.
class CEventChildren : public QObject
{
    Q_OBJECT

public:
    enum Flag {
        WatchAdded = 1,
        WatchRemoved = 2,
        WatchEnter = 4,
        WatchLeave = 8,
        Recursive = 4096, // every widget below the watched object, all generations
    };
    Q_ENUM(Flag)

    CEventChildren(int flags, QObject *watched, QObject *parent);
    ~CEventChildren() override;

    void setWatchedObject(QObject *watched);

    bool eventFilter(QObject *object, QEvent *event) override;

signals:
    // A removed child may be in its destructor already: compare it, do not use it.
    void childWidgetAdded(QWidget *child);
    void childWidgetEntered(QWidget *child);
    void childWidgetLeaved(QWidget *child);
    void childWidgetRemoved(QWidget *child);

private:
    struct Private;
    Private *d;
};
