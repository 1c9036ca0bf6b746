#pragma once

#include "data/providers/async_value.h"
#include "data/providers/settings_state2.h"
#include "data/providers/settings_writer.h"
#include "data/providers/state_notifier.h"

#include <QString>

// The agenda's view mode (viewModeProvider): "day", "week" or "room", lower case, read from the
// setting "agenda.mode" whenever the settings change; watchers are told only when the mode
// differs.
class ViewMode : public StateNotifier<QString>
{
    Q_OBJECT
public:
    using SettingsHolder = StateNotifier<AsyncValue<SettingsState2>>;

    ViewMode(SettingsHolder* settings, SettingsWriter write, QObject* parent = nullptr);

    // Shows the mode, lower-cased, and stores it as "agenda.mode" when it differs from the one
    // shown.
    void setMode(const QString& mode);
    // Computes the mode afresh from the settings, as on first use; the agenda view calls it when
    // it is shown again.
    void reset();

private:
    QString _compute(const std::optional<QString>& current) const;

    SettingsHolder* m_settings;
    SettingsWriter m_write;
};
