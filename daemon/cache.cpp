// Until the focus cache is built no event has a destination and grabs are
// not kept: every event is dropped at routing.
#include "cache.h"

CacheDestination* CacheGetFocus()
{
    return nullptr;
}

void CacheHardGrab(Window) {}
void CacheSoftGrab(Window) {}
void CacheReleaseGrab() {}
