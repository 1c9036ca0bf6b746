#pragma once

#include <QString>

// The theme choice, stored by name in the setting "theme". Declared order matters: the reader
// PureHelper::parseTheme takes the first value whose name matches.
enum class AppTheme { light, dark, blueTech };

// The value's name as the setting stores it: "light", "dark" or "blueTech".
QString appThemeName(AppTheme theme);
