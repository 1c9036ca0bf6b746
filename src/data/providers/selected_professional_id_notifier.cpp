/*
 * Keeps the shown professional's id in step with the reference data, the held user and the
 * settings. The constructor computes a first id and then listens to its sources; each change
 * gathers the inputs again and leaves the choice to AgendaSelectionRules. Only the reference data
 * holder may be null, since _compute reads the user and settings holders unchecked.
 */
#include "data/providers/selected_professional_id_notifier.h"

#include "data/providers/agenda_selection_rules.h"

SelectedProfessionalIdNotifier::SelectedProfessionalIdNotifier(NotifierBase* referenceData,
    ReferenceUsers referenceUsers, UserHolder* user, SettingsHolder* settings, SettingsWriter write,
    QObject* parent)
    : StateNotifier(0, parent)
    , m_referenceUsers(std::move(referenceUsers))
    , m_user(user)
    , m_settings(settings)
    , m_write(std::move(write))
{
    setState(_compute());
    for (NotifierBase* source :
        { referenceData, static_cast<NotifierBase*>(user), static_cast<NotifierBase*>(settings) }) {
        if (source)
            connect(source, &NotifierBase::changed, this, [this] {
                const int id = _compute();
                if (id != state())
                    setState(id);
            });
    }
}

void SelectedProfessionalIdNotifier::updateId(int id)
{
    // Published before the write, so a recomputation that the write sets off compares with the new
    // id.
    setState(id);
    if (m_write)
        m_write({ { QStringLiteral("professionalId"), QString::number(id) } });
}

int SelectedProfessionalIdNotifier::_compute() const
{
    AgendaSelectionRules::ProfessionalInputs inputs;
    const auto& settings = m_settings->state();
    // Told apart from the saved text, so that settings still loading differ from loaded settings
    // without the key.
    inputs.settingsLoaded = settings.hasValue();
    if (inputs.settingsLoaded)
        inputs.savedSetting
            = settings.value().appSettings.rawSettings.value(QStringLiteral("professionalId"));
    inputs.heldUser = m_user->state();
    if (m_referenceUsers)
        inputs.referenceUsers = m_referenceUsers();
    return AgendaSelectionRules::selectedProfessionalId(inputs);
}
