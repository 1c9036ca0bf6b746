#include "data/providers/sidebar_rules.h"

#include "data/services/settings_parser.h"

#include <QVariant>

#include <algorithm>

namespace SidebarRules {

double resizedWidth(double width, double dx)
{
    return std::clamp(width - dx, rightSidebarMinWidth, rightSidebarMaxWidth);
}

CollapseSource collapseSource(const AsyncValue<SettingsState2>& settings)
{
    if (!settings.hasValue())
        return std::nullopt;
    return settings.value().appSettings.rawSettings.value(QStringLiteral("searchViewOpen"));
}

bool collapsedFor(const CollapseSource& source)
{
    if (!source || !*source)
        return true;
    return !SettingsParser::parseBool(QVariant(**source), false);
}

} // namespace SidebarRules
