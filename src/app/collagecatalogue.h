#pragma once

#include "canvas/collage/collagesetting.h"

#include <QList>

// The built-in collage templates, in the order the collage tool offers them.
class CollageCatalogue
{
public:
    // Built afresh on every call; the first entry means "no collage".
    static QList<Collage::Setting> collageSettings();
    static Collage::Setting defaultCollageSetting();
};
