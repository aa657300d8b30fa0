#pragma once

#include "uilib/icons/cicon.h"

// The icon of a path that does not exist: invalid, its pixmaps transparent.
class CIconNone : public CIcon
{
public:
    bool isValid() const override;
};
