#include "uilib/patches/qtpatches.h"

namespace Glob {

void installQtPatches()
{
    // No replacement is installed yet: every Qt function keeps its own behaviour.
}

} // namespace Glob
