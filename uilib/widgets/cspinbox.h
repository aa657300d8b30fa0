#pragma once

#include "uilib/widgets/cspinboxbase.h"

// The library's integer spin box: the base's key and button reports as
// signals, and valueChanged relayed as intValueChanged.
class CSpinBox : public CSpinBoxBase<QSpinBox>
{
    Q_OBJECT
public:
    explicit CSpinBox(int styleType, QWidget *parent = nullptr);
    ~CSpinBox() override;

    void applyStyle() override;

signals:
    void enterPressed() override;
    void escPressed() override;
    void prevWidgetRequested() override;
    void nextWidgetRequested() override;
    void buttonPressed() override;
    void buttonReleased() override;
    void focused(Qt::FocusReason reason) override;
    void focusLost() override;
    void intValueChanged(int value);
};

// Changes the value without any of the box's signals; an equal value does nothing.
void setSpinBoxValueSilently(QSpinBox *box, int value);
