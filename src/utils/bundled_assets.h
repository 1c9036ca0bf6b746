#pragma once

// The resources compiled into the program (language files, the Open Sans font) under
// ":/assets/". They live in a static library, so they must be registered before first use.
class BundledAssets
{
public:
    BundledAssets() = delete;

    // Registers the resources; later calls do nothing.
    static void ensureLoaded();
};
