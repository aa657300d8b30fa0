#pragma once

class CEventFocus2;
class QWidget;

// Mix-in of widgets that may carry a focus watcher; the slot stays empty.
class CEventFocus1
{
public:
    explicit CEventFocus1(QWidget *widget);
    virtual ~CEventFocus1();

    CEventFocus1(const CEventFocus1 &) = delete;
    CEventFocus1 &operator=(const CEventFocus1 &) = delete;

private:
    struct Private;
    Private *d;
};
