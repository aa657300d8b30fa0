/*
 * Hands out the system tools object's resource cache, or null when there is no such object.
 */
#include "uilib/effects/shadowcache_p.h"

#include "uilib/cache/cresourcecache.h"
#include "uilib/services/csystemtools.h"

CResourceCache *sharedShadowCache()
{
    CSystemTools *tools = CSystemTools::instance();
    return tools ? tools->resourceCache() : nullptr;
}
