#include "uilib/effects/shadowcache_p.h"

#include "uilib/cache/cresourcecache.h"

CResourceCache *sharedShadowCache()
{
    // Until the services object is available: no shared cache.
    return nullptr;
}
