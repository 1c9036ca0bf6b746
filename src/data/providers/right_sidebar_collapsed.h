#pragma once

#include "data/providers/sidebar_rules.h"
#include "data/providers/state_notifier.h"

#include <QPointer>

#include <QCoro/QCoroTask>

class SettingsNotifier2;

// Whether the right sidebar is collapsed. Derived from the setting "searchViewOpen": collapsed
// while the settings load, and whenever the setting is absent or not true. A screen may set the
// flag directly; that lasts until the setting itself changes or the holder is reset. Changes of
// other settings leave it alone.
class RightSidebarCollapsed : public StateNotifier<bool>
{
    Q_OBJECT
public:
    explicit RightSidebarCollapsed(SettingsNotifier2* settings, QObject* parent = nullptr);

    // Opens a collapsed sidebar at once and saves "searchViewOpen" as "true"; nothing when it is
    // open already. The save starts at once; the task completes when it is done and need not be
    // awaited (it never fails).
    QCoro::Task<> setCollapsed();
    // Derives the flag from the settings again, as a new holder would (when a view that watches
    // it is shown again).
    void reset();

private:
    void _settingsChanged();

    QPointer<SettingsNotifier2> m_settings;
    SidebarRules::CollapseSource m_source;
};
