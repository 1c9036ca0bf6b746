/*
 * Turns the answer of the period dialog into the rows to store, one for each day of the
 * repetition. plan() copies the slot for each day, sets the hours and decides whether the copy
 * keeps its id, then getPeriodToSave() fills in the type, the day template and the stamps. Nothing
 * is saved here; without a usable type the whole plan comes back empty-handed.
 */
#include "presentation/widgets/agenda/period_planning.h"

#include "utils/helper.h"

#include <algorithm>

namespace PeriodPlanning {

namespace {

// The stored row of `id` among the day's periods.
std::optional<Period> storedPeriod(const DayTemplate& day, int id)
{
    const auto found = std::find_if(day.lstPeriod.begin(), day.lstPeriod.end(),
        [&](const Period& period) { return period.id == id; });
    if (found == day.lstPeriod.end())
        return std::nullopt;
    return *found;
}

} // namespace

std::optional<TypePeriod> typeFor(const QList<TypePeriod>& types, const QString& periodName)
{
    auto found = std::find_if(types.begin(), types.end(),
        [&](const TypePeriod& type) { return type.name == periodName; });
    // No type of that name: the first one marked as default stands in.
    if (found == types.end())
        found = std::find_if(
            types.begin(), types.end(), [](const TypePeriod& type) { return type.isDefault == 1; });
    if (found == types.end())
        return std::nullopt;
    return *found;
}

std::optional<Period> getPeriodToSave(const QList<TypePeriod>& types, Period period,
    const QString& periodName, const DayTemplate& day, int idProf, const QString& profName,
    const QString& date, const SaveStamp& stamp)
{
    const std::optional<TypePeriod> type = typeFor(types, periodName);
    if (!type)
        return std::nullopt;
    period.idTypePeriode = type->id.value_or(0);
    period.color = type->color;
    period.value = type->disableRdv == 1 ? QStringLiteral("1") : QStringLiteral("0");
    // The name asked for is kept even when the default type supplied the colour and the value.
    period.name = periodName;
    period.idDay = day.idDay;
    period.idTemplate = day.id.value_or(0);
    period.idClient = stamp.clientId;
    period.idUser = idProf;
    period.profName = profName;
    period.date = date;
    period.updateDate = stamp.now;
    // A new row gets both creation stamps. An existing one keeps its creation date, and the user
    // is filled in just when none is recorded.
    if (period.id.value_or(0) == 0) {
        period.createDate = stamp.now;
        period.useridCreate = stamp.userId;
    } else if (!period.useridCreate) {
        period.useridCreate = stamp.userId;
    }
    return period;
}

std::optional<QList<Period>> plan(const Period& slot, const PeriodRequest& request,
    const QList<TypePeriod>& types, const DayTemplate& day, const SaveStamp& stamp)
{
    const int slotId = slot.id.value_or(0);
    const std::optional<Period> stored
        = slotId > 0 ? storedPeriod(day, slotId) : std::optional<Period>();
    const QTime start = request.startTime.time();
    const QString startText = start.toString(QStringLiteral("HH:mm"));
    const QString endText
        = start.addSecs(request.durationMinutes * 60).toString(QStringLiteral("HH:mm"));
    const QDate firstDay = QDate::fromString(slot.date, QStringLiteral("yyyy-MM-dd"));

    QList<Period> planned;
    // A repeat count of 0 or less still plans the one day.
    for (int i = 0; i < std::max(request.repeatCount, 1); ++i) {
        Period copy = slot;
        copy.note = request.note;
        copy.duration = request.durationMinutes;
        copy.startTime = startText;
        copy.endTime = endText;
        // The first day takes over the stored row and its creation stamps. A stored slot with id
        // 12 repeated three times gives the ids 12, 0 and 0, so the later days do not overwrite
        // it.
        if (i == 0 && stored) {
            copy.createDate = stored->createDate;
            copy.useridCreate = stored->useridCreate;
        } else {
            // The days after the first are new rows, also when a stored period is planned again.
            copy.id = slotId > 0 && i > 0 ? 0 : copy.id;
            copy.createDate = stamp.now;
            // Clearing the creator lets getPeriodToSave() put the current user there instead of
            // the one copied from the slot.
            copy.useridCreate.reset();
        }
        // Each copy lies one calendar day further: from 2024-02-28, three copies fall on 28 and 29
        // February and 1 March. If the slot's date cannot be read, its text is used as it stands.
        const QString date = firstDay.isValid()
            ? Helper::getStringFromDatetime(QDateTime(firstDay.addDays(i), QTime(0, 0)))
            : slot.date;
        std::optional<Period> filled = getPeriodToSave(
            types, copy, request.periodName, day, request.idProf, request.profName, date, stamp);
        if (!filled)
            return std::nullopt;
        planned.append(*filled);
    }
    return planned;
}

} // namespace PeriodPlanning
