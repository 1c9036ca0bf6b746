#pragma once

#include <QStringList>

// The typeface of both themes: Open Sans, shipped in the resources, then "Arial", then
// "sans-serif" where it is missing.
class AppFonts
{
public:
    AppFonts() = delete;

    // The font families in order of preference.
    static QStringList families();
    // Registers the bundled Open Sans files once and gives the families they provide.
    static QStringList load();
};
