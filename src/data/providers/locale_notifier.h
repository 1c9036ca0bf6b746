#pragma once

#include "data/models/app_settings.h"
#include "data/providers/state_notifier.h"

#include <QLocale>
#include <QString>

// The language of the window, a locale of which only the language is read. Starts French;
// start-up replaces it with the stored language, and the language choices of the login window
// and the app bar replace it after loading that language's texts.
class LocaleNotifier : public StateNotifier<QLocale>
{
    Q_OBJECT
public:
    explicit LocaleNotifier(QObject* parent = nullptr);

    // The locale of a language code.
    static QLocale localeOf(const QString& languageCode);
    // The language of the stored settings: "localeCode" when it names a supported language,
    // French otherwise.
    static QLocale storedLocale(const AppSettings& stored);

    // Start-up: takes the language of the stored settings, so that the next save of
    // "localeCode" writes back the user's choice.
    void seedFrom(const AppSettings& stored);

    // The held language's code ("fr", "en", "es").
    QString languageCode() const;
};
