#pragma once

#include "toolpanels/selectors/interfaceselector.h"

#include <QScopedPointer>

// Three exclusive buttons for the arrow sizes; exactly one is always checked.
class ArrowSizeSelector : public InterfaceSelector
{
    Q_OBJECT

public:
    explicit ArrowSizeSelector(QWidget *parent = nullptr);
    ~ArrowSizeSelector() override;

    void setValue(const QVariant &value) override;
    void setTitle(const QString &title) override;

signals:
    // An Enums::ArrowType value.
    void valueChanged(const QVariant &value);

private:
    class Private;
    QScopedPointer<Private> d;
};
