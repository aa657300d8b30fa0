#include "dialogs/color/hexspinbox.h"

#include <QLineEdit>

HexSpinBox::HexSpinBox(int styleType, QWidget *parent)
    : CSpinBox(styleType, parent)
{
    setRange(NoColor, 0xFFFFFF);
    setValue(0);
    lineEdit()->setPlaceholderText(QStringLiteral("—"));
    // The base class wrote the first text before this one could.
    lineEdit()->setText(textFromValue(value()));
}

HexSpinBox::~HexSpinBox() = default;

QString HexSpinBox::textFromValue(int value) const
{
    if (value == NoColor)
        return QString();
    return QStringLiteral("%1").arg(value, 6, 16, QLatin1Char('0')).toUpper();
}

int HexSpinBox::valueFromText(const QString &text) const
{
    bool ok = false;
    const uint value = text.right(6).toUInt(&ok, 16);
    return ok ? int(value) : 0;
}

QAbstractSpinBox::StepEnabled HexSpinBox::stepEnabled() const
{
    // Stepping never leads back to no colour.
    StepEnabled steps = CSpinBox::stepEnabled();
    if (value() <= 0)
        steps &= ~StepDownEnabled;
    return steps;
}

QValidator::State HexSpinBox::validate(QString &input, int &pos) const
{
    // The cursor follows the characters it stood behind, so typing into a
    // text that gains its "#" goes on in order.
    QString copy = input;
    int at = pos;
    if (copy.startsWith(QLatin1Char('#'))) {
        copy.remove(0, 1);
        at = qMax(0, at - 1);
    }
    if (copy.startsWith(QLatin1String("0x"))) {
        copy.remove(0, 2);
        at = qMax(0, at - 2);
    }
    int leading = 0;
    while (leading < copy.size() && copy.at(leading).isSpace())
        ++leading;
    at = qMax(0, at - leading);
    copy = copy.trimmed();
    if (copy.isEmpty())
        return QValidator::Intermediate;
    input = QLatin1Char('#') + copy.toUpper();
    pos = qMin(at, copy.size()) + 1;
    bool ok = false;
    const uint value = copy.toUInt(&ok, 16);
    return ok && value <= 0xFFFFFF ? QValidator::Acceptable : QValidator::Invalid;
}
