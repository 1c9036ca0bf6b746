/*
 * Derives the agenda's mode from the settings through AgendaSelectionRules, passing the mode now
 * shown when the settings change and none at construction or on reset().
 */
#include "data/providers/view_mode.h"

#include "data/providers/agenda_selection_rules.h"

ViewMode::ViewMode(SettingsHolder* settings, SettingsWriter write, QObject* parent)
    : StateNotifier(QString(), parent)
    , m_settings(settings)
    , m_write(std::move(write))
{
    setState(_compute(std::nullopt));
    connect(m_settings, &NotifierBase::changed, this, [this] {
        const QString mode = _compute(state());
        if (mode != state())
            setState(mode);
    });
}

void ViewMode::setMode(const QString& mode)
{
    const QString lower = mode.toLower();
    if (lower == state())
        return;
    // The state changes before the write, so a settings change set off by the write is computed
    // with the new mode as the current one.
    setState(lower);
    if (m_write)
        m_write({ { QStringLiteral("agenda.mode"), lower } });
}

void ViewMode::reset()
{
    setState(_compute(std::nullopt));
}

QString ViewMode::_compute(const std::optional<QString>& current) const
{
    const auto& settings = m_settings->state();
    // Without a settings value there is nothing to read, so the rule decides from the current mode
    // alone.
    if (!settings.hasValue())
        return AgendaSelectionRules::viewMode(false, std::nullopt, current);
    return AgendaSelectionRules::viewMode(true,
        settings.value().appSettings.rawSettings.value(QStringLiteral("agenda.mode")), current);
}
