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

// Registers the bundled fonts, the italic ones or the others, and gives the families they provide.
// (Names are compared by hand: name filters would start the regular expression engine during
// start-up.)
QStringList registerFontFiles(bool italics)
{
    BundledAssets::ensureLoaded();
    QStringList found;
    const QDir folder(QStringLiteral(":/assets/fonts"));
    for (const QString& name : folder.entryList(QDir::Files)) {
        if (!name.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive)
            || name.endsWith(QLatin1String("Italic.ttf"), Qt::CaseInsensitive) != italics)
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
} // namespace

QStringList AppFonts::families()
{
    return { QStringLiteral("Open Sans"), QStringLiteral("Arial"), QStringLiteral("sans-serif") };
}

QStringList AppFonts::load()
{
    static const QStringList loaded = registerFontFiles(false);
    return loaded;
}

void AppFonts::loadItalics()
{
    static const QStringList loaded = registerFontFiles(true);
    Q_UNUSED(loaded);
}
