#pragma once

#include <QVariant>
#include <QWidget>

// The base of the property selectors: a settings panel keeps them by property
// name and loads a whole property set through setValue, which never emits the
// selector's change signal; user actions always do. The undo command of a
// selector change reads the value pair of the last change.
class InterfaceSelector : public QWidget
{
public:
    explicit InterfaceSelector(QWidget *parent = nullptr);
    ~InterfaceSelector() override;

    virtual void setValue(const QVariant &value) = 0;
    virtual void setTitle(const QString &title) = 0;

    // Invalid unless the selector records its changes.
    QVariant oldValue;
    QVariant newValue;
};
