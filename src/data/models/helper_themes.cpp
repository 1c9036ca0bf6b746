/*
 * Finds the theme whose name matches exactly, and falls back to dark otherwise.
 */
#include "data/models/pure_helper.h"

AppTheme PureHelper::parseTheme(const QString& name)
{
    for (const AppTheme theme : { AppTheme::light, AppTheme::dark, AppTheme::blueTech }) {
        if (appThemeName(theme) == name)
            return theme;
    }
    return AppTheme::dark;
}
