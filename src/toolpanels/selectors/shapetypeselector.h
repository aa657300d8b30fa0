#pragma once

#include "toolpanels/selectors/interfaceselector.h"

#include <QScopedPointer>

class CButton;

// Four exclusive buttons for the shape kinds; none is checked for a shape
// without a button of its own or for no shape.
class ShapeTypeSelector : public InterfaceSelector
{
    Q_OBJECT

public:
    explicit ShapeTypeSelector(QWidget *parent = nullptr);
    ~ShapeTypeSelector() override;

    void setValue(const QVariant &value) override;
    void setTitle(const QString &title) override;

signals:
    // The group's own signal; userData is an Enums::ShapeType value.
    void toggled(CButton *button, const QVariant &userData);

private:
    class Private;
    QScopedPointer<Private> d;
};
