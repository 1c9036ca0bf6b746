/*
 * Holds the agenda's decisions about days and appointments: the fallback day values, the dates to
 * load, the template and message of a day, and the checks made on a save or a move. Each function
 * answers from its arguments and changes none of them. Dates are compared as whole texts, so both
 * sides need the same format, while the times of two rows are compared on their first five
 * characters, which leaves the seconds out.
 */
#include "data/providers/agenda_state_rules.h"

#include "data/models/pure_helper.h"

#include <nlohmann/json.hpp>

DayType AgendaStateRules::defaultDay(const QDateTime& now)
{
    // Drops the milliseconds only: 10:15:30.482 becomes 10:15:30.000.
    const QDateTime stamp = now.addMSecs(-now.time().msec());
    DayType day;
    day.id = 0;
    day.idClient = 1;
    day.isDeleted = 0;
    day.createDate = stamp;
    day.updateDate = stamp;
    day.useridCreate = 0;
    day.idScaleDay = 1;
    day.name = QStringLiteral("Normale");
    day.color = QStringLiteral("#999999");
    day.key = QStringLiteral("08:00");
    day.value = QStringLiteral("18:00");
    day.isDefault = 1;
    return day;
}

DayTemplate AgendaStateRules::defaultDayTemplate(const QDateTime& now, const DayType& dayType)
{
    DayTemplate day;
    day.id = 0;
    day.idClient = 0;
    day.idContact = 0;
    day.idDay = 0;
    day.useridCreate = 0;
    day.isDeleted = 0;
    day.createDate = now;
    day.updateDate = now;
    day.day = PureHelper::getStringFromDatetime(now);
    day.author = QStringLiteral("Unknown");
    day.dayMessage = QStringLiteral("No message");
    day.color = QStringLiteral("#FFFFFF");
    day.key = QStringLiteral("08:00");
    day.value = QStringLiteral("18:00");
    day.dayType = dayType;
    return day;
}

std::pair<QString, QString> AgendaStateRules::loadRange(
    const QDateTime& selectedDate, const QString& viewMode)
{
    // The match is case-sensitive; AgendaSelectionRules::viewMode() answers in lower case, and any
    // other text loads the single day.
    if (viewMode == QLatin1String("week")) {
        const QMap<QString, QString> week = PureHelper::calculateWeekRange(selectedDate.date());
        return { week.value(QStringLiteral("startDate")), week.value(QStringLiteral("endDate")) };
    }
    const QString day = PureHelper::getStringFromDatetime(selectedDate);
    return { day, day };
}

std::optional<DayTemplate> AgendaStateRules::templateOfDay(
    const AgendaRdvsResponse& reply, const QString& day1)
{
    for (const DayTemplate& day : reply.lstDayTemplate) {
        if (day.day == day1)
            return day;
    }
    return std::nullopt;
}

QString AgendaStateRules::messageOfDay(const std::optional<DayTemplate>& dayTemplate)
{
    return dayTemplate ? dayTemplate->dayMessage : QStringLiteral("No Message");
}

bool AgendaStateRules::isSessionExpired(const QString& failureText)
{
    return failureText.contains(QLatin1String("401"));
}

bool AgendaStateRules::keepsSentTimes(const Json& sent, const std::optional<Json>& answered)
{
    // With no row to compare, nothing contradicts what was sent, so the times count as kept.
    if (!answered || !answered->is_object() || !sent.is_object())
        return true;
    for (const char* key : { "start_time", "end_time" }) {
        const auto mine = sent.find(key);
        const auto theirs = answered->find(key);
        if (mine == sent.end() || theirs == answered->end() || !mine->is_string())
            continue;
        // "09:30" and "09:30:00" both shorten to "09:30" and agree; a time answered as null or a
        // number counts as changed.
        if (!theirs->is_string()
            || theirs->get<std::string>().substr(0, 5) != mine->get<std::string>().substr(0, 5))
            return false;
    }
    return true;
}

AgendaStateRules::MoveCheck AgendaStateRules::checkMove(const AgendaRdvsResponse& reply,
    const QString& date, const QString& endTime, const QString& startTime, int id)
{
    const int start = PureHelper::timeToMinutes(startTime);
    const int end = PureHelper::timeToMinutes(endTime);
    // Tested before the lookup, so the length computed at the end is above zero; 09:00 to 09:00 is
    // refused too.
    if (start >= end) {
        return { MoveCheck::Outcome::badTimes,
            QStringLiteral("Problème avec l'horaire Début: ") + startTime
                + QStringLiteral(" à Fin: ") + endTime + QStringLiteral("! Recommencer"),
            std::nullopt };
    }
    // Points into `reply`, which outlives the call, so no row is copied while searching.
    const Rdv* found = nullptr;
    for (const Rdv& rdv : reply.lstRdv) {
        if (rdv.id == id) {
            found = &rdv;
            break;
        }
    }
    if (!found)
        return { MoveCheck::Outcome::notFound, QString(), std::nullopt };
    if (found->dateRdv == date && found->startTime.left(5) == startTime.left(5)
        && found->endTime.left(5) == endTime.left(5)) {
        return { MoveCheck::Outcome::unmoved, QStringLiteral("Le rendez-vous n'a pas été déplacé!"),
            std::nullopt };
    }
    // The end time goes before the start time, as in this function's own parameters; both are
    // QString, so a swap would still compile. 09:00 to 10:30 gives a length of 90.
    return { MoveCheck::Outcome::move, QString(),
        found->copyWith(date, endTime, startTime, end - start) };
}
