/*
 * Gives the stored name of a theme, or an empty text outside the enumeration.
 */
#include "data/models/app_theme.h"

QString appThemeName(AppTheme theme)
{
    switch (theme) {
    case AppTheme::light:
        return QStringLiteral("light");
    case AppTheme::dark:
        return QStringLiteral("dark");
    case AppTheme::blueTech:
        return QStringLiteral("blueTech");
    }
    return {};
}
