#pragma once

class CResourceCache;

// The process-wide pixmap cache that drop shadows share; null when there is none.
CResourceCache *sharedShadowCache();
