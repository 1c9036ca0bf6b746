#pragma once

#include "data/models/app_theme.h"
#include "data/platform/toast_host.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;

// One look of the whole window: palette, font, the three text styles that differ from the
// defaults, and the application style sheet.
class VisualTheme
{
public:
    // The text styles of 16, 14 and 10 points; widgets pick one with the dynamic property
    // "textStyle" ("title", "subtitle", "caption").
    enum class TextStyle { title, subtitle, caption };

    QPalette palette;
    QColor primary;
    // Open Sans with its fallbacks, at the default size.
    QFont font;
    QFont title;
    QFont subtitle;
    QFont caption;
    QString styleSheet;
    // The backgrounds of the four kinds of toast, the same in every look: green 600, red 600,
    // amber and blue 600 of the Material palette.
    QColor success { 0x43, 0xA0, 0x47 };
    QColor error { 0xE5, 0x39, 0x35 };
    QColor warning { 0xFF, 0xC1, 0x07 };
    QColor info { 0x1E, 0x88, 0xE5 };

    QFont textStyle(TextStyle style) const;
    // The background of a toast of `kind`.
    QColor toasterColor(ToasterColor kind) const;
    // Gives the application this look (Fusion style with its focus ring, palette, font and style
    // sheet).
    void apply(QApplication& app) const;
};

// Light: blue as the primary colour, heavy title weights (800, 700, 600). Built on first use.
const VisualTheme& lightTheme();
// Dark: amber as the primary colour, the default weights. Built on first use.
const VisualTheme& darkTheme();
// The dark look for AppTheme::dark, the light look for every other theme (blueTech included).
const VisualTheme& visualThemeFor(AppTheme theme);
