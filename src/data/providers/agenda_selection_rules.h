#pragma once

#include "data/models/user.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The rules of the agenda's selection holders, each from its inputs to the new value.
namespace AgendaSelectionRules {

// The first day of the month after (before) the one holding `date`, at 00:00.
QDateTime nextMonth(const QDateTime& date);
QDateTime previousMonth(const QDateTime& date);

// What the shown professional is computed from.
struct ProfessionalInputs
{
    // Whether the settings are loaded, and then their "professionalId" text (none when absent).
    bool settingsLoaded = false;
    std::optional<QString> savedSetting;
    // The user held by userProvider.
    std::optional<User> heldUser;
    // The users of the reference data; none while it is not loaded.
    std::optional<QList<User>> referenceUsers;
};

// Whether `user` is the placeholder "Tous" that stands for every professional.
bool isEverybody(const std::optional<User>& user);

// The contact id of the professional whose agenda is shown: 0 (every professional) when the held
// user is the placeholder "Tous", the held user when a professional, else the saved one when a
// professional has it, else the first professional; 0 when the users hold no professional. The
// saved id alone while the users are not known.
int selectedProfessionalId(const ProfessionalInputs& inputs);

// The view mode, lower-cased: the setting "agenda.mode" ("week" when absent) once the settings
// are loaded, else the current mode, else "week".
QString viewMode(bool settingsLoaded, const std::optional<QString>& setting,
    const std::optional<QString>& current);

} // namespace AgendaSelectionRules
