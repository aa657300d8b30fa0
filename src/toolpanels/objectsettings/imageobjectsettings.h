#pragma once

#include "app/properties.h"

// The settings panel of inserted pictures.
class ImageObjectSettings
{
public:
    // What a new picture starts with; fixed, no setting is read.
    static Properties defaultValues();
};
