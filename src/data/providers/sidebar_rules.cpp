/*
 * Stateless rules for the right sidebar: its width after a drag and its collapsed flag.
 */
#include "data/providers/sidebar_rules.h"

#include "data/services/settings_parser.h"

#include <QVariant>

#include <algorithm>

namespace SidebarRules {

double widthWithin(double width, double room)
{
    // A room of 150 gives max(200, min(800, 150)) = 200: clamp is undefined if its upper bound is
    // below its lower one.
    const double widest = std::max(rightSidebarMinWidth, std::min(rightSidebarMaxWidth, room));
    return std::clamp(width, rightSidebarMinWidth, widest);
}

double resizedWidth(double width, double dx, double room)
{
    // From 350, a dx of -50 gives 400.
    return widthWithin(width - dx, room);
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
