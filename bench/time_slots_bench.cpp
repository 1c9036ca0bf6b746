// Times the agenda's hot path for a week of 5 days with 200 appointments each: the shared window
// and slot length over the week's day templates, the slots of each day, and the inputs of the
// overlap layout of each day (the day's appointments of the professional as start minute and
// length, sorted by start). Build in Release and run by hand.

#include "bench_timing.h"
#include "utils/agenda_logic.h"
#include "utils/helper.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int dayCount = 5;
constexpr int appointmentsPerDay = 200;
constexpr int periodsPerDay = 12;
constexpr int repeats = 200;

QString clock(int minutes)
{
    return Helper::minutesToTime(minutes) + QStringLiteral(":00");
}

DayTemplate day(int n)
{
    DayTemplate made;
    made.id = n + 1;
    made.day = QStringLiteral("2025-03-%1").arg(10 + n);
    made.key = QStringLiteral("08:00");
    made.value = QStringLiteral("18:00");
    DayType type;
    type.periodTime = 15;
    made.dayType = type;
    for (int i = 0; i < appointmentsPerDay; ++i) {
        Rdv rdv;
        rdv.id = n * appointmentsPerDay + i;
        // Heavy overlap over the working day; one length in five is not a whole quarter, which
        // brings the slot length down to 5 minutes (the longest slot list).
        const int start = 8 * 60 + (i * 37) % (9 * 60);
        rdv.time = i % 5 == 0 ? 20 : 15 * (1 + i % 4);
        rdv.startTime = clock(start);
        rdv.endTime = clock(start + rdv.time);
        rdv.dateRdv = made.day;
        rdv.idProf = i % 3 == 0 ? 8 : 7;
        rdv.isDeleted = i % 17 == 0 ? 1 : 0;
        made.lstRdv.append(rdv);
    }
    for (int i = 0; i < periodsPerDay; ++i) {
        Period period;
        period.id = 1000 + i;
        const int start = 8 * 60 + i * 45;
        period.startTime = clock(start);
        period.endTime = clock(start + 30);
        period.duration = 30;
        period.name = QStringLiteral("Pause");
        period.color = QStringLiteral("#FF0000");
        made.lstPeriod.append(period);
    }
    return made;
}

struct Interval
{
    int start;
    int length;
};

// The shown appointments of the professional, as the overlap layout reads them.
std::vector<Interval> overlapInputs(const DayTemplate& day, int professional)
{
    std::vector<Interval> shown;
    shown.reserve(static_cast<std::size_t>(day.lstRdv.size()));
    for (const Rdv& rdv : day.lstRdv) {
        if (!rdv.id || rdv.isDeleted.value_or(1) != 0 || rdv.idProf != professional)
            continue;
        shown.push_back({ Helper::timeToMinutes(rdv.startTime), rdv.time });
    }
    std::stable_sort(shown.begin(), shown.end(),
        [](const Interval& a, const Interval& b) { return a.start < b.start; });
    return shown;
}
} // namespace

int main()
{
    QList<DayTemplate> week;
    for (int n = 0; n < dayCount; ++n)
        week.append(day(n));
    TypePeriod open;
    open.color = QStringLiteral("#00AA00");

    std::size_t sink = 0;
    std::size_t slotCount = 0;
    const double settings = BenchTiming::bestOf([&] {
        for (int r = 0; r < repeats; ++r)
            sink += static_cast<std::size_t>(Helper::calculateTimeSettings(week).granularity);
    }) / repeats;
    const TimeSettings window = Helper::calculateTimeSettings(week);
    const double slotTime = BenchTiming::bestOf([&] {
        for (int r = 0; r < repeats; ++r) {
            for (const DayTemplate& d : week) {
                const QList<Period> made
                    = AgendaLogic::generateTimePeriods(d, d.lstPeriod, open, window);
                slotCount = static_cast<std::size_t>(made.size());
                sink += slotCount;
            }
        }
    }) / repeats;
    const double inputs = BenchTiming::bestOf([&] {
        for (int r = 0; r < repeats; ++r) {
            for (const DayTemplate& d : week)
                sink += overlapInputs(d, 7).size();
        }
    }) / repeats;

    std::printf("week of %d days x %d appointments, slot length %d min, %zu slots a day\n",
        dayCount, appointmentsPerDay, window.granularity, slotCount);
    std::printf("time settings (week)      %8.1f us\n", settings * 1e6);
    std::printf("slots (week)              %8.1f us   %7.1f us/day\n", slotTime * 1e6,
        slotTime * 1e6 / dayCount);
    std::printf("overlap inputs (week)     %8.1f us   %7.1f us/day\n", inputs * 1e6,
        inputs * 1e6 / dayCount);
    const double perDay = settings + (slotTime + inputs) / dayCount;
    std::printf("a day's column, all three %8.1f us   (%zu)\n", perDay * 1e6, sink % 10);
    return 0;
}
