#pragma once

#include "data/models/app_theme.h"
#include "data/models/json.h"
#include "data/models/ordered_text_map.h"

#include <QString>
#include <QStringList>

// The settings value: every setting of the file as text, in the file's order, and the theme
// that the setting "theme" names. A value gets its type only when it is read.
class AppSettings
{
public:
    // The defaults object: the dark theme and no settings at all.
    AppSettings() = default;
    AppSettings(AppTheme appTheme, OrderedTextMap rawSettings);

    // Every member becomes a text (400 -> "400", true -> "true", null -> "null", an object or
    // array -> its JSON text). "localeCode" and "theme" are texts or null: one of another type
    // is left out, to read as its default, and named in resetKeys. The theme is
    // PureHelper::parseTheme of "theme", of "darkLounge" when absent. Throws JsonTypeError when
    // `json` is not an object.
    static AppSettings fromJson(const Json& json);

    // The raw text under `key`, or `defaultValue` when the key is absent.
    QString get(const QString& key, const QString& defaultValue = QString()) const;

    // The settings as compact JSON (the settings file's text; "{}" for the defaults).
    QString toJsonText() const;

    // Only start-up reads it, to seed the theme holder.
    AppTheme appTheme = AppTheme::dark;
    OrderedTextMap rawSettings;
    // The settings of the file that could not be read and now hold their defaults.
    QStringList resetKeys;
};
