// Times the agenda's hot path for a week of 5 days with 200 appointments each: the shared window
// and slot length over the week's day templates, the slots of each day, and the overlap layout of
// each day (the professional's appointments shown, and their sub-columns), the layout against
// the bare sort of the same appointments by start. Build in Release and run by hand.

#include "bench_timing.h"
#include "presentation/widgets/agenda/rdv_layout.h"
#include "utils/agenda_logic.h"
#include "utils/helper.h"
#include "utils/local_time_zone.h"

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

// The baseline of the layout: the professional's appointments as start and length, sorted by
// start.
std::vector<Interval> sortedIntervals(const DayTemplate& day, int professional)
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
    pinLocalTimeZone();
    QList<DayTemplate> week;
    for (int n = 0; n < dayCount; ++n)
        week.append(day(n));
    TypePeriod open;
    open.color = QStringLiteral("#00AA00");

    std::size_t sink = 0;
    std::size_t slotCount = 0;
    const BenchTiming::Figures settings = BenchTiming::alone([&] {
        for (int r = 0; r < repeats; ++r)
            sink += static_cast<std::size_t>(Helper::calculateTimeSettings(week).granularity);
    });
    const TimeSettings window = Helper::calculateTimeSettings(week);
    const BenchTiming::Figures slotTime = BenchTiming::alone([&] {
        for (int r = 0; r < repeats; ++r) {
            for (const DayTemplate& d : week) {
                const QList<Period> made
                    = AgendaLogic::generateTimePeriods(d, d.lstPeriod, open, window);
                slotCount = static_cast<std::size_t>(made.size());
                sink += slotCount;
            }
        }
    });
    const BenchTiming::Pair layout = BenchTiming::interleaved(
        [&] {
            for (int r = 0; r < repeats; ++r) {
                for (const DayTemplate& d : week) {
                    const QList<Rdv> shown
                        = RdvLayout::shownRdvs(d.lstRdv, RdvLayout::Mode::day, 7, false);
                    sink += static_cast<std::size_t>(
                        RdvLayout::columns(shown, RdvLayout::Mode::day).size());
                }
            }
        },
        [&] {
            for (int r = 0; r < repeats; ++r) {
                for (const DayTemplate& d : week)
                    sink += sortedIntervals(d, 7).size();
            }
        });

    const auto perRepeat = [](double seconds) { return seconds * 1e6 / repeats; };
    std::printf("week of %d days x %d appointments, slot length %d min, %zu slots a day "
                "(min / median)\n",
        dayCount, appointmentsPerDay, window.granularity, slotCount);
    std::printf("time settings (week)        %8.1f / %8.1f us\n", perRepeat(settings.best),
        perRepeat(settings.median));
    std::printf("slots (week)                %8.1f / %8.1f us\n", perRepeat(slotTime.best),
        perRepeat(slotTime.median));
    std::printf("overlap layout (week)       %8.1f / %8.1f us\n", perRepeat(layout.measured.best),
        perRepeat(layout.measured.median));
    std::printf("baseline: sort by start     %8.1f / %8.1f us   ratio %.2f\n",
        perRepeat(layout.baseline.best), perRepeat(layout.baseline.median), layout.ratio);
    const double perDay = perRepeat(settings.median)
        + perRepeat(slotTime.median + layout.measured.median) / dayCount;
    std::printf("a day's column, all three   %8.1f us (medians)   (%zu)\n", perDay, sink % 10);
    return 0;
}
