#include "utils/bundled_assets.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside of any namespace.
static void registerAssets()
{
    Q_INIT_RESOURCE(assets);
}

void BundledAssets::ensureLoaded()
{
    static const bool registered = [] {
        registerAssets();
        return true;
    }();
    Q_UNUSED(registered);
}
