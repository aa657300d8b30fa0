#pragma once

#include <QString>
#include <QVariant>

// A short text for any value, for the descriptions of undo commands.
QString variantToDisplayString(const QVariant &value);
