#include "config/themes/visual_theme.h"

#include "config/themes/app_fonts.h"
#include "config/themes/focus_ring_style.h"
#include "data/models/readable_ink.h"

#include <QApplication>
#include <QStyle>

namespace {
// The colours of a look. Its texts, the muted one included, read at 4.5:1 or more on the window,
// the surface and the alternate rows.
struct Colours
{
    QColor window, surface, alternate, text, mutedText, primary, onPrimary, border;
};

QPalette paletteOf(const Colours& c)
{
    QPalette p;
    p.setColor(QPalette::Window, c.window);
    p.setColor(QPalette::WindowText, c.text);
    p.setColor(QPalette::Base, c.surface);
    p.setColor(QPalette::AlternateBase, c.alternate);
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::Button, c.surface);
    p.setColor(QPalette::ButtonText, c.text);
    p.setColor(QPalette::Highlight, c.primary);
    // Selected text keeps its colour where it reads on the selection, else turns black or white.
    p.setColor(QPalette::HighlightedText, ReadableInk::on(c.primary, c.onPrimary));
    p.setColor(QPalette::Link, c.primary);
    p.setColor(QPalette::ToolTipBase, c.surface);
    p.setColor(QPalette::ToolTipText, c.text);
    p.setColor(QPalette::PlaceholderText, c.mutedText);
    p.setColor(QPalette::Mid, c.border);
    for (const QPalette::ColorRole role :
        { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        p.setColor(QPalette::Disabled, role, c.mutedText);
    // Selected rows of a list that does not hold the focus (the style draws them in this group),
    // and of a window in the background: the selection shows, quietly, without looking like the
    // place of the keyboard.
    const QColor quiet = ReadableInk::blended(c.surface, c.primary, 0.25);
    p.setColor(QPalette::Inactive, QPalette::Highlight, quiet);
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, ReadableInk::on(quiet, c.text));
    return p;
}

QFont styledFont(int points, int weight)
{
    QFont font;
    font.setFamilies(AppFonts::families());
    font.setPointSize(points);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

// Compact density: small paddings and margins throughout.
QString styleSheetOf(const Colours& c, const VisualTheme& theme)
{
    const auto textStyleRule = [](const char* name, const QFont& font) {
        return QStringLiteral("QLabel[textStyle=\"%1\"] { font-size: %2pt; font-weight: %3; }\n")
            .arg(QLatin1String(name))
            .arg(font.pointSize())
            .arg(font.weight());
    };
    return textStyleRule("title", theme.title) + textStyleRule("subtitle", theme.subtitle)
        + textStyleRule("caption", theme.caption)
        + QStringLiteral("QPushButton { padding: 4px 10px; }\n"
                         "QLineEdit, QComboBox, QSpinBox, QDateEdit { padding: 2px 4px; }\n"
                         "QTabBar::tab { padding: 4px 10px; }\n"
                         "QTabBar::tab:selected { border-bottom: 2px solid %1; }\n"
                         "QToolTip { color: %2; background-color: %3; border: 1px solid %4; }\n")
              .arg(c.primary.name(), c.text.name(), c.surface.name(), c.border.name());
}

VisualTheme build(const Colours& colours, int titleWeight, int subtitleWeight, int captionWeight)
{
    AppFonts::load();
    VisualTheme theme;
    theme.palette = paletteOf(colours);
    theme.primary = colours.primary;
    theme.font = QFont();
    theme.font.setFamilies(AppFonts::families());
    theme.title = styledFont(16, titleWeight);
    theme.subtitle = styledFont(14, subtitleWeight);
    theme.caption = styledFont(10, captionWeight);
    theme.styleSheet = styleSheetOf(colours, theme);
    return theme;
}
} // namespace

QFont VisualTheme::textStyle(TextStyle style) const
{
    switch (style) {
    case TextStyle::title:
        return title;
    case TextStyle::subtitle:
        return subtitle;
    case TextStyle::caption:
        return caption;
    }
    return font;
}

QColor VisualTheme::toasterColor(ToasterColor kind) const
{
    switch (kind) {
    case ToasterColor::green:
        return success;
    case ToasterColor::red:
        return error;
    case ToasterColor::orange:
        return warning;
    case ToasterColor::blue:
        return info;
    }
    return info;
}

void VisualTheme::apply(QApplication& app) const
{
    // Set once: a new style would polish every widget again. Under a style sheet the style in
    // place wraps it.
    QStyle* style = app.style();
    if (!qobject_cast<FocusRingStyle*>(style) && !style->findChild<FocusRingStyle*>())
        app.setStyle(new FocusRingStyle);
    app.setPalette(palette);
    app.setFont(font);
    app.setStyleSheet(styleSheet);
}

const VisualTheme& lightTheme()
{
    static const VisualTheme theme
        = build({ QColor(0xFA, 0xFA, 0xFA), Qt::white, QColor(0xF0, 0xF4, 0xF8),
                    QColor(0x21, 0x21, 0x21), QColor(0x6B, 0x6B, 0x6B), QColor(0x21, 0x96, 0xF3),
                    Qt::white, QColor(0xBD, 0xBD, 0xBD) },
            800, 700, 600);
    return theme;
}

const VisualTheme& darkTheme()
{
    static const VisualTheme theme
        = build({ QColor(0x30, 0x30, 0x30), QColor(0x42, 0x42, 0x42), QColor(0x38, 0x38, 0x38),
                    Qt::white, QColor(0xB0, 0xB0, 0xB0), QColor(0xFF, 0xC1, 0x07), Qt::black,
                    QColor(0x61, 0x61, 0x61) },
            QFont::Normal, QFont::Normal, QFont::Normal);
    return theme;
}

const VisualTheme& visualThemeFor(AppTheme theme)
{
    return theme == AppTheme::dark ? darkTheme() : lightTheme();
}
