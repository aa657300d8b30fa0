#pragma once

#include <QString>

// A text that stays the same for one computer and one user.
class MachineIdentifier
{
public:
    static QString current();
};
