/*
 * Works out the month, the professional and the view mode that the agenda shows, from the
 * arguments alone and keeping nothing between calls. selectedProfessionalId() is a chain of
 * fallbacks in which the first match returns, so the order of its tests is the rule itself. It
 * takes the saved id through savedId(), which reads the setting only once the settings are loaded.
 */
#include "data/providers/agenda_selection_rules.h"

namespace {
QDateTime firstOfMonth(int year, int month)
{
    // Counting from 1 January lets `month` run past the year: 2024 with 13 gives 1 January 2025,
    // with 0 gives 1 December 2023.
    return QDateTime(QDate(year, 1, 1).addMonths(month - 1), QTime(0, 0));
}

int contactOf(const std::optional<User>& user)
{
    return user ? user->idContact.value_or(0) : 0;
}

int savedId(const AgendaSelectionRules::ProfessionalInputs& inputs)
{
    if (!inputs.settingsLoaded)
        return contactOf(inputs.heldUser);
    bool ok = false;
    const int value = inputs.savedSetting ? inputs.savedSetting->toInt(&ok) : 0;
    return ok ? value : 0;
}
} // namespace

QDateTime AgendaSelectionRules::nextMonth(const QDateTime& date)
{
    return firstOfMonth(date.date().year(), date.date().month() + 1);
}

QDateTime AgendaSelectionRules::previousMonth(const QDateTime& date)
{
    return firstOfMonth(date.date().year(), date.date().month() - 1);
}

bool AgendaSelectionRules::isEverybody(const std::optional<User>& user)
{
    return user && user->id.value_or(0) == 0 && user->idContact.value_or(0) == 0
        && user->key == QLatin1String("Tous");
}

int AgendaSelectionRules::selectedProfessionalId(const ProfessionalInputs& inputs)
{
    // "Tous" shows every professional's agenda: the server reads contact 0 as all of them.
    if (isEverybody(inputs.heldUser))
        return 0;
    const int saved = savedId(inputs);
    if (!inputs.referenceUsers || inputs.referenceUsers->isEmpty())
        return saved;
    QList<User> professionals;
    for (const User& user : *inputs.referenceUsers) {
        if (user.isProfessional() && user.isDeleted == 0)
            professionals.append(user);
    }
    if (professionals.isEmpty())
        return 0;
    for (const User& professional : professionals) {
        // The list only confirms the id; the contact returned is the held user's own.
        if (inputs.heldUser && professional.id == inputs.heldUser->id)
            return contactOf(inputs.heldUser);
    }
    for (const User& professional : professionals) {
        // A professional without a contact id matches no saved id, not even 0.
        if (professional.idContact == saved)
            return saved;
    }
    return professionals.first().idContact.value_or(0);
}

QString AgendaSelectionRules::viewMode(bool settingsLoaded, const std::optional<QString>& setting,
    const std::optional<QString>& current)
{
    const QString week = QStringLiteral("week");
    if (settingsLoaded)
        return setting.value_or(week).toLower();
    return current.value_or(week).toLower();
}
