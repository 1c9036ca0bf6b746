#pragma once

#include <QPointer>
#include <QToolButton>

class ThemeNotifier;

// The login window's theme button (30 points): a sun while the theme is light, a moon otherwise.
// A click switches light to dark and any other theme to light; the setting is not written (the
// login window stores the theme when it closes).
class ThemeSwitcher : public QToolButton
{
    Q_OBJECT
public:
    explicit ThemeSwitcher(ThemeNotifier* theme, QWidget* parent = nullptr);

    // True while the sun (the light look) is shown.
    bool showsLightIcon() const { return m_showsLight; }

protected:
    // A new look redraws the icon in its text colour.
    void changeEvent(QEvent* event) override;

private:
    void switchTheme();
    void applyState();

    QPointer<ThemeNotifier> m_theme;
    bool m_showsLight = false;
};
