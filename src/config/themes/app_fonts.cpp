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

// A folder of the resources whose names are read from the resource tree alone: listing it with
// QDir would also read the head of every file's bytes, and so map most of the fonts.
class ResourceFolder : public QResource
{
public:
    using QResource::children;
    using QResource::QResource;
};

QString bundledFamily()
{
    return QStringLiteral("Open Sans");
}

// A style name as a key: "Bold Italic", "BoldItalic" and "bolditalic" are one style.
QString styleKey(QString style)
{
    return style.remove(QLatin1Char(' ')).toLower();
}

// Registers the bundled fonts, the italic ones or the others, and gives the families they provide.
// A face the system already has is left out: Qt picks the installed one then, so a second copy
// would only cost start-up time and memory. (Names are compared by hand: name filters would start
// the regular expression engine during start-up.)
QStringList registerFontFiles(bool italics)
{
    BundledAssets::ensureLoaded();
    const QDir folder(QStringLiteral(":/assets/fonts"));
    QStringList files;
    for (const QString& name : ResourceFolder(folder.path()).children()) {
        if (name.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive)
            && name.endsWith(QLatin1String("Italic.ttf"), Qt::CaseInsensitive) == italics)
            files.append(name);
    }
    const QStringList installed = QFontDatabase::styles(bundledFamily());
    const QStringList missing = AppFonts::facesToRegister(files, installed);
    QStringList found;
    if (missing.size() < files.size())
        found.append(bundledFamily());
    for (const QString& name : missing) {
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
    return { bundledFamily(), QStringLiteral("Arial"), QStringLiteral("sans-serif") };
}

QStringList AppFonts::facesToRegister(const QStringList& files, const QStringList& installedStyles)
{
    QStringList installed;
    for (const QString& style : installedStyles)
        installed.append(styleKey(style));
    QStringList missing;
    for (const QString& file : files) {
        const qsizetype dash = file.lastIndexOf(QLatin1Char('-'));
        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        const QString style
            = dash >= 0 && dot > dash ? file.mid(dash + 1, dot - dash - 1) : QString();
        if (style.isEmpty() || !installed.contains(styleKey(style)))
            missing.append(file);
    }
    return missing;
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
