#include "config/themes/app_fonts.h"

#include "utils/app_logger.h"
#include "utils/bundled_assets.h"

#include <QDir>
#include <QFontDatabase>

QStringList AppFonts::families()
{
    return { QStringLiteral("Open Sans"), QStringLiteral("Arial"), QStringLiteral("sans-serif") };
}

QStringList AppFonts::load()
{
    static const QStringList loaded = [] {
        BundledAssets::ensureLoaded();
        QStringList found;
        const QDir folder(QStringLiteral(":/assets/fonts"));
        for (const QString& name : folder.entryList({ QStringLiteral("*.ttf") }, QDir::Files)) {
            const int id = QFontDatabase::addApplicationFont(folder.filePath(name));
            if (id < 0) {
                AppLogger::warning(QStringLiteral("Police non chargée : ") + name);
                continue;
            }
            for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
                if (!found.contains(family))
                    found.append(family);
            }
        }
        return found;
    }();
    return loaded;
}
