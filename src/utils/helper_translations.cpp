/*
 * Answers translated texts from a per-language cache held by the current Environment, filled on
 * demand from bundled assets. A lookup first settles the language, from the container's locale or
 * else the default QLocale, then starts a load if the cache has no texts for it, and finally goes
 * through LanguageProperties, which has its own fallbacks.
 */
#include "utils/helper.h"

#include "data/platform/environment.h"
#include "data/providers/app_container.h"
#include "data/providers/locale_notifier.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "utils/bundled_assets.h"
#include "utils/language_properties.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <stdexcept>

namespace {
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
    LanguageTexts& cache = Environment::current().languageTexts();
    // An empty entry counts as not loaded, so a language whose load failed is tried again at the
    // next call.
    if (!cache.byLanguage.value(code).isEmpty() || cache.loading.contains(code))
        co_return;
    cache.loading.insert(code);
    try {
        const QHash<QString, QString> texts = LanguageProperties::parse(readLanguageAsset(code));
        cache.byLanguage.insert(code, texts);
        AppLogger::info(QStringLiteral("✅ Cache chargé pour la langue : ") + code
            + QStringLiteral(" (") + QString::number(texts.size()) + QStringLiteral(" clés)"));
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("❌ Erreur lors du chargement des assets pour ") + code
            + QStringLiteral(" : ") + QString::fromUtf8(error.what()));
        cache.byLanguage.insert(code, {});
    }
    // Reached after success and failure alike, since the catch above does not rethrow; a code left
    // in the set would block later loads of that language.
    cache.loading.remove(code);
}

QString Helper::getTraduction(const QString& key)
{
    return getTraductionIn(key, language());
}

QString Helper::getTraductionIn(const QString& key, const QString& lang)
{
    if (key.isEmpty())
        return QString();
    const LanguageTexts& cache = Environment::current().languageTexts();
    if (cache.byLanguage.value(lang).isEmpty())
        runDetached(loadLanguageProperties(lang), QStringLiteral("Chargement des textes"));
    // The cache is read afresh here: a QCoro task starts running when called and this one never
    // suspends, so a successful load already serves this first lookup.
    return LanguageProperties::lookup(cache.byLanguage.value(lang), lang, key);
}

QString Helper::language()
{
    return languageOf(appContainerRef());
}

QString Helper::languageOf(AppContainer* container)
{
    if (container)
        return container->currentLocaleProvider()->languageCode();
    // A locale name such as "fr_CA" gives "fr".
    return QLocale().name().section(QLatin1Char('_'), 0, 0);
}

void Helper::resetLanguageCacheForTests()
{
    Environment::current().languageTexts() = LanguageTexts();
}
