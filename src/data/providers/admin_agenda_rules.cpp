/*
 * Checks the hours typed for a day type and turns the two editors' fields into the JSON maps sent
 * on saving. Both maps start from an empty object, take the id of the edited type or 0, and end
 * with the same tail of deletion flag, user and dates.
 */
#include "data/providers/admin_agenda_rules.h"

#include "data/providers/admin_frame_rules.h"

#include <QTime>

#include <nlohmann/json.hpp>

namespace {
std::optional<QTime> agendaHourOf(const QString& text)
{
    // The length test refuses "9:00" before parsing; "24:00" passes it but is no valid time.
    if (text.size() != 5)
        return std::nullopt;
    const QTime time = QTime::fromString(text, QStringLiteral("HH:mm"));
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

// Only a new row gets a create_date; a saved one goes out without the key. One `moment` serves
// both dates, so they are equal on a new row.
void addAgendaSaveTail(Json& map, bool isNew, int userId, const QDateTime& now)
{
    const std::string moment = AdminFrameRules::nowText(now).toStdString();
    map["is_deleted"] = 0;
    map["userid_create"] = userId;
    map["update_date"] = moment;
    if (isNew)
        map["create_date"] = moment;
}
} // namespace

namespace AdminAgendaRules {

bool canStepDown(int periodTime)
{
    // 10 can step down to 5, but 5 cannot step down to 0.
    return periodTime > minimumPeriodBeforeStep;
}

std::optional<QString> dayHoursProblem(const QString& start, const QString& end)
{
    const std::optional<QTime> from = agendaHourOf(start);
    const std::optional<QTime> to = agendaHourOf(end);
    if (!from || !to)
        return QStringLiteral("Les heures doivent être au format HH:mm");
    // Equal hours are refused too, and so is a window across midnight such as 22:00 to 06:00.
    if (*from >= *to)
        return QStringLiteral("L'heure de début doit précéder l'heure de fin");
    return std::nullopt;
}

Json dayTypeSaveMap(const std::optional<DayType>& type, const DayTypeFields& fields, int tenant,
    int userId, const QDateTime& now)
{
    Json map = Json::object();
    map["id"] = type ? type->id.value_or(0) : 0;
    map["id_client"] = tenant;
    // The editor has no field for this, so an edited type keeps its own value and a new one gets
    // 1.
    map["id_scale_day"] = type ? type->idScaleDay : 1;
    map["id_contact"] = fields.idContact;
    map["name"] = fields.name.toStdString();
    // The start hour travels as "key" and the end hour as "value".
    map["key"] = fields.start.toStdString();
    map["value"] = fields.end.toStdString();
    map["color"] = fields.color.toStdString();
    map["period_time"] = fields.periodTime;
    map["note"] = fields.note.toStdString();
    map["is_default"] = fields.isDefault ? 1 : 0;
    addAgendaSaveTail(map, !type, userId, now);
    return map;
}

Json periodTypeSaveMap(const std::optional<TypePeriod>& type, const PeriodTypeFields& fields,
    int tenant, int userId, const QDateTime& now)
{
    Json map = Json::object();
    map["id"] = type ? type->id.value_or(0) : 0;
    map["id_client"] = tenant;
    map["name"] = fields.name.toStdString();
    map["note"] = fields.note.toStdString();
    map["color"] = fields.color.toStdString();
    map["disable_rdv"] = fields.disableRdv ? 1 : 0;
    map["is_default"] = fields.isDefault ? 1 : 0;
    map["is_public"] = fields.isPublic ? 1 : 0;
    addAgendaSaveTail(map, !type, userId, now);
    return map;
}

} // namespace AdminAgendaRules
