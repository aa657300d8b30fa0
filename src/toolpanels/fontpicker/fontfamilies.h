#pragma once

#include "toolpanels/fontpicker/familyinfo.h"

// The installed font families, by name, from the font database. Only real
// faces count: styles the font engine would synthesise make no bold or italic.
FamilyTable buildFontFamilies();
