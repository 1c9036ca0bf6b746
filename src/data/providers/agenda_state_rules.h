#pragma once

#include "data/models/agenda_rdvs_response.h"
#include "data/models/json.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>

// The rules of the agenda's appointment holders, each from its inputs to the new value.
namespace AgendaStateRules {

// The fallback day type: "Normale", 08:00 to 18:00, made at `now` (whole seconds).
DayType defaultDay(const QDateTime& now);
// The fallback day template of the day of `now`, white, with `dayType`.
DayTemplate defaultDayTemplate(const QDateTime& now, const DayType& dayType);

// The first and last day ("yyyy-MM-dd") loaded for the selected date: that day, or in the mode
// "week" the Monday to Friday shown for it.
std::pair<QString, QString> loadRange(const QDateTime& selectedDate, const QString& viewMode);

// The first day template of the reply for `day1`, in list order.
std::optional<DayTemplate> templateOfDay(const AgendaRdvsResponse& reply, const QString& day1);
// The message of the day shown for that template: its own, or "No Message".
QString messageOfDay(const std::optional<DayTemplate>& dayTemplate);

// Whether a failure's text says that the session is no longer valid.
bool isSessionExpired(const QString& failureText);
// Whether the row that a save answered keeps the start and end times sent (hours and minutes);
// true when the reply holds no row or the row leaves a time out.
bool keepsSentTimes(const Json& sent, const std::optional<Json>& answered);

// What a move or resize of an appointment comes to.
struct MoveCheck
{
    enum class Outcome {
        // The end is not after the start: `message` is the amber notice.
        badTimes,
        // No appointment of the reply has the id: nothing is said.
        notFound,
        // The same day and the same hours: `message` is the amber notice.
        unmoved,
        // `moved` is to be saved.
        move,
    };
    Outcome outcome;
    QString message;
    std::optional<Rdv> moved;
};

// The appointment `id` of `reply` moved to `date` ("yyyy-MM-dd") from `startTime` to `endTime`
// ("HH:mm" or "HH:mm:ss"), with its length in minutes.
MoveCheck checkMove(const AgendaRdvsResponse& reply, const QString& date, const QString& endTime,
    const QString& startTime, int id);

} // namespace AgendaStateRules
