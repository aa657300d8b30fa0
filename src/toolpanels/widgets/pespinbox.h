#pragma once

#include "uilib/widgets/cspinbox.h"

// A size field that ends its editing by giving up the focus on Enter,
// Escape or a click elsewhere; the value then arrives through the ordinary
// value signals, never through enterPressed or escPressed.
class PESpinBox : public CSpinBox
{
    Q_OBJECT

public:
    explicit PESpinBox(int styleType, QWidget *parent = nullptr);
    ~PESpinBox() override;

protected:
    void enterPressed() override;
    void escPressed() override;
    void wheelEvent(QWheelEvent *event) override;
};
