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
    JsonRead::optionalText(json, "localeCode");
    const QString theme = JsonRead::textOr(json, "theme", QStringLiteral("darkLounge"));
    return AppSettings(PureHelper::parseTheme(theme), std::move(raw));
}

QString AppSettings::get(const QString& key, const QString& defaultValue) const
{
    return rawSettings.value(key).value_or(defaultValue);
}

QString AppSettings::toJsonText() const
{
    return toQString(rawSettings.toJson().dump());
}
