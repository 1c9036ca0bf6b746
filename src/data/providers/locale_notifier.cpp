/*
 * Holds the window's language as a QLocale and converts between it and a language code.
 */
#include "data/providers/locale_notifier.h"

#include "generated/s.h"

LocaleNotifier::LocaleNotifier(QObject* parent)
    : StateNotifier(localeOf(QStringLiteral("fr")), parent)
{ }

QLocale LocaleNotifier::localeOf(const QString& languageCode)
{
    return QLocale(QLocale::codeToLanguage(languageCode));
}

QLocale LocaleNotifier::storedLocale(const AppSettings& stored)
{
    const QString code = stored.get(QStringLiteral("localeCode"), QStringLiteral("fr"));
    // The code is checked before it is converted, so a stored one outside the supported list gives
    // French.
    return localeOf(S::supportedLanguages().contains(code) ? code : QStringLiteral("fr"));
}

void LocaleNotifier::seedFrom(const AppSettings& stored)
{
    setState(storedLocale(stored));
}

QString LocaleNotifier::languageCode() const
{
    return QLocale::languageToCode(state().language());
}
