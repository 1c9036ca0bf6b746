#pragma once

#include "data/models/app_settings.h"
#include "data/models/app_theme.h"
#include "data/providers/state_notifier.h"

// The theme of the window. Starts light; start-up replaces it with the stored theme, and the
// theme switcher replaces it with light or dark. Changing it does not save the setting.
class ThemeNotifier : public StateNotifier<AppTheme>
{
    Q_OBJECT
public:
    explicit ThemeNotifier(QObject* parent = nullptr);

    // Start-up: takes the theme of the stored settings.
    void seedFrom(const AppSettings& stored);
};
