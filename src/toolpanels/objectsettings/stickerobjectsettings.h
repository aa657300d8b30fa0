#pragma once

#include "app/properties.h"

// The settings panel of stickers.
class StickerObjectSettings
{
public:
    // What a new sticker starts with.
    static Properties defaultValues();
};
