/*
 * Picks the built-in text catalogue for a language code. S::of() takes the locale from the app
 * container and answers null where lookupS would throw, so its callers have to test the pointer. A
 * new language needs both an entry in supportedLanguages() and a branch in lookupS.
 */
#include "generated/s.h"

#include "data/providers/app_container.h"
#include "data/providers/locale_notifier.h"
#include "generated/s_en.h"
#include "generated/s_es.h"
#include "generated/s_fr.h"

#include <stdexcept>

const S* S::of()
{
    AppContainer* container = appContainerRef();
    if (!container)
        return nullptr;
    const QLocale locale = container->currentLocaleProvider()->state();
    return SDelegate::isSupported(locale) ? &lookupS(locale) : nullptr;
}

QStringList S::supportedLanguages()
{
    return { QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("fr") };
}

const S& lookupS(const QLocale& locale)
{
    // Built on the first call and kept until the program ends, so the references handed out stay
    // valid.
    static const SEn en;
    static const SEs es;
    static const SFr fr;
    const QString code = QLocale::languageToCode(locale.language());
    if (code == QLatin1String("en"))
        return en;
    if (code == QLatin1String("es"))
        return es;
    if (code == QLatin1String("fr"))
        return fr;
    throw std::invalid_argument("S.load() called for an unsupported locale: " + code.toStdString());
}

bool SDelegate::isSupported(const QLocale& locale)
{
    return S::supportedLanguages().contains(QLocale::languageToCode(locale.language()));
}

const S& SDelegate::load(const QLocale& locale)
{
    return lookupS(locale);
}
