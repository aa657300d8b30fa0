#pragma once

#include "toolpanels/selectors/interfaceselector.h"

#include <QScopedPointer>

// Two buttons that move the object one step back or forward in the stack.
// It keeps no value: the receiver makes the step.
class ZIndexSelector : public InterfaceSelector
{
    Q_OBJECT

public:
    enum Type {
        BACKWARD = -1,
        FORWARD = 1,
    };
    Q_ENUM(Type)

    explicit ZIndexSelector(QWidget *parent = nullptr);
    ~ZIndexSelector() override;

    void setValue(const QVariant &value) override;
    void setTitle(const QString &title) override;
    void retranslate();

signals:
    void valueChanged(ZIndexSelector::Type type);

private:
    class Private;
    QScopedPointer<Private> d;
};
