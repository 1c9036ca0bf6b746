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
    // Registers the bundled upright Open Sans faces (every weight the themes use) once and gives
    // the families they provide.
    static QStringList load();
    // Registers the bundled italic faces once. Kept apart so that the first window, which shows
    // no italic text, does not wait for them.
    static void loadItalics();
};
