#pragma once

#include "uilib/widgets/cspinbox.h"

// A spin box over the 24-bit RGB values, shown as six upper-case hexadecimal
// digits. Typed text may start with "#" or "0x" and is shown with "#".
class HexSpinBox : public CSpinBox
{
    Q_OBJECT

public:
    explicit HexSpinBox(int styleType, QWidget *parent = nullptr);
    ~HexSpinBox() override;

    QValidator::State validate(QString &input, int &pos) const override;

protected:
    QString textFromValue(int value) const override;
    // The last six characters; 0 when they are no hexadecimal number.
    int valueFromText(const QString &text) const override;
};
