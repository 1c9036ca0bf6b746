#pragma once

#include <QImage>

// The resources compiled into the program (language files, the Open Sans font) under
// ":/assets/". They live in a static library, so they must be registered before first use.
class BundledAssets
{
public:
    BundledAssets() = delete;

    // Registers the resources; later calls do nothing.
    static void ensureLoaded();

    // The program's logo. It is read as the PNG it is: left to guess, Qt's image reader would
    // load every image format plugin to ask each whether it knows the file.
    static QImage logo();
};
