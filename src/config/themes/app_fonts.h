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
    // Registers the bundled upright Open Sans faces (every weight the themes use) once, but for
    // those the system already has, and gives the families they provide.
    static QStringList load();
    // Registers the bundled italic faces once. Kept apart so that the first window, which shows
    // no italic text, does not wait for them.
    static void loadItalics();

    // Of the bundled files, named "<family>-<style>.ttf", those whose style the system does not
    // already provide (`installedStyles`, as the font database names them).
    static QStringList facesToRegister(
        const QStringList& files, const QStringList& installedStyles);
};
