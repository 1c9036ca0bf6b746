/*
 * Gives each tab kind a fixed text through a switch without a default case, which lets compilers
 * warn when a new enumerator has no text.
 */
#include "data/providers/tab_type.h"

QString tabTypeText(TabType type)
{
    switch (type) {
    case TabType::home:
        return QStringLiteral("TabType.home");
    case TabType::agenda:
        return QStringLiteral("TabType.agenda");
    case TabType::configuration:
        return QStringLiteral("TabType.configuration");
    case TabType::administration:
        return QStringLiteral("TabType.administration");
    case TabType::client:
        return QStringLiteral("TabType.client");
    case TabType::product:
        return QStringLiteral("TabType.product");
    case TabType::company:
        return QStringLiteral("TabType.company");
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return QString();
}
