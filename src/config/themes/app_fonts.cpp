#include "config/themes/app_fonts.h"

#include "data/services/app_logger.h"
#include "utils/bundled_assets.h"

#include <QDir>
#include <QFontDatabase>
#include <QResource>

namespace {
// A bundled file's bytes. Those stored as they are (the fonts) are used in place, not copied.
QByteArray bundledBytes(const QString& path)
{
    const QResource resource(path);
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        return resource.uncompressedData();
    return QByteArray::fromRawData(
        reinterpret_cast<const char*>(resource.data()), static_cast<qsizetype>(resource.size()));
}

// Registers the bundled font files whose names match `pattern`, skipping those that also match
// `skipped`, and gives the families they provide.
QStringList registerFontFiles(const QString& pattern, const QString& skipped = QString())
{
    BundledAssets::ensureLoaded();
    QStringList found;
    const QDir folder(QStringLiteral(":/assets/fonts"));
    for (const QString& name : folder.entryList({ pattern }, QDir::Files)) {
        if (!skipped.isEmpty() && QDir::match(skipped, name))
            continue;
        const int id
            = QFontDatabase::addApplicationFontFromData(bundledBytes(folder.filePath(name)));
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
}

const QString italicFiles = QStringLiteral("*Italic.ttf");
} // namespace

QStringList AppFonts::families()
{
    return { QStringLiteral("Open Sans"), QStringLiteral("Arial"), QStringLiteral("sans-serif") };
}

QStringList AppFonts::load()
{
    static const QStringList loaded = registerFontFiles(QStringLiteral("*.ttf"), italicFiles);
    return loaded;
}

void AppFonts::loadItalics()
{
    static const QStringList loaded = registerFontFiles(italicFiles);
    Q_UNUSED(loaded);
}
