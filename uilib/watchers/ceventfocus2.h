#pragma once

#include <QObject>

class QWidget;

// Takes the focus away from a widget when the mouse is pressed outside it,
// also where no other widget would take the focus.
class CEventFocus2 : public QObject
{
    Q_OBJECT

public:
    explicit CEventFocus2(QWidget *widget);
    ~CEventFocus2() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Private;
    Private *d;
};
