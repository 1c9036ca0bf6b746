#include "utils/helper.h"

#include "data/providers/app_container.h"
#include "data/providers/locale_notifier.h"
#include "data/services/detached_task.h"
#include "utils/app_logger.h"
#include "utils/bundled_assets.h"
#include "utils/language_properties.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <stdexcept>

namespace {
// Per language, the texts of its file; an empty map for a file that failed to load.
QHash<QString, QHash<QString, QString>> _propertiesCache;
// The languages whose file is being read.
QSet<QString> _loadingLangs;

QByteArray readLanguageAsset(const QString& code)
{
    BundledAssets::ensureLoaded();
    const QString path = QStringLiteral(":/assets/lang_") + code + QStringLiteral(".properties");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("ressource absente : " + path.toStdString());
    return file.readAll();
}
} // namespace

QCoro::Task<> Helper::loadLanguageProperties(QString code)
{
    if (!_propertiesCache.value(code).isEmpty() || _loadingLangs.contains(code))
        co_return;
    _loadingLangs.insert(code);
    try {
        const QHash<QString, QString> texts = LanguageProperties::parse(readLanguageAsset(code));
        _propertiesCache.insert(code, texts);
        AppLogger::info(QStringLiteral("✅ Cache chargé pour la langue : ") + code
            + QStringLiteral(" (") + QString::number(texts.size()) + QStringLiteral(" clés)"));
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("❌ Erreur lors du chargement des assets pour ") + code
            + QStringLiteral(" : ") + QString::fromUtf8(error.what()));
        _propertiesCache.insert(code, {});
    }
    _loadingLangs.remove(code);
}

QString Helper::getTraduction(const QString& key)
{
    if (key.isEmpty())
        return QString();
    const QString lang = language();
    if (_propertiesCache.value(lang).isEmpty())
        runDetached(loadLanguageProperties(lang), QStringLiteral("Chargement des textes"));
    return LanguageProperties::lookup(_propertiesCache.value(lang), lang, key);
}

QString Helper::language()
{
    if (AppContainer* container = appContainerRef())
        return container->currentLocaleProvider()->languageCode();
    return QLocale().name().section(QLatin1Char('_'), 0, 0);
}

void Helper::resetLanguageCacheForTests()
{
    _propertiesCache.clear();
    _loadingLangs.clear();
}
