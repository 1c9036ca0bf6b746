/*
 * Lays out one agenda day by moving a position in minutes across the settings' window. Copies of
 * the planned periods are first sorted by start; then each pass of the loop drops a period, places
 * one, fills the short gap before one, or adds a generated slot of one step. Both the position and
 * the index of the next period only move forward, which is what ends the loop.
 */
#include "utils/agenda_logic.h"

#include "utils/helper.h"

#include <algorithm>

namespace {
const QString closedColor = QStringLiteral("#000000");
const QString openName = QStringLiteral("Normale");

// "HH:mm" of a period's time: the first five characters, or the time written anew when the text
// is shorter ("9:00" gives "09:00").
QString clockText(const QString& time)
{
    if (time.size() >= 5)
        return time.left(5);
    return Helper::minutesToTime(Helper::timeToMinutes(time));
}

Period createPeriod(int start, int end, const QString& color, const QString& name,
    const QString& value, const QString& date)
{
    Period slot;
    slot.id = 0;
    slot.idClient = 0;
    slot.isDeleted = 0;
    slot.idDay = 0;
    slot.startTime = Helper::minutesToTime(start);
    slot.endTime = Helper::minutesToTime(end);
    slot.duration = end - start;
    slot.color = color;
    slot.name = name;
    slot.value = value;
    slot.date = date;
    slot.note = QString();
    slot.profName = QString();
    return slot;
}

// Keeps a period with its bounds already in minutes, so that sorting and walking compare integers
// instead of reading the text again.
struct Planned
{
    Period period;
    int start;
    int end;
};
} // namespace

QList<Period> AgendaLogic::generateTimePeriods(const DayTemplate& day, const QList<Period>& periods,
    const TypePeriod& openSlotType, const TimeSettings& settings)
{
    const int earliest = static_cast<int>(settings.earliestStart.count());
    const int latest = static_cast<int>(settings.latestEnd.count());
    // At least 1, since a step of 0 would leave the position where it is and the loop would never
    // end.
    const int step = std::max(1, settings.granularity);
    const int workStart = Helper::timeToMinutes(day.key);
    const int workEnd = Helper::timeToMinutes(day.value);

    std::vector<Planned> planned;
    planned.reserve(static_cast<std::size_t>(periods.size()));
    for (const Period& period : periods) {
        Period copy = period;
        copy.startTime = clockText(period.startTime);
        copy.endTime = clockText(period.endTime);
        const int start = Helper::timeToMinutes(copy.startTime);
        const int end = Helper::timeToMinutes(copy.endTime);
        planned.push_back({ std::move(copy), start, end });
    }
    // Stable, so of two periods with the same start the one listed first is placed, and once it
    // covers time the other counts as starting inside it.
    std::stable_sort(planned.begin(), planned.end(),
        [](const Planned& a, const Planned& b) { return a.start < b.start; });

    auto open = [&](int from, int to) {
        return createPeriod(from, to, openSlotType.color, openName, QStringLiteral("0"), day.day);
    };
    auto closed = [&](int from, int to) {
        return createPeriod(from, to, closedColor, QString(), QStringLiteral("1"), day.day);
    };

    QList<Period> made;
    int pos = earliest;
    std::size_t next = 0;
    while (pos < latest) {
        // Compared before adding: a slot length from the server may be near the largest int.
        const int slotEnd = latest - pos > step ? pos + step : latest;
        // True only when the next period starts before this slot would end; one starting exactly
        // at slotEnd waits for the next pass.
        if (next < planned.size() && planned[next].start < slotEnd) {
            const Planned& q = planned[next];
            if (q.start < pos) {
                // Starts inside covered time: left out.
                pos = std::max(pos, q.end);
                ++next;
                continue;
            }
            // With a step of 15, pos at 8:00 and a period at 8:10, an open slot of 10 minutes is
            // added and the next pass places the period at 8:10. Later slots run on from the
            // period's end, not from a fixed grid.
            if (q.start > pos) {
                made.append(open(pos, q.start));
                pos = q.start;
                continue;
            }
            if (q.period.duration > 0)
                made.append(q.period);
            // A period that ends before it starts (23:30 to 00:15 reads as 1410 to 15) leaves pos
            // alone, and only the index advances.
            pos = std::max(pos, q.end);
            ++next;
            continue;
        }
        // Past the end of work a slot is closed only once no period is left: with work ending at
        // 18:00 and a period at 19:00, the slot at 18:00 is still open.
        const bool periodsAhead = next < planned.size();
        const bool outside = pos < workStart || (!periodsAhead && pos >= workEnd);
        made.append(outside ? closed(pos, slotEnd) : open(pos, slotEnd));
        pos = slotEnd;
    }
    return made;
}
