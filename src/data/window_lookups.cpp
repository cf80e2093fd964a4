/*
 * Opens each lookup list on first request, owned by the map until closeAll or the object's
 * destruction.
 */
#include "window_lookups.h"

Dataset *WindowLookups::list(LookupList which)
{
    auto &opened = lists_[which];
    if (!opened)
        opened = FDataModulo().openLookup(which, owner_);
    return opened.get();
}
