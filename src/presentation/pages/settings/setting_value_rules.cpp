/*
 * Settings are plain text here, so the kind of a setting is read from its current value: whatever
 * parses as a boolean, a whole number or a real number today must still parse that way after a
 * change.
 */
#include "presentation/pages/settings/setting_value_rules.h"

#include <cmath>

namespace {
bool isBooleanText(const QString& text)
{
    const QString lower = text.toLower();
    return lower == QLatin1String("true") || lower == QLatin1String("false");
}
} // namespace

bool SettingValueRules::isWholeNumber(const QString& text)
{
    bool ok = false;
    // QString's own readers always use the C locale and accept no group separators.
    text.toLongLong(&ok);
    return ok;
}

bool SettingValueRules::isRealNumber(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

std::optional<QString> SettingValueRules::validate(const QString& current, const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("Obligatoire");
    if (isBooleanText(current) && !isBooleanText(text))
        return QStringLiteral("Doit être 'true' ou 'false'");
    // A current "5" refuses "5.5" here, whereas a current "60.0" skips this rule and the next one
    // accepts "61".
    if (isWholeNumber(current) && !isWholeNumber(text))
        return QStringLiteral("Doit être un nombre entier");
    if (isRealNumber(current) && !isRealNumber(text))
        return QStringLiteral("Doit être un nombre comme 60.0");
    return std::nullopt;
}

QString SettingValueRules::groupOf(const QString& key)
{
    const qsizetype dot = key.indexOf(QLatin1Char('.'));
    return dot < 0 ? key : key.left(dot);
}

QList<SettingValueRules::Group> SettingValueRules::groups(
    const OrderedTextMap& settings, const QString& filter)
{
    const QString wanted = filter.toLower();
    QList<Group> found;
    for (const auto& entry : settings) {
        if (!entry.first.toLower().contains(wanted))
            continue;
        const QString name = groupOf(entry.first);
        // An entry joins its group even when other groups came in between.
        auto group = std::find_if(
            found.begin(), found.end(), [&name](const Group& g) { return g.name == name; });
        if (group == found.end()) {
            found.append(Group { name, {} });
            // append may move the list's storage, so the iterator is taken again.
            group = std::prev(found.end());
        }
        group->entries.append(entry);
    }
    return found;
}
