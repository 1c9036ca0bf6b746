#include "utils/bundled_assets.h"

#include <QImageReader>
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

QImage BundledAssets::logo()
{
    // Read once: the window's icon and the login window both show it.
    static const QImage logo = [] {
        ensureLoaded();
        QImageReader reader(QStringLiteral(":/assets/images/logo.png"), "png");
        reader.setAutoDetectImageFormat(false);
        // In the form pixmaps are drawn from, so that the window's icon shares these pixels
        // rather than holding a converted copy.
        return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }();
    return logo;
}
