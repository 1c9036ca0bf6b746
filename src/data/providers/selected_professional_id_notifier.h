#pragma once

#include "data/models/user.h"
#include "data/providers/async_value.h"
#include "data/providers/settings_state2.h"
#include "data/providers/settings_writer.h"
#include "data/providers/state_notifier.h"

#include <QList>

#include <functional>
#include <optional>

// The contact id of the professional whose agenda is shown (selectedProfessionalIdProvider).
// Recomputed from the reference data's users, the held user and the setting "professionalId"
// whenever one of them changes; watchers are told only when the id differs.
class SelectedProfessionalIdNotifier : public StateNotifier<int>
{
    Q_OBJECT
public:
    using SettingsHolder = StateNotifier<AsyncValue<SettingsState2>>;
    using UserHolder = StateNotifier<std::optional<User>>;
    // The users of the reference data, none while it is not loaded.
    using ReferenceUsers = std::function<std::optional<QList<User>>()>;

    SelectedProfessionalIdNotifier(NotifierBase* referenceData, ReferenceUsers referenceUsers,
        UserHolder* user, SettingsHolder* settings, SettingsWriter write,
        QObject* parent = nullptr);

    // Shows `id` and stores it as "professionalId"; the next recomputation keeps it only when
    // the rules give it.
    void updateId(int id);

private:
    int _compute() const;

    ReferenceUsers m_referenceUsers;
    UserHolder* m_user;
    SettingsHolder* m_settings;
    SettingsWriter m_write;
};
