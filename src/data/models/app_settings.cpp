/*
 * Keeps the settings as ordered texts and types only the theme. Reading copies every member, then
 * removes the typed settings that do not read, so one bad value does not cost the others.
 */
#include "data/models/app_settings.h"

#include "data/models/json_readers.h"
#include "data/models/pure_helper.h"

AppSettings::AppSettings(AppTheme theme, OrderedTextMap settings)
    : appTheme(theme)
    , rawSettings(std::move(settings))
{ }

AppSettings AppSettings::fromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonTypeError("the settings must be a JSON object");
    OrderedTextMap raw;
    for (const auto& [key, value] : json.items())
        raw.insert(toQString(key), JsonRead::textForm(value));
    // A typed setting that cannot be read falls back to its default alone: the others stay.
    QStringList reset;
    // The value read is discarded: the call only tests the type. With "theme" set to 3, the key
    // leaves `raw`, joins `reset` and the theme becomes "darkLounge".
    for (const char* key : { "localeCode", "theme" }) {
        try {
            JsonRead::optionalText(json, key);
        } catch (const JsonTypeError&) {
            raw.remove(QString::fromLatin1(key));
            reset.append(QString::fromLatin1(key));
        }
    }
    // `json` still holds the bad value, so reading "theme" from it again would throw.
    const QString theme = reset.contains(QStringLiteral("theme"))
        ? QStringLiteral("darkLounge")
        : JsonRead::textOr(json, "theme", QStringLiteral("darkLounge"));
    AppSettings settings(PureHelper::parseTheme(theme), std::move(raw));
    settings.resetKeys = reset;
    return settings;
}

QString AppSettings::get(const QString& key, const QString& defaultValue) const
{
    return rawSettings.value(key).value_or(defaultValue);
}

QString AppSettings::toJsonText() const
{
    return toQString(rawSettings.toJson().dump());
}
