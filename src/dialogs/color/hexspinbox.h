#pragma once

#include "uilib/widgets/cspinbox.h"

// A spin box over the 24-bit RGB values, shown as six upper-case hexadecimal
// digits. Typed text may start with "#" or "0x" and is shown with "#".
// NoColor, below the range of codes, shows an empty field, so that any code
// typed into it is a change.
class HexSpinBox : public CSpinBox
{
    Q_OBJECT

public:
    static constexpr int NoColor = -1;

    explicit HexSpinBox(int styleType, QWidget *parent = nullptr);
    ~HexSpinBox() override;

    QValidator::State validate(QString &input, int &pos) const override;

protected:
    StepEnabled stepEnabled() const override;
    QString textFromValue(int value) const override;
    // The last six characters; 0 when they are no hexadecimal number.
    int valueFromText(const QString &text) const override;
};
