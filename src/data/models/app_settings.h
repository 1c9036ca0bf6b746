#pragma once

#include "data/models/app_theme.h"
#include "data/models/json.h"
#include "data/models/ordered_text_map.h"

#include <QString>

// The settings value: every setting of the file as text, in the file's order, and the theme
// that the setting "theme" names. A value gets its type only when it is read.
class AppSettings
{
public:
    // The defaults object: the dark theme and no settings at all.
    AppSettings() = default;
    AppSettings(AppTheme appTheme, OrderedTextMap rawSettings);

    // Every member becomes a text (400 -> "400", true -> "true", null -> "null", an object or
    // array -> its JSON text). "localeCode" and "theme" must be texts or null (JsonTypeError
    // otherwise); the theme is PureHelper::parseTheme of "theme", of "darkLounge" when absent.
    static AppSettings fromJson(const Json& json);

    // The raw text under `key`, or `defaultValue` when the key is absent.
    QString get(const QString& key, const QString& defaultValue = QString()) const;

    // The settings as compact JSON (the settings file's text; "{}" for the defaults).
    QString toJsonText() const;

    // Only start-up reads it, to seed the theme holder.
    AppTheme appTheme = AppTheme::dark;
    OrderedTextMap rawSettings;
};
