/*
 * A button that flips the shared theme and mirrors it in its icon. A click only sets the
 * notifier's state; the icon is redrawn when the notifier reports a change, so changes made
 * elsewhere show here too.
 */
#include "presentation/widgets/theme_switcher.h"

#include "data/models/app_theme.h"
#include "data/providers/theme_notifier.h"
#include "data/services/app_logger.h"
#include "presentation/kit/app_icon.h"

#include <QEvent>

namespace {
constexpr int switcherIconSize = 30;
} // namespace

ThemeSwitcher::ThemeSwitcher(ThemeNotifier* theme, QWidget* parent)
    : QToolButton(parent)
    , m_theme(theme)
{
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(switcherIconSize, switcherIconSize));
    connect(this, &QToolButton::clicked, this, &ThemeSwitcher::switchTheme);
    connect(theme, &NotifierBase::changed, this, &ThemeSwitcher::applyState);
    // The signal reports later changes only, so the first icon is set here.
    applyState();
}

void ThemeSwitcher::switchTheme()
{
    // The guarded pointer is null once the notifier is destroyed; a click then does nothing.
    if (!m_theme)
        return;
    const AppTheme before = m_theme->state();
    AppLogger::info(QStringLiteral("avt: ") + appThemeName(before));
    const AppTheme after = before == AppTheme::light ? AppTheme::dark : AppTheme::light;
    AppLogger::info(QStringLiteral("apr: ") + appThemeName(after));
    m_theme->setState(after);
}

void ThemeSwitcher::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    // The icon is a picture made in the palette's text colour, so it has to be made again when the
    // palette changes.
    if (event->type() == QEvent::PaletteChange)
        applyState();
}

void ThemeSwitcher::applyState()
{
    if (!m_theme)
        return;
    m_showsLight = m_theme->state() == AppTheme::light;
    setIcon(AppIcon::icon(m_showsLight ? AppIcon::Glyph::lightMode : AppIcon::Glyph::darkMode,
        palette().color(QPalette::WindowText), switcherIconSize));
}
